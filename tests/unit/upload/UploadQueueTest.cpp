/*
 * Tests UploadQueue, which keeps a list of files to upload in an XML task file, sends them one at
 * a time through an injected transfer function, and drives a form's status line, failure line,
 * buttons and count-down. The fixture builds the queue over three manual timers (send, list
 * update, count-down) and captures each started transfer together with its completion callback. A
 * test fires a timer, then answers the captured transfer by calling that callback with a result
 * code. Other tests cover TaskFile's serialize and parse, lock files beside the task file that
 * coordinate with other processes, and keeping entries apart when they share a name.
 */
#include "upload/UploadQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "TestEnvironment.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

// Expected failure line for answer codes 9 and 10 in the parameter table below.
const QString kConnFail =
    "FAIL:Cannot connect to Ferrovane Server, please check the connection settings. Or, wait a "
    "while!";
// Expected failure line for answer codes 4 through 8.
const QString kFull = "FAIL:The task list or store space is full.";

// queue_ is declared last, so it is destroyed before the form, timers and callbacks it was given
// pointers and captures to.
class QueueFixture : public ::testing::Test {
  protected:
    QueueFixture() { makeQueue(); }

    // Can be called again to build a fresh queue over the same task file, which is how the restart
    // test models a new process.
    void makeQueue() {
        // The timers are passed by address, so the test keeps firing the same objects the queue
        // arms and disarms.
        queue_ = std::make_unique<UploadQueue>(
            form_, UploadQueue::Timers{&send_, &update_, &countDown_},
            [this](const UploadTransfer& info, UploadQueue::Done done) {
                started_.push_back(info);
                pending_ = std::move(done);
            },
            UploadQueue::Hooks{[this] { return offline_; }, [this] { ++merges_; }, nullptr,
                               [this](int ms) { refreshMs_ = ms; }, nullptr, nullptr});
        queue_->openTaskFile(path_);
    }
    // With no full path given, the path becomes "/data/" plus the name, e.g. "/data/a.torrent",
    // which the answer test checks; the reload makes entries() match the file.
    void add(const QString& name, const QString& checked = "All", const QString& full = {}) {
        queue_->addFile(name, checked, full.isEmpty() ? "/data/" + name : full);
        queue_->reloadTaskFile();
    }
    // Runs one send step and answers the transfer it started with code.
    void sendAndAnswer(int code) {
        send_.setEnabled(true);  // as Retry or a list-update tick would
        // A failed ASSERT returns only from this helper, so the calling test goes on running after
        // it.
        ASSERT_TRUE(send_.fire());
        ASSERT_TRUE(pending_);
        // The callback is taken out and pending_ is cleared before it runs, so a callback stored
        // while done runs is not wiped afterwards; a moved-from std::function is not guaranteed
        // empty, hence the explicit reset.
        auto done = std::move(pending_);
        pending_ = nullptr;
        done(code);
    }
    // Reads the file through a separate TaskFile, so it shows what was written rather than the
    // queue's memory.
    std::vector<UploadQueueEntry> onDisk() const {
        std::vector<UploadQueueEntry> e;
        TaskFile(path_).load(&e);
        return e;
    }

    test::ScratchDir dir_;
    // Initialized from dir_, which is declared just above and so is built first.
    QString path_ = dir_.file("FVTask.xml");
    FormState form_;
    ManualTimer send_, update_, countDown_;
    std::vector<UploadTransfer> started_;
    UploadQueue::Done pending_;
    bool offline_ = false;
    int merges_ = 0;
    int refreshMs_ = 0;
    std::unique_ptr<UploadQueue> queue_;
};

// done means the entry is marked Done and sending carries on; otherwise the queue halts with the
// entry kept.
struct AnswerCase {
    int code;
    bool done;
    QString failure;  // empty: failure line hidden
};

