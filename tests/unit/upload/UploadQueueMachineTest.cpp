// The queue's decisions as values: each event answers what the window must do, with no
// timer or control involved.
#include "upload/UploadQueueMachine.h"

#include <QLockFile>

#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "TestEnvironment.h"
#include "i18n/MessageTexts.h"
#include "upload/BtAnswer.h"
#include "upload/TaskFile.h"

namespace fv {
namespace {

class QueueMachine : public ::testing::Test {
  protected:
    QueueMachine() { machine.open(dir.file("FVTask.xml")); }

    QueueOutcome sendOne(const char* name) {
        machine.add(name, "All", QStringLiteral("/d/") + name);
        return machine.sendTick();
    }

    test::ScratchDir dir;
    UploadQueueMachine machine;
};

TEST_F(QueueMachine, SendTickStartsTheFirstWaitingTransfer) {
    machine.add("a.torrent", "0,2", "/d/a.torrent");
    machine.add("b.nzb", "All", "/d/b.nzb");
    const QueueOutcome out = machine.sendTick();
    ASSERT_TRUE(out.startTransfer.has_value());
    EXPECT_EQ(out.startTransfer->FullPath, "/d/a.torrent");
    EXPECT_EQ(out.startTransfer->Checked, "0,2");
    EXPECT_EQ(out.statusLine.text, MessageTexts::english()[Msg::FormMainMsg2] + "...");
    EXPECT_EQ(out.sendTimer.enabled, false);
    EXPECT_EQ(out.countdownTimer.intervalMs, 100);
    EXPECT_EQ(out.failureLine.shown, false);
    EXPECT_TRUE(machine.transferInFlight());

    const QueueOutcome again = machine.sendTick();
    EXPECT_FALSE(again.startTransfer.has_value()) << "one transfer at a time";
}

struct EndCase {
    int code;
    bool done;            // the entry left the waiting state
    const char* failure;  // nullptr: the failure line is hidden (or shows the notice below)
    bool halts;
};

class QueueMachineEnds : public QueueMachine, public ::testing::WithParamInterface<EndCase> {};

TEST_P(QueueMachineEnds, TransferEndDecidesEntryTimerAndLines) {
    const EndCase& c = GetParam();
    ASSERT_TRUE(sendOne("a.torrent").startTransfer);
    const QueueOutcome out = machine.transferEnded(c.code);
    EXPECT_EQ(machine.entries().at(0).isDone(), c.done);
    EXPECT_EQ(machine.halted(), c.halts);
    EXPECT_EQ(out.sendTimer.enabled, !c.halts);
    if (!c.halts) {
        EXPECT_EQ(out.sendTimer.intervalMs, 3000);
    }
    EXPECT_EQ(out.retryEnabled.value_or(false), c.halts);
    if (c.failure) {
        EXPECT_EQ(out.failureLine.text, QString::fromUtf8(c.failure));
        EXPECT_EQ(out.failureLine.shown, true);
    } else {
        EXPECT_EQ(out.failureLine.shown, false);
    }
    // Nothing else waits, so no count-down tells of a next send; a failure counts none.
    EXPECT_NE(out.countdownTimer.enabled, true);
    EXPECT_FALSE(machine.transferInFlight());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QueueMachineEnds,
    ::testing::Values(
        EndCase{kBtAckSuccess, true, nullptr, false}, EndCase{kAckSuccess, true, nullptr, false},
        EndCase{kBtExist, true, "The task already exists!", false},
        EndCase{kDiskFull, false, "FAIL:The task list or store space is full.", true},
        EndCase{kAckFail, false, "FAIL:The router refused a.torrent.", true},
        EndCase{kUnknownAnswer, false, "FAIL:The router's answer to a.torrent was not understood.",
                true},
        EndCase{kNoAnswer, false,
                "FAIL:Cannot connect to Ferrovane Server, please check the "
                "connection settings. Or, wait a while!",
                true},
        EndCase{kTooLarge, false, "FAIL:a.torrent is too large to send (more than 64 MB).", true},
        EndCase{kChoiceRefused, false,
                "FAIL:The router took a.torrent but refused its choice of files.", true},
        EndCase{kAlreadySent, true, nullptr, false}));

TEST_F(QueueMachine, CountdownRunsOnlyTowardsANextSendAndThenGoes) {
    machine.add("a.torrent", "All", "/d/a.torrent");
    machine.add("b.torrent", "All", "/d/b.torrent");
    machine.sendTick();
    const QueueOutcome done = machine.transferEnded(kBtAckSuccess);
    EXPECT_EQ(done.countdownTimer.enabled, true);
    for (const char* shown : {"2 Sec", "1 Sec", "0 Sec"}) {
        const QueueOutcome tick = machine.countdownTick();
        EXPECT_EQ(tick.countdownLine.text, QString(shown));
        EXPECT_EQ(tick.countdownLine.shown, true);
    }
    const QueueOutcome out = machine.countdownTick();
    EXPECT_EQ(out.countdownTimer.enabled, false) << "counted out";
    EXPECT_EQ(out.countdownLine.shown, false) << "no lasting 0 Sec";

    // A failure stops a count-down under way and starts none.
    machine.sendTick();
    machine.countdownTick();
    const QueueOutcome failed = machine.transferEnded(kAckFail);
    EXPECT_EQ(failed.countdownTimer.enabled, false);
    EXPECT_EQ(failed.countdownLine.shown, false);
}

// A file the router refused holds the queue, in view, until the user retries or deletes it.
TEST_F(QueueMachine, RefusedFileWaitsForTheUserAndItsRemovalFreesTheRest) {
    machine.add("bad.torrent", "All", "/d/bad.torrent");
    machine.add("good.torrent", "All", "/d/good.torrent");
    machine.sendTick();
    machine.transferEnded(kAckFail);
    ASSERT_TRUE(machine.fileRefused());
    EXPECT_EQ(machine.failedEntry(), machine.entries().at(0).id);

    EXPECT_FALSE(machine.resume().sendTimer.enabled.has_value())
        << "a file added or the router's return does not send it again";
    const QueueOutcome tick = machine.listTick(false, false);
    EXPECT_EQ(tick.failureLine.shown, true) << "every tick keeps the failure in view";
    EXPECT_FALSE(tick.sendTimer.enabled.has_value());

    const QueueOutcome removed = machine.removeFailedEntry();
    EXPECT_FALSE(machine.halted());
    EXPECT_EQ(removed.failureLine.shown, false);
    EXPECT_EQ(removed.retryEnabled, false) << "Retry and Delete go with the line";
    EXPECT_EQ(removed.sendTimer.enabled, true) << "the rest goes on at once";
    EXPECT_EQ(removed.sendTimer.intervalMs, UploadQueueMachine::kFirstSendIntervalMs);
    ASSERT_EQ(machine.entries().size(), 1u);
    EXPECT_EQ(machine.sendTick().startTransfer->FileName, "good.torrent");
}

TEST_F(QueueMachine, RetrySendsTheRefusedFileAgainAndConnectionFailuresResumeByThemselves) {
    machine.add("a.torrent", "All", "/d/a.torrent");
    machine.sendTick();
    machine.transferEnded(kAckFail);
    const QueueOutcome retried = machine.retry();
    EXPECT_EQ(retried.sendTimer.enabled, true);
    EXPECT_EQ(retried.failureLine.shown, false);
    EXPECT_EQ(machine.sendTick().startTransfer->FileName, "a.torrent");
    machine.transferEnded(kNoAnswer);
    EXPECT_FALSE(machine.fileRefused());
    EXPECT_EQ(machine.resume().sendTimer.enabled, true);
}

TEST_F(QueueMachine, RefusedFileDeletedByAnotherProgramFreesTheQueueAtTheNextTick) {
    machine.add("bad.torrent", "All", "/d/bad.torrent");
    machine.add("good.torrent", "All", "/d/good.torrent");
    machine.sendTick();
    machine.transferEnded(kAckFail);
    std::vector<UploadQueueEntry> rest = {machine.entries().at(1)};
    ASSERT_TRUE(TaskFile(dir.file("FVTask.xml")).save(rest));  // fvctl queue --remove 0
    const QueueOutcome tick = machine.listTick(false, false);
    EXPECT_FALSE(machine.halted());
    EXPECT_EQ(tick.failureLine.shown, false);
    EXPECT_EQ(tick.sendTimer.enabled, true);
}

TEST_F(QueueMachine, ListTickRestartsSendingOnlyWhenNothingHoldsItBack) {
    machine.add("a.torrent", "All", "/d/a.torrent");
    EXPECT_EQ(machine.listTick(false, false).sendTimer.enabled, true);
    EXPECT_FALSE(machine.listTick(false, true).sendTimer.enabled.has_value()) << "already running";
    machine.sendTick();
    machine.transferEnded(kDiskFull);
    EXPECT_FALSE(machine.listTick(false, false).sendTimer.enabled.has_value()) << "halted";
    EXPECT_EQ(machine.retry().sendTimer.enabled, true);
    EXPECT_TRUE(machine.listTick(true, true).mergeOfflineRows);
}

TEST_F(QueueMachine, RemovalNamesTheRefreshAndTheChange) {
    machine.add("a.torrent", "All", "/d/a.torrent");
    const uint64_t id = machine.entries().at(0).id;
    const QueueOutcome out = machine.removeEntry(id);
    EXPECT_TRUE(out.queueChanged);
    EXPECT_EQ(out.refreshInMs, 1000);
    EXPECT_TRUE(machine.entries().empty());
    EXPECT_FALSE(machine.removeEntry(id).refreshInMs.has_value()) << "nothing left to remove";
}

TEST_F(QueueMachine, AnotherSenderHoldsTheSendLock) {
    machine.add("a.torrent", "All", "/d/a.torrent");
    QLockFile other(dir.file("FVTask.xml") + ".send");
    ASSERT_TRUE(other.tryLock(0));
    const QueueOutcome out = machine.sendTick();
    EXPECT_FALSE(out.startTransfer.has_value());
    EXPECT_TRUE(machine.otherSenderBusy());
    EXPECT_FALSE(machine.transferInFlight());
}

}  // namespace
}  // namespace fv
