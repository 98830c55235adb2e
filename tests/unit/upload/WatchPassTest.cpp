#include "upload/WatchPass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Bencode.h"
#include "QStringPrinter.h"
#include "platform/FolderLock.h"
#include "upload/TaskFile.h"

namespace fv {
namespace {

std::string torrentNamed(const std::string& name) {
    return test::singleFileTorrent(1000, name);
}

class WatchPassFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath("in");
        folder_.path = root_.path() + "/in";
    }
    QString in(const QString& name) const { return folder_.path + '/' + name; }
    void put(const QString& name, const std::string& bytes) {
        QFile f(in(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qsizetype(bytes.size()));
    }
    WatchPass makePass() {
        return WatchPass({root_.path() + "/FVTask.xml", root_.path() + "/spool",
                          /*quietMs=*/1000, [this] { return now_; }});
    }
    // Looks twice, the quiet time apart, as the watcher's timers would.
    WatchPass::Result settleAndRun(WatchPass& pass) {
        WatchPass::Result first = pass.run(folder_);
        now_ += 1000;
        WatchPass::Result second = pass.run(folder_);
        second.events.insert(second.events.begin(), first.events.begin(), first.events.end());
        second.queued += first.queued;
        return second;
    }
    std::vector<UploadQueueEntry> queued() const {
        std::vector<UploadQueueEntry> entries;
        TaskFile(root_.path() + "/FVTask.xml").load(&entries);
        return entries;
    }
    QStringList names(const QString& sub = {}) const {
        return QDir(folder_.path + sub).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root_;
    WatchFolder folder_;
    qint64 now_ = 100000;
};

TEST_F(WatchPassFixture, EachFileEndsQueuedOrSetAside) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files;
        WatchFolder::AfterQueued after;
        QStringList queuedNames;
        QStringList left;   // in the folder afterwards
        QStringList added;  // in added/
    } cases[] = {
        {"torrent moved",
         {{"a.torrent", torrentNamed("a")}},
         WatchFolder::AfterQueued::MoveToAdded,
         {"a.torrent"},
         {},
         {"a.torrent"}},
        {"nzb deleted", {{"b.nzb", "<nzb/>"}}, WatchFolder::AfterQueued::Delete, {"b.nzb"}, {}, {}},
        {"damaged renamed aside",
         {{"c.torrent", torrentNamed("c").substr(0, 40)}, {"d.nzb", "<html/>"}},
         WatchFolder::AfterQueued::MoveToAdded,
         {},
         {"c.torrent.invalid", "d.nzb.invalid"},
         {}},
        {"same torrent twice",
         {{"e1.torrent", torrentNamed("e")}, {"e2.torrent", torrentNamed("e")}},
         WatchFolder::AfterQueued::MoveToAdded,
         {"e1.torrent"},
         {"e2.torrent.duplicate"},
         {"e1.torrent"}},
        {"partial and other names left alone",
         {{"f.torrent.part", torrentNamed("f")},
          {".g.torrent", torrentNamed("g")},
          {"notes.txt", "x"}},
         WatchFolder::AfterQueued::MoveToAdded,
         {},
         {"f.torrent.part", "notes.txt"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder_.path).removeRecursively();
        QDir().mkpath(folder_.path);
        QFile::remove(root_.path() + "/FVTask.xml");
        for (const auto& [name, bytes] : c.files)
            put(name, bytes);
        folder_.after = c.after;
        WatchPass pass = makePass();
        settleAndRun(pass);
        QStringList queuedNames;
        for (const auto& e : queued()) {
            queuedNames << e.FileName;
            EXPECT_TRUE(QFile::exists(e.FullPath))
                << "the queued copy " << e.FullPath.toStdString();
            EXPECT_EQ(e.Checked, "All");
        }
        EXPECT_EQ(queuedNames, c.queuedNames);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(names("/added"), c.added);
    }
}

TEST_F(WatchPassFixture, FileStillWrittenOrRenamedInIsTakenOnceSettled) {
    put("a.torrent.part", torrentNamed("a").substr(0, 30));
    WatchPass pass = makePass();
    settleAndRun(pass);
    EXPECT_TRUE(queued().empty());
    // The browser finishes and renames it: taken, but not before it has been still a while.
    QFile::remove(in("a.torrent.part"));
    put("a.torrent", torrentNamed("a").substr(0, 30));
    EXPECT_EQ(pass.run(folder_).queued, 0);
    now_ += 500;
    put("a.torrent", torrentNamed("a"));  // still being written
    EXPECT_TRUE(pass.run(folder_).unsettled);
    now_ += 999;
    EXPECT_EQ(pass.run(folder_).queued, 0);
    now_ += 1;
    EXPECT_EQ(pass.run(folder_).queued, 1);
    EXPECT_EQ(names("/added"), QStringList{"a.torrent"});
}

TEST_F(WatchPassFixture, QueuedFileThatCouldNotLeaveIsNeverQueuedAgain) {
    put("a.torrent", torrentNamed("a"));
    // "added" cannot be made: the file is queued but stays.
    put("added", "in the way");
    WatchPass pass = makePass();
    auto r = settleAndRun(pass);
    ASSERT_EQ(queued().size(), 1u);
    ASSERT_EQ(names(), (QStringList{"a.torrent", "added"}));
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().kind, WatchEvent::Kind::LeaveFailed);