class QueueAnswers : public QueueFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QueueAnswers, AnswerDecidesEntryTimerAndFailureLine) {
    const AnswerCase& c = GetParam();
    add("a.torrent");
    queue_->retrySending();
    LogCapture log;
    QStringList halts;  // what the notifications are told
    // Collects each text the halt hook receives; a halting answer must produce exactly one, equal
    // to the failure line.
    queue_->setHaltHook([&](const QString& text) { halts << text; });
    sendAndAnswer(c.code);
    EXPECT_EQ(halts, c.done ? QStringList{} : QStringList{form_.text(UploadQueue::kFailureLine)});
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].FullPath, "/data/a.torrent");
    EXPECT_EQ(queue_->uploadBtTaskInfo().BtResult, c.code);
    EXPECT_TRUE(
        log.contains("SendBtTaskThreadDone()-uploadBtTaskInfo.BtResult:" + std::to_string(c.code)));
    EXPECT_EQ(onDisk().at(0).Status, c.done ? "Done" : "in progress");
    EXPECT_EQ(queue_->halted(), !c.done);
    // Only a successful answer leaves the send timer armed for the next entry.
    EXPECT_EQ(send_.enabled(), c.done);
    EXPECT_EQ(form_.visible(UploadQueue::kFailureLine), !c.failure.isEmpty());
    if (!c.failure.isEmpty()) {
        EXPECT_EQ(form_.text(UploadQueue::kFailureLine).toStdString(), c.failure.toStdString());
    }
    for (const QString& button : {UploadQueue::kRetryButton, UploadQueue::kDeleteButton}) {
        EXPECT_EQ(form_.enabled(button), !c.done) << button.toStdString();
        EXPECT_EQ(form_.visible(button), !c.done) << button.toStdString();
    }
    EXPECT_FALSE(countDown_.enabled()) << "nothing else waits for a next send";
    // The timeout text is logged for code 9 only, not for code 10, although both show the same
    // failure line.
    EXPECT_EQ(log.contains("HTTP_TIMEOUT"), c.code == 9);
    EXPECT_FALSE(queue_->transferInFlight());
}

// Codes 0 and 1 finish quietly, while 3 finishes but shows a line. Codes 2 and 11 to 13 take their
// text from failureTextFor with the file name, so these cases follow its wording. Codes 4 to 8 and
// 9 to 10 share the two constants above.
INSTANTIATE_TEST_SUITE_P(
    Queue, QueueAnswers,
    ::testing::Values(AnswerCase{0, true, {}}, AnswerCase{1, true, {}},
                      AnswerCase{3, true, "The task already exists!"},
                      AnswerCase{2, false, UploadQueue::failureTextFor(2, "a.torrent")},
                      AnswerCase{4, false, kFull}, AnswerCase{5, false, kFull},
                      AnswerCase{6, false, kFull}, AnswerCase{7, false, kFull},
                      AnswerCase{8, false, kFull}, AnswerCase{9, false, kConnFail},
                      AnswerCase{10, false, kConnFail},
                      // Refused here before sending: said as what it is, the entry kept.
                      AnswerCase{11, false, UploadQueue::failureTextFor(11, "a.torrent")},
                      AnswerCase{12, false, UploadQueue::failureTextFor(12, "a.torrent")},
                      AnswerCase{13, false, UploadQueue::failureTextFor(13, "a.torrent")}));

// The on-disk format: the bytes FF FE (the UTF-16 little-endian byte order mark), a UTF-16
// declaration, the elements in a fixed order, and no attributes.
TEST_F(QueueFixture, TaskFileIsUtf16WithElementsInOrder) {
    add("x.torrent", "0,2", "/home/u/x.torrent");
    QByteArray bytes;
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bytes = f.readAll();
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(uchar(bytes[0]), 0xFF);
    EXPECT_EQ(uchar(bytes[1]), 0xFE);
    // Skips the two mark bytes; the length is in UTF-16 code units, e.g. 202 bytes give 100 units.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))
        << text.toStdString();
    const QStringList order = {"<root>",
                               "<Column>",
                               "<FileName>x.torrent</FileName>",
                               "<Status>in progress</Status>",
                               "<Checked>0,2</Checked>",
                               "<FullPath>/home/u/x.torrent</FullPath>"};
    // Each search starts where the previous part was found, so the parts must appear in this
    // order; a missing part gives -1 and fails the check.
    qsizetype at = 0;
    for (const auto& part : order) {
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        at = found;
    }
    // The search starts at <root>, so the declaration's own version="..." does not count.
    EXPECT_EQ(text.indexOf("=\"", text.indexOf("<root>")), -1);  // no attributes
}

