// What the panel of links being fetched says of one link: peers found and time taken while a
// magnet's file list is looked for, the file list once it came, the kilobytes of a web link.
#pragma once

#include <QString>
#include <chrono>

#include "app/links/LinkIntake.h"
#include "i18n/ClientTexts.h"

namespace fv {

class LinkStatusText {
  public:
    // "0:07", "12:30", "1:02:03".
    static QString elapsed(std::chrono::milliseconds time);
    static QString progress(const LinkProgress& progress, const ClientTexts& texts);
};

}  // namespace fv