    // A new process (the old one was killed), with the entry already sent and gone from the
    // queue: the mark tells it was queued, so the file only leaves.
    TaskFile(root_.path() + "/FVTask.xml").save({});
    QFile::remove(in("added"));
    WatchPass next = makePass();
    r = settleAndRun(next);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(names(), QStringList{});
    EXPECT_EQ(names("/added"), QStringList{"a.torrent"});
}

TEST_F(WatchPassFixture, SweepKeepsCopiesTheQueueOrAFolderStillNeeds) {
    put("a.torrent", torrentNamed("a"));
    put("b.torrent", torrentNamed("b"));
    WatchPass pass = makePass();
    settleAndRun(pass);
    auto entries = queued();
    ASSERT_EQ(entries.size(), 2u);
    // a was sent and left the queue; b still waits.
    TaskFile(root_.path() + "/FVTask.xml").save({entries[1]});
    pass.sweepSpool(0);
    EXPECT_FALSE(QFile::exists(entries[0].FullPath));
    EXPECT_TRUE(QFile::exists(entries[1].FullPath));
}

TEST_F(WatchPassFixture, FolderMissingUnreadableOrLockedIsToldOnce) {
    WatchPass pass = makePass();
    put("a.torrent", torrentNamed("a"));
    const QString real = folder_.path;
    folder_.path = root_.path() + "/gone";
    auto r = pass.run(folder_);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].kind, WatchEvent::Kind::FolderMissing);
    EXPECT_TRUE(pass.run(folder_).events.empty());
    // A file where the folder should be.
    QFile(root_.path() + "/gone").open(QIODevice::WriteOnly);
    r = pass.run(folder_);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].kind, WatchEvent::Kind::FolderUnreadable);
    // Back as a folder, with a file in it.
    QFile::remove(root_.path() + "/gone");
    QDir().rename(real, folder_.path);
    r = settleAndRun(pass);
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events[0].kind, WatchEvent::Kind::FolderBack);
    EXPECT_EQ(r.queued, 1);

    // Another watcher looks at the folder: this one takes nothing and tries later.
    put("b.torrent", torrentNamed("b"));
    FolderLock other(folder_.path);
    ASSERT_TRUE(other.tryLock());
    WatchPass second = makePass();
    r = settleAndRun(second);
    EXPECT_TRUE(r.locked);
    EXPECT_EQ(r.queued, 0);
    other.unlock();
    EXPECT_EQ(settleAndRun(second).queued, 1);
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(WatchPassFixture, ChooseFolderTakesThePreselectionWithoutAWindow) {
    folder_.torrents = WatchFolder::Torrents::Choose;
    const std::string movie =
        test::multiFileTorrent({{1000, {"movie.mkv"}, {}}, {10, {"info.nfo"}, {}}});
    put("m.torrent", movie);
    WatchPass pass = makePass();
    settleAndRun(pass);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].Checked, "0");
}

}  // namespace
}  // namespace fv
