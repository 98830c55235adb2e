// "Pause all for": the pause now, the resume when the time is up (only with the router
// reachable), the time kept across a restart, and damaged or far-off records.
#include <gtest/gtest.h>

#include <QFile>

#include "TestEnvironment.h"
#include "app/tray/PauseSchedule.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace fv {
namespace {

// One minute in milliseconds; pauseFor takes minutes while resumeAtMs is in milliseconds.
constexpr int64_t kMinute = 60 * 1000;
// Fixed wall-clock start, in milliseconds since the epoch, so resume times are exact sums such as
// kStart + 30 * kMinute.
constexpr int64_t kStart = 1'800'000'000'000;  // a calendar time in 2027

// One run of the client: its own timer and schedule over the shared record and clock.
struct ClientRun {
    // Each run gets its own timer but shares the test's clock and record path. The callbacks only
    // count calls, and reachable is read at each check, so a test can flip it between fires.
    ClientRun(const QString& path, const ManualClock& clock) {
        PauseSchedule::Deps d;
        d.wallClock = &clock;
        d.checkTimer = &timer;
        d.path = path;
        d.pauseAll = [this] { ++pauses; };
        d.resumeAll = [this] { ++resumes; };
        d.routerReachable = [this] { return reachable; };
        d.changed = [this] { ++changes; };
        schedule = std::make_unique<PauseSchedule>(std::move(d));
    }
    ManualTimer timer;
    // Declared after timer, so the schedule, which holds the timer's address, is destroyed first.
    std::unique_ptr<PauseSchedule> schedule;
    int pauses = 0;
    int resumes = 0;
    int changes = 0;
    bool reachable = true;
};

class PauseScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override { clock.set(kStart); }
    QString path() const { return dir.file(PauseSchedule::kFileName); }

    test::ScratchDir dir;
    ManualClock clock;
};

TEST_F(PauseScheduleTest, PausesNowAndResumesWhenTheTimeIsUp) {
    ClientRun run(path(), clock);
    // pauseFor pauses at once, stores the absolute resume time, writes the record and arms the
    // timer.
    ASSERT_TRUE(run.schedule->pauseFor(30));
    EXPECT_EQ(run.pauses, 1);
    EXPECT_EQ(run.schedule->resumeAtMs(), kStart + 30 * kMinute);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(run.timer.enabled());

    clock.advance(30 * kMinute - 1);
    run.timer.fire();
    // The resume time is inclusive: at 1 ms before kStart + 30 * kMinute the check does nothing.
    EXPECT_EQ(run.resumes, 0) << "a millisecond early";

    clock.advance(1);
    run.timer.fire();
    EXPECT_EQ(run.resumes, 1);
    // After the resume, the time, the record file and the armed timer are all gone.
    EXPECT_FALSE(run.schedule->resumeAtMs());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(run.timer.enabled());
    // A further fire returns false and no second resume happens.
    EXPECT_FALSE(run.timer.fire()) << "resumed once only";
    EXPECT_EQ(run.resumes, 1);
}

TEST_F(PauseScheduleTest, WaitsForTheRouterBeforeResuming) {
    ClientRun run(path(), clock);
    run.schedule->pauseFor(60);
    run.reachable = false;
    clock.advance(61 * kMinute);
    // Due but unreachable: the resume is held back and the record stays, so it survives a restart
    // too.
    run.timer.fire();
    EXPECT_EQ(run.resumes, 0) << "a resume the router cannot hear would be lost";
    EXPECT_TRUE(QFile::exists(path()));
    run.reachable = true;
    // The next check after the router returns performs the held resume.
    run.timer.fire();
    EXPECT_EQ(run.resumes, 1);
}

