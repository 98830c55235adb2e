#include "upload/WatchPass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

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

// What a magnet resolves to: the torrent of that name, as NAME.torrent.
FetchedLink resolvedAs(const std::string& name) {
    FetchedLink fetched;
    fetched.bytes = QByteArray::fromStdString(torrentNamed(name));
    fetched.fileName = QString::fromStdString(name) + ".torrent";
    return fetched;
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
    WatchPass makePass(std::function<FetchedLink(const QString&)> fetchLink = {}) {
        return WatchPass({root_.path() + "/FVTask.xml", root_.path() + "/spool",
                          /*quietMs=*/1000, [this] { return now_; }, std::move(fetchLink)});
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
        {"names in capitals",
         {{"U.TORRENT", torrentNamed("u")}, {"V.Nzb", "<nzb/>"}},
         WatchFolder::AfterQueued::MoveToAdded,
         {"U.TORRENT", "V.Nzb"},
         {},
         {"U.TORRENT", "V.Nzb"}},
        {"damaged renamed aside",
         {{"c.torrent", torrentNamed("c").substr(0, 40)}, {"d.nzb", "<html/>"}},
         WatchFolder::AfterQueued::MoveToAdded,
         {},
         {"c.torrent.invalid", "d.nzb.invalid"},
         {}},
        {"a path leaving its folder renamed aside",
         {{"h.torrent", test::multiFileTorrent({{1, {"..", "h.mkv"}, {}}})}},
         WatchFolder::AfterQueued::MoveToAdded,
         {},
         {"h.torrent.invalid"},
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

// A .magnet file is queued as the torrent its link resolves to, under the torrent's name; what
// cannot be resolved is set aside with the reason, and a watcher that is ending leaves it.
TEST_F(WatchPassFixture, MagnetFileIsQueuedAsItsResolvedTorrent) {
    const std::string link = "magnet:?xt=urn:btih:" + std::string(40, 'c') + "&dn=Sintel\n";
    const FetchedLink sintel = resolvedAs("Sintel");
    const struct {
        const char* what;
        std::string content;
        std::optional<FetchedLink> fetched;  // none: the pass has no way to resolve links
        QStringList queuedNames;
        QStringList left;
        QStringList added;
        int fetches;
    } cases[] = {
        {"resolved",
         link,
         sintel,
         {"a.torrent", "Sintel.torrent"},
         {},
         {"a.torrent", "s.magnet"},
         1},
        {"no peers",
         link,
         FetchedLink{{}, {}, "Sintel: no peer answered"},
         {"a.torrent"},
         {"s.magnet.invalid"},
         {"a.torrent"},
         1},
        {"resolves to a queued torrent",
         link,
         resolvedAs("a"),
         {"a.torrent"},
         {"s.magnet.duplicate"},
         {"a.torrent"},
         1},
        {"watcher ending",
         link,
         FetchedLink{{}, {}, {}, true},
         {"a.torrent"},
         {"s.magnet"},
         {"a.torrent"},
         1},
        {"no link inside",
         "see https://example.invalid/\n",
         sintel,
         {"a.torrent"},
         {"s.magnet.invalid"},
         {"a.torrent"},
         0},
        {"links not resolved here",
         link,
         std::nullopt,
         {"a.torrent"},
         {"s.magnet"},
         {"a.torrent"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder_.path).removeRecursively();
        QDir().mkpath(folder_.path);
        QFile::remove(root_.path() + "/FVTask.xml");
        put("a.torrent", torrentNamed("a"));
        put("s.magnet", c.content);
        int fetches = 0;
        QString asked;
        std::function<FetchedLink(const QString&)> fetch;
        if (c.fetched)
            fetch = [&](const QString& l) {
                ++fetches;
                asked = l;
                return *c.fetched;
            };
        WatchPass pass = makePass(fetch);
        const WatchPass::Result r = settleAndRun(pass);
        QStringList queuedNames;
        for (const auto& e : queued())
            queuedNames << e.FileName;
        EXPECT_EQ(queuedNames, c.queuedNames);
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(names("/added"), c.added);
        EXPECT_EQ(fetches, c.fetches);
        if (fetches > 0) {
            EXPECT_EQ(asked.toStdString(), link.substr(0, link.size() - 1)) << "the first line";
        }
        if (c.fetched && !c.fetched->problem.isEmpty()) {
            const auto aside = std::find_if(r.events.begin(), r.events.end(), [](const auto& e) {
                return e.kind == WatchEvent::Kind::SetAside;
            });
            ASSERT_NE(aside, r.events.end());
            EXPECT_TRUE(watchEventText(*aside).contains(
                "its magnet link could not be resolved (Sintel: no peer answered)"))
                << watchEventText(*aside).toStdString();
        }
        // A later look asks no more: the file was taken, set aside or is told about once.
        now_ += 5000;
        pass.run(folder_);
        EXPECT_EQ(fetches, c.fetches + (c.fetched && c.fetched->stopped ? 1 : 0));
    }
}

// In a folder of "choose", the window opens the file choice for a resolved magnet's torrent; the
// link is fetched once however often the folder is looked at, and a choice left without OK
// is not offered again.
TEST_F(WatchPassFixture, MagnetOfAChooseFolderIsFetchedOnceForTheChoice) {
    folder_.torrents = WatchFolder::Torrents::Choose;
    put("s.magnet", "magnet:?xt=urn:btih:" + std::string(40, 'd'));
    int fetches = 0;
    WatchPass pass({root_.path() + "/FVTask.xml", root_.path() + "/spool", 1000,
                    [this] { return now_; },
                    [&](const QString&) {
                        ++fetches;
                        return resolvedAs("Sintel");
                    },
                    /*interactiveChoice=*/true});
    std::vector<WatchEvent> events = settleAndRun(pass).events;
    for (int look = 0; look < 3; ++look) {
        now_ += 5000;
        const auto more = pass.run(folder_).events;
        events.insert(events.end(), more.begin(), more.end());
    }
    EXPECT_EQ(fetches, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, WatchEvent::Kind::ChoiceNeeded);
    EXPECT_TRUE(events[0].spoolPath.endsWith("/Sintel.torrent"))
        << events[0].spoolPath.toStdString();
    EXPECT_TRUE(QFile::exists(events[0].spoolPath)) << "the choice opens on the copy";
    EXPECT_TRUE(queued().empty()) << "queued only by the choice's OK";

    pass.declineChoice(events[0].spoolPath);
    now_ += 5000;
    EXPECT_TRUE(pass.run(folder_).events.empty());
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(names(), QStringList{"s.magnet"}) << "a declined file stays where it is";
}

}  // namespace
}  // namespace fv
