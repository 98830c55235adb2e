// One drawing of "fvctl status --watch": on a terminal the list is drawn over the last one
// from the top left, each line clearing what is left of the old one and the rest of the
// screen cleared after it, so nothing flickers and nothing scrolls; into a pipe or file each
// list follows the last, after a line with the time it was read, so a log can be read back.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace fv::cli {

class WatchFrame {
  public:
    // first: the first drawing, which clears what the terminal showed before.
    static QString draw(const QStringList& lines, bool terminal, const QDateTime& readAt,
                        bool first);
};

}  // namespace fv::cli