// Names with XML specials, non-ASCII bytes, edge spaces, a tab, a CDATA terminator, line ends,
// control characters and an empty name must parse back unchanged, including FullPath built from
// them.
TEST(TaskFileText, AwkwardNamesSurviveTheRoundTrip) {
    const QString names[] = {"a<b>&c\"d'.torrent",
                             QString::fromUtf8("\xF0\x9F\x8E\xAC film \xE6\x97\xA5.torrent"),
                             "  leading and trailing  ", "tab\there.nzb", "]]>.torrent",
                             // Line ends inside a name: XML's line-end rule would turn them
                             // into another name, whose file is then missing.
                             "cr\rlf\r\nlf\n.torrent", "esc\x1b[2J bell\x07.torrent", ""};
    std::vector<UploadQueueEntry> in;
    for (const auto& n : names)
        in.push_back({n, "in progress", "0,1", "/p/" + n});
    std::vector<UploadQueueEntry> out;
    // Serialize and parse are tested directly on bytes, with no file or queue involved.
    ASSERT_TRUE(TaskFile::parse(TaskFile::serialize(in), &out));
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], in[i]) << in[i].FileName.toStdString();
}

// The sending mark is kept only while it is set, so a file written by this client stays the
// plain four-element one until a send is under way.
TEST(TaskFileText, SendingMarkRoundTripsAndIsLeftOutWhenUnset) {
    UploadQueueEntry sending{"a.torrent", "in progress", "All", "/p/a.torrent"};
    sending.sendingAs = "12345.torrent";
    const UploadQueueEntry plain{"b.nzb", "in progress", "All", "/p/b.nzb"};
    const QByteArray bytes = TaskFile::serialize({sending, plain});
    std::vector<UploadQueueEntry> out;
    ASSERT_TRUE(TaskFile::parse(bytes, &out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].sendingAs, "12345.torrent");
    EXPECT_TRUE(out[1].sendingAs.isEmpty());
    // The text is read from byte 0, so a leading mark only adds one character and does not change
    // the count.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(text.count(QStringLiteral("<Sending>")), 1);
}

// A hand-edited FVTask.xml: a path with a comment or a CDATA section inside is read whole.
TEST(TaskFileText, ValuesSplitByCommentsOrCdataReadWhole) {
    // The comment drops out and the CDATA text is taken literally, so "a&b" needs no escaping
    // inside it.
    const QByteArray edited =
        "<root><Column><Status>in progress</Status><FileName>a<!-- x -->.torrent</FileName>"
        "<Checked>All</Checked><FullPath>/p/<![CDATA[a&b]]>/a.torrent</FullPath></Column></root>";
    std::vector<UploadQueueEntry> e;
    ASSERT_TRUE(TaskFile::parse(edited, &e));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].FileName, "a.torrent");
    EXPECT_EQ(e[0].FullPath, "/p/a&b/a.torrent");
}

// Status comes before FileName here, so fields are matched by element name, not position; the
// unknown Other and Extra elements are passed over.
TEST_F(QueueFixture, ReadsForeignEncodingsAndSkipsUnknownElements) {
    const QByteArray utf8 =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Other/><Column><Status>in "
        "progress</Status><FileName>\xC3\xA9.torrent</FileName><Extra>q</Extra><Checked>All</"
        "Checked><FullPath>/p</FullPath></Column></root>";
    std::vector<UploadQueueEntry> e;
    ASSERT_TRUE(TaskFile::parse(utf8, &e));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].FileName, QString::fromUtf8("\xC3\xA9.torrent"));
    EXPECT_EQ(e[0].Status, "in progress");
    EXPECT_EQ(e[0].FullPath, "/p");
}

