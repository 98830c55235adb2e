// The window's queue writes FVTask.xml on a worker: the thread that adds, removes and sends
// never waits for the lock, the write or the sync to disk, and no change is lost or applied
// twice whatever happens while a write is out. The worker here is stepped by hand: its work
// runs on a thread of its own, its end on the test's thread when the test says so.
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "TestEnvironment.h"
#include "upload/TaskFile.h"
#include "upload/UploadQueue.h"

namespace fv {
namespace {

class QueueOnWorker : public ::testing::Test {
  protected:
    struct Job {
        std::function<void()> work, done;
    };

    QueueOnWorker() { open(dir_.file("FVTask.xml")); }

    void open(const QString& path) {
        path_ = path;
        queue_ =
            std::make_unique<UploadQueue>(form_, UploadQueue::Timers{&send_, &update_, &countDown_},
                                          [](const UploadTransfer&, UploadQueue::Done) {});
        queue_->writeOnWorker([this](std::function<void()> work, std::function<void()> done) {
            jobs_.push_back({std::move(work), std::move(done)});
        });
        queue_->openTaskFile(path_);
    }
    void add(const QString& name) { queue_->addFile(name, "All", "/data/" + name); }
    // The oldest job's work, on a thread of its own.
    void work(size_t index = 0) {
        ASSERT_LT(index, jobs_.size());
        std::thread worker(jobs_[index].work);
        worker.join();
    }
    void done() {
        ASSERT_FALSE(jobs_.empty());
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        job.done();
    }
    void runOne() {
        work();
        done();
    }
    QStringList names(const std::vector<UploadQueueEntry>& entries) const {
        QStringList out;
        for (const auto& e : entries)
            out << e.FileName;
        return out;
    }
    QStringList onDisk() const {
        std::vector<UploadQueueEntry> e;
        TaskFile(path_).load(&e);
        return names(e);
    }
    QStringList shown() const { return names(queue_->entries()); }

    test::ScratchDir dir_;
    QString path_;
    FormState form_;
    ManualTimer send_, update_, countDown_;
    std::deque<Job> jobs_;
    std::unique_ptr<UploadQueue> queue_;
};

TEST_F(QueueOnWorker, AnAddedFileIsShownAtOnceAndWrittenByTheWorker) {
    add("a.torrent");
    EXPECT_EQ(shown(), QStringList{"a.torrent"});
    EXPECT_FALSE(QFile::exists(path_)) << "the adding thread wrote the file";
    ASSERT_EQ(jobs_.size(), 1u);
    runOne();
    EXPECT_EQ(onDisk(), QStringList{"a.torrent"});
    EXPECT_EQ(queue_->unsavedChanges(), 0u);
    EXPECT_TRUE(jobs_.empty());
}

TEST_F(QueueOnWorker, ChangesMadeDuringAWriteGoWithTheNextOne) {
    add("a.torrent");
    add("b.torrent");
    add("c.nzb");
    ASSERT_EQ(jobs_.size(), 1u) << "one write at a time";
    runOne();
    EXPECT_EQ(onDisk(), QStringList{"a.torrent"});
    ASSERT_EQ(jobs_.size(), 1u) << "the rest follows";
    runOne();
    EXPECT_EQ(onDisk(), QStringList({"a.torrent", "b.torrent", "c.nzb"}));
    EXPECT_EQ(shown(), QStringList({"a.torrent", "b.torrent", "c.nzb"}));
    EXPECT_EQ(queue_->unsavedChanges(), 0u);
}

// The worker has written, its end is not back yet, and a reread comes (a list tick, another
// program's note): the file already holds the change the queue still has as unsaved.
TEST_F(QueueOnWorker, ARereadWhileAWriteIsOutAppliesNoChangeTwice) {
    add("a.torrent");
    work();
    queue_->reloadTaskFile();
    EXPECT_EQ(shown(), QStringList{"a.torrent"});
    done();
    EXPECT_EQ(shown(), QStringList{"a.torrent"});
    queue_->reloadTaskFile();
    EXPECT_EQ(shown(), QStringList{"a.torrent"});
    EXPECT_EQ(onDisk(), QStringList{"a.torrent"});
}

// The program ends while a write is out and more changes wait: the end waits for the write,
// writes the rest, and the write's late end changes nothing.
TEST_F(QueueOnWorker, TheEndWaitsForTheWriteAndKeepsEverything) {
    add("a.torrent");
    add("b.torrent");
    std::thread worker([work = jobs_.front().work] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        work();
    });
    queue_->saveAtExit();
    worker.join();
    EXPECT_EQ(onDisk(), QStringList({"a.torrent", "b.torrent"}));
    done();  // the late end
    EXPECT_EQ(onDisk(), QStringList({"a.torrent", "b.torrent"}));
    EXPECT_EQ(shown(), QStringList({"a.torrent", "b.torrent"}));
}

// Who reads the file after a change (the watched folders' look) is called once the file holds
// it: at once when nothing is out, else after the write that takes the last change.
TEST_F(QueueOnWorker, WhenOnDiskWaitsForTheWriteThatTakesTheLastChange) {
    QStringList seen;
    queue_->whenOnDisk([&] { seen << "idle"; });
    EXPECT_EQ(seen, QStringList{"idle"});
    add("a.torrent");
    add("b.torrent");
    queue_->whenOnDisk([&] { seen << onDisk().join(','); });
    runOne();
    EXPECT_EQ(seen, QStringList{"idle"}) << "b.torrent was still to be written";
    runOne();
    EXPECT_EQ(seen, QStringList({"idle", "a.torrent,b.torrent"}));
    ASSERT_TRUE(jobs_.empty());
    add("c.torrent");
    runOne();
    EXPECT_EQ(seen.size(), 2) << "called once";
}

// An owner that ends without the exit steps (a restart of the core): the write the worker
// finished, whose end never came back, and the change that waited for it both reach the file.
TEST_F(QueueOnWorker, AQueueEndingWithoutTheExitStepsWritesWhatItCarried) {
    add("a.torrent");
    work();  // written on the worker; its end is never delivered
    add("b.torrent");
    EXPECT_EQ(onDisk(), QStringList{"a.torrent"});
    queue_.reset();
    jobs_.clear();
    EXPECT_EQ(onDisk(), QStringList({"a.torrent", "b.torrent"}));
}

TEST_F(QueueOnWorker, AFailedWriteIsSaidAndTheQueueKeptInMemory) {
    open(dir_.file("missing-folder/FVTask.xml"));
    add("a.torrent");
    runOne();
    EXPECT_FALSE(queue_->saveProblem().isEmpty());
    EXPECT_TRUE(form_.text(UploadQueue::kStatusLine).startsWith("Queue not saved"))
        << form_.text(UploadQueue::kStatusLine).toStdString();
    EXPECT_EQ(shown(), QStringList{"a.torrent"});
    EXPECT_EQ(queue_->unsavedChanges(), 1u);
}

}  // namespace
}  // namespace fv
