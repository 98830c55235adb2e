/*
 * Measures, from inside the UI event loop, how long the thread is kept from its own timer, net of
 * the time it sat runnable without a CPU.
 */
#include "UiHoldWatch.h"

#include <cstdlib>

#include "platform/DebugLog.h"
#include "platform/ThreadWait.h"

namespace fv {

UiHoldWatch::UiHoldWatch() {
    waitedMs_ = threadRunQueueWaitMs();
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &UiHoldWatch::tick);
    timer_.start(10);
}

UiHoldWatch::~UiHoldWatch() {
    DebugLog::write(QStringLiteral("UI thread held at most %1 ms").arg(longest_));
}

std::unique_ptr<UiHoldWatch> UiHoldWatch::fromEnvironment() {
    if (!std::getenv("FV_HOLD_WATCH"))
        return nullptr;
    return std::make_unique<UiHoldWatch>();
}

void UiHoldWatch::tick() {
    const qint64 waited = threadRunQueueWaitMs();
    // The gap includes the 10 ms interval itself. A tick 70 ms after the previous one, with 8 ms
    // more run-queue wait, gives held 62, which is logged because it exceeds 50.
    const qint64 held = clock_.restart() - (waited - waitedMs_);
    waitedMs_ = waited;
    if (held > longest_)
        longest_ = held;
    if (held > kReportAboveMs)
        DebugLog::write(QStringLiteral("UI thread held %1 ms").arg(held));
}

}  // namespace fv