// A truncated file fails to load; the queue keeps its list in memory, and the next write sets the
// bad file aside as path plus ".damaged" before writing.
TEST_F(QueueFixture, DamagedFileKeepsListAndIsPreservedOnNextWrite) {
    add("a.torrent");
    {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<root><Column><FileName>trunc");
    }
    LogCapture log;
    queue_->reloadTaskFile();
    EXPECT_TRUE(log.contains("Load XML Document from file failed!"));
    ASSERT_EQ(queue_->entries().size(), 1u);
    add("b.torrent");
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);  // the list's entry survives the damaged file
    EXPECT_EQ(disk[1].FileName, "b.torrent");
    EXPECT_TRUE(QFile::exists(path_ + ".damaged"));
}

// Two entries share a file name and differ only in FullPath; success must mark the one that was
// sent, and the next send picks the other.
TEST_F(QueueFixture, SuccessMarksOnlyTheSentEntryAmongNamesakes) {
    add("same.torrent", "All", "/one/same.torrent");
    add("same.torrent", "All", "/two/same.torrent");
    sendAndAnswer(0);
    auto disk = onDisk();
    EXPECT_EQ(disk[0].Status, "Done");
    EXPECT_EQ(disk[1].Status, "in progress");
    sendAndAnswer(0);
    ASSERT_EQ(started_.size(), 2u);
    EXPECT_EQ(started_[1].FullPath, "/two/same.torrent");
}

// While a transfer is in flight, neither a list-update tick nor a forced send step starts another
// one.
TEST_F(QueueFixture, NeverTwoTransfersInFlight) {
    add("a.torrent");
    add("b.torrent");
    send_.setEnabled(true);
    ASSERT_TRUE(send_.fire());
    EXPECT_TRUE(queue_->transferInFlight());
    update_.setEnabled(true);
    update_.fire();
    EXPECT_FALSE(send_.enabled());  // the tick does not re-arm sending during a transfer
    send_.setEnabled(true);
    send_.fire();
    EXPECT_EQ(started_.size(), 1u);
    // Answering the only transfer ends the in-flight state.
    pending_(0);
    EXPECT_FALSE(queue_->transferInFlight());
}

// Another process is modeled by a QLockFile on path plus ".send"; tryLock(0) does not wait.
TEST_F(QueueFixture, AnotherProcessSendingOrAddingIsRespected) {
    add("a.torrent");
    {
        // While this lock is held elsewhere, a send step starts nothing and leaves no transfer in
        // flight.
        QLockFile otherSender(path_ + ".send");
        ASSERT_TRUE(otherSender.tryLock(0));
        send_.setEnabled(true);
        send_.fire();
        EXPECT_TRUE(started_.empty());
        EXPECT_FALSE(queue_->transferInFlight());
    }
    // An entry another process appends shows up with the next list-update tick.
    TaskFile(path_).update({}, [](std::vector<UploadQueueEntry>& e) {
        e.push_back({"cli.nzb", "in progress", "All", "/c/cli.nzb"});
        return true;
    });
    update_.setEnabled(true);
    update_.fire();
    ASSERT_EQ(queue_->entries().size(), 2u);
    EXPECT_EQ(queue_->entries()[1].FileName, "cli.nzb");
    EXPECT_TRUE(send_.enabled());
    send_.fire();
    ASSERT_EQ(started_.size(), 1u);
    // The queue holds the same ".send" lock for the whole transfer, so a second locker fails.
    EXPECT_TRUE(QLockFile(path_ + ".send").tryLock(0) == false);  // held during our transfer
    pending_(1);
    // After the answer the lock is released and can be taken at once.
    QLockFile after(path_ + ".send");
    EXPECT_TRUE(after.tryLock(0));
}

// The status text grows by 1, 4 and 8 dots, then starts over at one. Each tick re-arms sending,
// even though the loop disarms it first.
TEST_F(QueueFixture, TickAnimatesRestartsSendingAndClearsDone) {
    add("a.torrent");
    const QString dots[] = {"uploading.", "uploading....", "uploading........", "uploading."};
    update_.setEnabled(true);
    for (const auto& d : dots) {
        send_.setEnabled(false);
        update_.fire();
        EXPECT_EQ(form_.text(UploadQueue::kStatusLine), d);
        EXPECT_TRUE(send_.enabled());
    }
    sendAndAnswer(0);
    // After a success, the next tick drops the Done entry from both the file and memory.
    update_.fire();
    EXPECT_TRUE(onDisk().empty());
    EXPECT_TRUE(queue_->entries().empty());
}

