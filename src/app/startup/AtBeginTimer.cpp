/*
 * Arms a one-second timer whose first tick disables it, so it acts only once: it logs, then starts
 * the version check when a checker exists and reports that checking at start is wanted.
 */
#include "app/startup/AtBeginTimer.h"

#include "app/startup/VersionCheckStarter.h"
#include "platform/DebugLog.h"
#include "platform/Timer.h"

namespace fv {

AtBeginTimer::AtBeginTimer(Timer& timer, VersionCheckStarter* checker)
    : timer_(timer), checker_(checker) {}

void AtBeginTimer::start() {
    timer_.setInterval(1000);
    timer_.setHandler([this] { onTick(); });
    timer_.setEnabled(true);
}

void AtBeginTimer::onTick() {
    DebugLog::write("TimerAtBeginTimer()");
    // The timer is disabled before the check starts, so it does not tick again while the check
    // runs.
    timer_.setEnabled(false);
    if (checker_ && checker_->checkAtStartTicked())
        checker_->startVersionCheck();
}

}  // namespace fv
