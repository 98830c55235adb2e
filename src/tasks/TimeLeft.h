// The estimated time until a task finishes, from its size, progress and download speed.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "tasks/TaskListRow.h"

namespace fv {

class TimeLeft {
  public:
    enum class Kind {
        None,      // not downloading (paused, waiting, finished, queued) or nothing to go on
        Stalled,   // still to download, but nothing arrives ("∞")
        Estimate,  // seconds() holds the estimate
    };

    TimeLeft() = default;
    static TimeLeft stalled() { return TimeLeft(Kind::Stalled, 0); }
    static TimeLeft inSeconds(int64_t s) { return TimeLeft(Kind::Estimate, s); }

    static TimeLeft of(const TaskListRow& row);
    // fraction: done so far (0 to 1); size in bytes, speed in bytes per second.
    static TimeLeft of(TaskState state, std::optional<double> fraction, std::optional<double> size,
                       std::optional<double> downloadSpeed);

    Kind kind() const { return kind_; }
    int64_t seconds() const { return seconds_; }
    // "" / "∞" / "m:ss" under an hour / "h:mm:ss".
    QString text() const;
    // Orders "nothing" first, then estimates by length, then stalled.
    int64_t sortKey() const;

    bool operator==(const TimeLeft&) const = default;

  private:
    TimeLeft(Kind kind, int64_t seconds) : kind_(kind), seconds_(seconds) {}

    Kind kind_ = Kind::None;
    int64_t seconds_ = 0;
};

}  // namespace fv