// After a halting answer, ticks do not re-arm sending and the hook is not called again. Only
// retrySending restarts, and it disables the Retry button while it does.
TEST_F(QueueFixture, HaltedQueueWaitsForRetry) {
    add("a.torrent");
    int halts = 0;
    queue_->setHaltHook([&](const QString&) { ++halts; });
    sendAndAnswer(4);
    update_.setEnabled(true);
    update_.fire();
    EXPECT_FALSE(send_.enabled());
    EXPECT_EQ(halts, 1) << "told once, not at every tick while halted";
    queue_->retrySending();
    EXPECT_TRUE(send_.enabled());
    EXPECT_FALSE(form_.enabled(UploadQueue::kRetryButton));
    sendAndAnswer(1);
    EXPECT_EQ(started_.size(), 2u);
    EXPECT_EQ(onDisk().at(0).Status, "Done");
}

// With no task file the send step only logs; once everything is done the status line says so;
// after Done entries are cleared the line is empty and nothing more is sent.
TEST_F(QueueFixture, SendStepStatusLineByQueueContent) {
    LogCapture log;
    send_.setEnabled(true);
    send_.fire();
    EXPECT_TRUE(log.contains("TimerSendTaskTimer:Load XML file failed!"));
    add("a.torrent");
    sendAndAnswer(0);
    send_.fire();
    EXPECT_EQ(form_.text(UploadQueue::kStatusLine), "Upload Bt Tasks Done!!");
    queue_->reloadTaskFile();
    queue_->clearDone();
    send_.setEnabled(true);
    send_.fire();
    EXPECT_EQ(form_.text(UploadQueue::kStatusLine), "");
    EXPECT_EQ(started_.size(), 1u);
}

// After a success with an entry still waiting, each count-down tick shows one second less, from 2
// to 0; the tick after 0 hides the label and stops the timer.
TEST_F(QueueFixture, CountdownShowsSecondsAfterSuccessThenGoes) {
    add("a.torrent");
    add("b.torrent");
    sendAndAnswer(0);
    for (const char* e : {"2 Sec", "1 Sec", "0 Sec"}) {
        countDown_.fire();
        EXPECT_EQ(form_.text(UploadQueue::kCountDown), e);
        EXPECT_TRUE(form_.visible(UploadQueue::kCountDown));
    }
    countDown_.fire();
    EXPECT_FALSE(form_.visible(UploadQueue::kCountDown)) << "no lasting 0 Sec";
    EXPECT_FALSE(countDown_.enabled());

    // After a failure nothing counts down, and a count-down under way stops.
    sendAndAnswer(8);
    EXPECT_FALSE(form_.visible(UploadQueue::kCountDown));
    EXPECT_FALSE(countDown_.enabled());
}

// Removing by row position takes the second of two namesakes, and asks for a list refresh in 1000
// ms through the hook.
TEST_F(QueueFixture, RemoveQueueRowDeletesExactlyThatEntry) {
    add("same.torrent", "All", "/one/same.torrent");
    add("same.torrent", "0,2", "/two/same.torrent");
    add("other.nzb");
    queue_->removeQueueRow(1);
    EXPECT_EQ(refreshMs_, 1000);
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].FullPath, "/one/same.torrent");
    EXPECT_EQ(disk[1].FileName, "other.nzb");
}

