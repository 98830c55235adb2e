// The UI thread's hold watch of the journeys: a handler that keeps the loop for a while is
// logged with its length, time spent waiting for a CPU is not the client's, and the end logs
// the longest.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/DebugLog.h"
#include "platform/ThreadWait.h"
#include "platform/UiHoldWatch.h"

namespace fv {
namespace {

int loggedHoldMs(const LogCapture& log) {
    int longest = -1;
    const std::regex hold("^UI thread held (\\d+) ms$");
    for (const std::string& line : log.lines()) {
        std::smatch m;
        if (std::regex_match(line, m, hold))
            longest = std::max(longest, std::stoi(m[1]));
    }
    return longest;
}

TEST(UiHoldWatch, AHandlerThatKeepsTheLoopIsLoggedWithItsLength) {
    LogCapture log;
    {
        UiHoldWatch watch;
        QTest::qWait(50);
        QTimer::singleShot(0, [] { QThread::msleep(150); });
        QTest::qWait(100);
        EXPECT_GE(watch.longestMs(), 150);
        EXPECT_LT(watch.longestMs(), 1000);
        EXPECT_GE(loggedHoldMs(log), 150);
    }
    EXPECT_TRUE(log.contains("UI thread held at most ")) << "the end logs the longest";
}

TEST(UiHoldWatch, AShortHandlerIsNotLogged) {
    LogCapture log;
    UiHoldWatch watch;
    QTimer::singleShot(0, [] { QThread::msleep(5); });
    QTest::qWait(100);
    EXPECT_LT(loggedHoldMs(log), 0) << "nothing over " << UiHoldWatch::kReportAboveMs << " ms";
}

TEST(UiHoldWatch, OnlyWhenAsked) {
    qunsetenv("FV_HOLD_WATCH");
    EXPECT_EQ(UiHoldWatch::fromEnvironment(), nullptr);
    qputenv("FV_HOLD_WATCH", "1");
    EXPECT_NE(UiHoldWatch::fromEnvironment(), nullptr);
    qunsetenv("FV_HOLD_WATCH");
}

TEST(ThreadWait, GrowsOnlyWhileTheThreadWaitsToRun) {
    const qint64 before = threadRunQueueWaitMs();
    QThread::msleep(50);  // asleep, not waiting for a CPU
    EXPECT_GE(threadRunQueueWaitMs(), before);
    EXPECT_LT(threadRunQueueWaitMs() - before, 50);
}

}  // namespace
}  // namespace fv
