// Chooses the progress picture (img_Signal_0 ... img_Signal_5) for a task's progress.
#pragma once

#include <QString>
#include <optional>

namespace fv {

class ProgressPicture {
  public:
    // 0 to 5: the picture's number for a fraction done (none: no progress, picture 0), by the
    // whole percentage the progress column shows.
    static int index(std::optional<double> fraction);
    static QString name(int index) { return QStringLiteral("img_Signal_%1").arg(index); }
};

}  // namespace fv