// Rows carry an entryId that keeps naming the same entry after reloads, unlike a position.
TEST_F(QueueFixture, TaskListRemovesExactlyTheEntryItsRowStandsFor) {
    add("same.torrent", "All", "/one/same.torrent");
    add("same.torrent", "All", "/two/same.torrent");
    add("other.nzb", "All", "/three/other.nzb");
    const QueueRowSource& source = *queue_;
    const auto rows = source.queueRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].fileName, "same.torrent");
    EXPECT_EQ(rows[1].statusText, "in progress");

    queue_->removeQueuedEntry(rows[1].entryId);  // the second namesake, not the first
    ASSERT_EQ(onDisk().size(), 2u);
    EXPECT_EQ(onDisk()[0].FullPath, "/one/same.torrent");
    EXPECT_EQ(onDisk()[1].FullPath, "/three/other.nzb");

    // A row taken before the queue moved still names its own entry.
    queue_->reloadTaskFile();
    queue_->removeQueuedEntry(rows[2].entryId);
    ASSERT_EQ(onDisk().size(), 1u);
    EXPECT_EQ(onDisk()[0].FullPath, "/one/same.torrent");

    // An entry that is gone takes nothing else with it.
    queue_->removeQueuedEntry(rows[2].entryId);
    // An id that was never issued, or whose entry is already gone, removes nothing.
    queue_->removeQueuedEntry(12345);
    EXPECT_EQ(onDisk().size(), 1u);
}

// "Clear Done" moves the rows up; a Remove on a row of the list built before must still
// delete the entry it showed, not the namesake that now stands at its old position.
TEST_F(QueueFixture, RemoveAfterClearDoneTakesTheRowsOwnEntry) {
    // Three namesakes that differ only in full path; the first is sent, so the clearing tick
    // shifts the other two up one row.
    add("a.torrent", "All", "/sent/a.torrent");
    add("a.torrent", "All", "/keep/a.torrent");
    add("a.torrent", "0,1", "/gone/a.torrent");
    sendAndAnswer(0);  // the first one is done
    const auto rows = queue_->queueRows();
    ASSERT_EQ(rows.size(), 3u);
    update_.setEnabled(true);
    update_.fire();  // clears the done entry: the others move up
    ASSERT_EQ(onDisk().size(), 2u);
    queue_->removeQueuedEntry(rows[2].entryId);
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk[0].FullPath, "/keep/a.torrent");
}

// A task file that cannot be written (here: a folder stands in its place) keeps every file
// the user added, in the list and in the send loop, says so, and is written once it can be.
TEST_F(QueueFixture, UnwritableTaskFileLosesNothingAndSaysSo) {
    // A folder at the file's path makes every write of the task file fail.
    ASSERT_TRUE(QDir().mkdir(path_));
    queue_->addFile("a.torrent", "All", "/data/a.torrent");
    queue_->addFile("b.nzb", "All", "/data/b.nzb");
    update_.setEnabled(true);
    // Each tick rereads a file that cannot be read, yet the two added entries stay in memory as
    // unsaved changes.
    for (int tick = 0; tick < 3; ++tick) {
        update_.fire();  // each tick rereads the file, which holds nothing
        ASSERT_EQ(queue_->entries().size(), 2u) << tick;
    }
    EXPECT_FALSE(queue_->saveProblem().isEmpty());
    EXPECT_TRUE(form_.text(UploadQueue::kStatusLine).startsWith("Queue not saved ("))
        << form_.text(UploadQueue::kStatusLine).toStdString();
    EXPECT_TRUE(form_.visible(UploadQueue::kStatusLine));
    // The first entry is sent from memory although nothing is on disk.
    sendAndAnswer(0);  // sending works from memory
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].FileName, "a.torrent");

    // Once the folder is gone, the next tick writes the list, which a.torrent has already left as
    // done, and clears the save problem.
    ASSERT_TRUE(QDir().rmdir(path_));
    update_.fire();
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 1u);  // a.torrent was done and cleared
    EXPECT_EQ(disk[0].FileName, "b.nzb");
    EXPECT_EQ(queue_->unsavedChanges(), 0u);
    EXPECT_TRUE(queue_->saveProblem().isEmpty());
    EXPECT_FALSE(form_.text(UploadQueue::kStatusLine).startsWith("Queue not saved"));
}