TEST_F(PauseScheduleTest, APauseHoldsAcrossARestart) {
    {
        ClientRun first(path(), clock);
        first.schedule->pauseFor(180);
        // An hour passes before the run ends; the record keeps the absolute time, not the time
        // left.
        clock.advance(60 * kMinute);
    }  // the client ends
    ClientRun second(path(), clock);
    // restore reads the record back: the same absolute time, no new pause, and a change notice so
    // the menu can show the time.
    second.schedule->restore();
    EXPECT_EQ(second.schedule->resumeAtMs(), kStart + 180 * kMinute);
    EXPECT_EQ(second.pauses, 0) << "the tasks are paused already";
    EXPECT_GE(second.changes, 1) << "the menu shows until when";
    clock.advance(120 * kMinute);
    // 60 + 120 minutes have passed, reaching the stored time.
    second.timer.fire();
    EXPECT_EQ(second.resumes, 1);

    ClientRun third(path(), clock);
    third.schedule->restore();
    // The resume removed the record, so a later run restores nothing.
    EXPECT_FALSE(third.schedule->resumeAtMs()) << "nothing left after the resume";
}

TEST_F(PauseScheduleTest, APauseThatEndedWhileTheClientWasClosedResumesAtTheFirstCheck) {
    {
        ClientRun first(path(), clock);
        first.schedule->pauseFor(30);
    }
    // Five hours pass while no run exists, far beyond the 30-minute pause.
    clock.advance(5 * 60 * kMinute);
    ClientRun second(path(), clock);
    second.schedule->restore();
    // The overdue pause is still armed after restore, and the first fire resumes and removes the
    // record.
    EXPECT_TRUE(second.timer.enabled());
    second.timer.fire();
    EXPECT_EQ(second.resumes, 1);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PauseScheduleTest, PauseAllOrResumeAllByHandEndsTheTimedPause) {
    ClientRun run(path(), clock);
    run.schedule->pauseFor(30);
    // cancel drops the time and the record without calling resumeAll, and no later fire resumes.
    run.schedule->cancel();
    EXPECT_FALSE(run.schedule->resumeAtMs());
    EXPECT_FALSE(QFile::exists(path()));
    clock.advance(31 * kMinute);
    run.timer.fire();
    EXPECT_EQ(run.resumes, 0);
}

TEST_F(PauseScheduleTest, AStoredTimeFarAheadIsHeldToTheLongestPause) {
    // The computer's clock was set back after the pause began.
    ASSERT_TRUE(AtomicFile::write(path(), PauseSchedule::serialize(kStart + 48 * 60 * kMinute)));
    ClientRun run(path(), clock);
    run.schedule->restore();
    // On restore the stored time is capped at now plus kLongestMs.
    EXPECT_EQ(run.schedule->resumeAtMs(), kStart + PauseSchedule::kLongestMs);
}

TEST(PauseScheduleRecord, ReadsOnlyAWholePositiveTime) {
    // Only what serialize writes parses back. Each bad case is rejected: a quoted number, a
    // negative, zero, a fraction, a value out of range, a missing key, or bytes that are not valid
    // text.
    EXPECT_EQ(PauseSchedule::parse(PauseSchedule::serialize(kStart)), kStart);
    for (const char* bad : {"", "{", "[]", "{\"resumeAtMs\":\"1800000000000\"}",
                            "{\"resumeAtMs\":-5}", "{\"resumeAtMs\":0}", "{\"resumeAtMs\":1.5}",
                            "{\"resumeAtMs\":1e300}", "{\"other\":1}", "\xff\xfe{"})
        EXPECT_FALSE(PauseSchedule::parse(QByteArray(bad))) << bad;
}

TEST_F(PauseScheduleTest, ADamagedRecordIsDroppedWithoutAResume) {
    // Content that parse rejects.
    ASSERT_TRUE(AtomicFile::write(path(), "garbage"));
    ClientRun run(path(), clock);
    run.schedule->restore();
    EXPECT_FALSE(run.schedule->resumeAtMs());
    EXPECT_FALSE(run.timer.enabled());
    // A record that cannot be read is deleted on restore, and no resume or timer follows.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(run.resumes, 0);
}

TEST_F(PauseScheduleTest, ARecordThatCannotBeStoredStillPausesForThisRun) {
    // The folder does not exist, so the record cannot be written.
    ClientRun run(dir.file("missing-folder/") + PauseSchedule::kFileName, clock);
    QString error;
    // pauseFor returns false and fills the optional error text, yet the pause and the timed resume
    // still happen for this run.
    EXPECT_FALSE(run.schedule->pauseFor(30, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(run.pauses, 1);
    clock.advance(30 * kMinute);
    run.timer.fire();
    EXPECT_EQ(run.resumes, 1);
}

}  // namespace
}  // namespace fv
