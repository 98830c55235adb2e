// "Pause all for": every task is paused now and resumed by the client when the time is up,
// also when the client was closed in between. The time of the resume is kept in the data
// folder (replaced whole), read back at start, and acted on at the first check that finds
// the router reachable: a resume sent into a router that cannot be reached would be lost.
//
// UI thread only. The clock is the calendar's, so the time holds across a restart.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace fv {

class PauseSchedule {
  public:
    struct Deps {
        const Clock* wallClock = nullptr;  // milliseconds since 1970
        Timer* checkTimer = nullptr;       // runs while a pause waits for its end
        QString path;                      // the record of the running pause
        std::function<void()> pauseAll;
        std::function<void()> resumeAll;
        std::function<bool()> routerReachable;
        std::function<void()> changed;  // the resume time was set, moved or dropped
    };

    static constexpr int kCheckIntervalMs = 1000;
    // The longest pause offered; a stored time further ahead (the computer's clock was set
    // back meanwhile) is held to this from now.
    static constexpr int64_t kLongestMs = int64_t{3} * 60 * 60 * 1000;
    static constexpr const char* kFileName = "FVPause.json";

    explicit PauseSchedule(Deps deps);
    // Who follows the resume time (the tray's menu and tooltip).
    void setOnChange(std::function<void()> changed) { d_.changed = std::move(changed); }

    // At start: an earlier run's pause goes on, or ends at the first check when its time is up.
    void restore();
    // Pauses every task and stores when to resume them. False when the time could not be
    // stored (the pause still holds for this run); error says why.
    bool pauseFor(int minutes, QString* error = nullptr);
    // The user paused or resumed everything by hand: no resume follows by itself.
    void cancel();
    // When the tasks will be resumed; none while no timed pause runs.
    std::optional<int64_t> resumeAtMs() const { return resumeAt_; }
    // The check timer's handler.
    void check();

    // The record's bytes, and the resume time a record holds (none for anything else).
    static QByteArray serialize(int64_t resumeAtMs);
    static std::optional<int64_t> parse(const QByteArray& bytes);

  private:
    void arm();
    void drop();

    Deps d_;
    std::optional<int64_t> resumeAt_;
};

}  // namespace fv