// While another process holds the task file's lock the window neither waits for it nor
// drops what the user did; the next tick after the lock is free writes it.
TEST_F(QueueFixture, LockHeldElsewhereNeitherBlocksNorLoses) {
    // Another process holding path plus ".lock" is modeled here; the queue must not wait on it.
    add("a.torrent");
    {
        QLockFile other(path_ + ".lock");
        ASSERT_TRUE(other.tryLock(0));
        QElapsedTimer clock;
        clock.start();
        queue_->addFile("b.torrent", "All", "/data/b.torrent");
        // Row 0 is a.torrent, so memory keeps only b.torrent while the file, which cannot be
        // written yet, still holds a.torrent.
        queue_->removeQueueRow(0);
        update_.setEnabled(true);
        update_.fire();
        // Half a second is the bound for all three calls together, so none of them may wait on the
        // busy lock.
        EXPECT_LT(clock.elapsed(), 500);
        ASSERT_EQ(queue_->entries().size(), 1u);
        EXPECT_EQ(queue_->entries()[0].FileName, "b.torrent");
        EXPECT_EQ(onDisk().size(), 1u);
        EXPECT_EQ(onDisk()[0].FileName, "a.torrent");
        EXPECT_TRUE(queue_->saveProblem().isEmpty()) << "a busy lock is no failure to report";
    }
    // With the lock released, this tick writes the pending add and remove.
    update_.fire();
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk[0].FileName, "b.torrent");
}

// Removing a marked row deletes that entry from the file and leaves an entry added elsewhere in
// the meantime.
TEST_F(QueueFixture, DeleteMarkedKeepsEntriesAnotherProcessAdded) {
    add("a.torrent");
    add("b.torrent");
    // Another process (fvctl) appends while the window holds its list.
    TaskFile(path_).update({}, [](std::vector<UploadQueueEntry>& e) {
        e.push_back({"c.torrent", "in progress", "All", "/c.torrent"});
        return true;
    });
    queue_->setMarked(0, true);
    queue_->removeMarked();
    auto disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].FileName, "b.torrent");
    EXPECT_EQ(disk[1].FileName, "c.torrent");
    EXPECT_EQ(queue_->entries().size(), 2u);
    // Saving at exit must neither bring back the removed entry nor drop the one added elsewhere.
    queue_->saveAtExit();
    EXPECT_EQ(onDisk().size(), 2u);
}

// The window's list still shows a.torrent as waiting, but the file's Done must win so it is not
// sent twice.
TEST_F(QueueFixture, SaveKeepsADoneThatAnotherProcessWrote) {
    add("a.torrent");
    add("b.torrent");
    // fvctl sent a.torrent while the window still holds it as waiting.
    TaskFile(path_).update({}, [](std::vector<UploadQueueEntry>& e) {
        e[0].Status = UploadQueueEntry::kDone;
        return true;
    });
    queue_->saveAtExit();
    const auto disk = onDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_TRUE(disk[0].isDone());  // not sent a second time
    EXPECT_TRUE(disk[1].isWaiting());
}

// A transfer that never reports must leave its entry waiting, so the next process sends it again.
TEST_F(QueueFixture, RestartDuringTransferSendsTheEntryAgain) {
    add("a.torrent");
    send_.setEnabled(true);
    ASSERT_TRUE(send_.fire());
    ASSERT_EQ(started_.size(), 1u);
    // The stored callback is dropped before the queue goes, so it is never called on a destroyed
    // queue.
    pending_ = nullptr;
    queue_.reset();  // the program ends before the transfer reports
    started_.clear();
    makeQueue();
    ASSERT_EQ(queue_->entries().size(), 1u);
    EXPECT_TRUE(queue_->entries()[0].isWaiting());
    send_.setEnabled(true);
    send_.fire();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].FileName, "a.torrent");
}

// Rows are merged on a tick only while the offline hook returns true; slowing list ticks sets
// 30000 ms, and restoring sets 3000 ms.
TEST_F(QueueFixture, OfflineTickMergesQueueRowsAndListClickSlowsTick) {
    add("a.torrent");
    update_.setEnabled(true);
    update_.fire();
    EXPECT_EQ(merges_, 0);
    offline_ = true;
    update_.fire();
    EXPECT_EQ(merges_, 1);
    queue_->slowListTicks();
    EXPECT_EQ(update_.interval(), 30000);
    queue_->restoreListTicks();
    EXPECT_EQ(update_.interval(), 3000);
}

}  // namespace
}  // namespace fv
