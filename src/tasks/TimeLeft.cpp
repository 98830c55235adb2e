#include "tasks/TimeLeft.h"

#include <cmath>
#include <limits>

#include "tasks/RouterNumber.h"

namespace fv {
namespace {

// Longer than any download worth waiting for; beyond it the estimate says nothing.
constexpr double kLongestSeconds = 100.0 * 365 * 24 * 3600;

// Only a task that is downloading gets nearer its end: a paused or waiting one may still
// carry the speed of its last moments, and a finished or seeding one has nothing left.
bool downloading(TaskState state) {
    return state == TaskState::Downloading;
}

}  // namespace

TimeLeft TimeLeft::of(const TaskListRow& row) {
    if (row.stale || row.isUploadRow())
        return {};  // no speed to go by
    return of(row.state(), row.progress, row.size.bytes, row.downloadSpeed.bytes);
}

TimeLeft TimeLeft::of(TaskState state, std::optional<double> fraction, std::optional<double> size,
                      std::optional<double> downloadSpeed) {
    if (!downloading(state) || !fraction || !size || *size <= 0.0)
        return {};
    // By the percentage the list shows, so the estimate agrees with the progress beside it.
    const double done = RouterNumber::shownPercent(*fraction);
    if (!std::isfinite(done) || done < 0.0 || done >= 100.0)
        return {};
    const double remaining = *size * (100.0 - done) / 100.0;
    if (!downloadSpeed || *downloadSpeed <= 0.0)
        return stalled();
    const double seconds = std::ceil(remaining / *downloadSpeed);
    if (seconds > kLongestSeconds)
        return stalled();
    return inSeconds(static_cast<int64_t>(seconds));
}

QString TimeLeft::text() const {
    switch (kind_) {
        case Kind::None:
            return {};
        case Kind::Stalled:
            return QStringLiteral("\u221e");
        case Kind::Estimate:
            break;
    }
    const int64_t h = seconds_ / 3600;
    const int64_t m = seconds_ / 60 % 60;
    const int64_t s = seconds_ % 60;
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

int64_t TimeLeft::sortKey() const {
    switch (kind_) {
        case Kind::None:
            return -1;
        case Kind::Stalled:
            return std::numeric_limits<int64_t>::max();
        case Kind::Estimate:
            break;
    }
    return seconds_;
}

}  // namespace fv
