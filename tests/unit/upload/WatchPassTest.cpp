#include "upload/WatchPass.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <filesystem>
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
    // QTemporaryDir cannot name a file whose name is no UTF-8 to remove it.
    void TearDown() override {
        std::filesystem::remove_all(QFile::encodeName(root_.path()).toStdString());
    }
    QString in(const QString& name) const { return folder_.path + '/' + name; }
    QString locks() const { return root_.path() + "/locks/"; }
    void put(const QString& name, const std::string& bytes) {
        QFile f(in(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qsizetype(bytes.size()));
    }
    WatchPass makePass(std::function<FetchedLink(const QString&)> fetchLink = {}) {
        return WatchPass({root_.path() + "/FVTask.xml", root_.path() + "/spool",
                          /*quietMs=*/1000, [this] { return now_; }, std::move(fetchLink),
                          /*interactiveChoice=*/false, locks()});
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
    // Every entry, hidden or not, by the bytes of its name.
    std::vector<QByteArray> rawNames(const QString& sub = {}) const {
        std::vector<QByteArray> found;
        DIR* dir = ::opendir(QFile::encodeName(folder_.path + sub).constData());
        if (!dir)
            return found;
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                found.emplace_back(entry->d_name);
        ::closedir(dir);
        std::sort(found.begin(), found.end());
        return found;
    }
    // By the bytes of its names: QDir leaves behind what it cannot name.
    void clearFolder() {
        std::filesystem::remove_all(QFile::encodeName(folder_.path).toStdString());
        QDir().mkpath(folder_.path);
        QFile::remove(root_.path() + "/FVTask.xml");
    }
    // QFile would take the name for text, and one that is no UTF-8 lost its bytes.
    void putRaw(const QByteArray& name, const std::string& bytes) {
        const QByteArray path = QFile::encodeName(folder_.path) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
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
    FolderLock other(folder_.path, locks());
    ASSERT_TRUE(other.tryLock());
    WatchPass second = makePass();
    r = settleAndRun(second);
    EXPECT_TRUE(r.locked);
    EXPECT_EQ(r.queued, 0);
    other.unlock();
    EXPECT_EQ(settleAndRun(second).queued, 1);
    EXPECT_EQ(queued().size(), 2u);
}

// Watching alone writes nothing into a folder (a watch of "/" made a lock file there); the lock
// that keeps a second watcher out is in the data folder, the same for every spelling of it.
TEST_F(WatchPassFixture, WatchingWritesNothingIntoTheFolderAndItsLockServesEverySpelling) {
    put("notes.txt", "x");
    WatchPass pass = makePass();
    settleAndRun(pass);
    EXPECT_EQ(rawNames(), std::vector<QByteArray>{"notes.txt"});

    const QString spelling = root_.path() + "/also-in";
    ASSERT_TRUE(QFile::link(folder_.path, spelling));
    FolderLock other(spelling + "/", locks());
    ASSERT_TRUE(other.tryLock());
    put("a.torrent", torrentNamed("a"));
    const WatchPass::Result r = settleAndRun(pass);
    EXPECT_TRUE(r.locked);
    EXPECT_EQ(r.queued, 0);
    other.unlock();
    EXPECT_EQ(settleAndRun(pass).queued, 1);
}

// A name holding anything but '/' and NUL is a file's name: it is read, queued and moved by its
// bytes, and told escaped; a name too long for ".invalid" is shortened for it.
TEST_F(WatchPassFixture, FilesOfAnyNameAreTakenOrSetAsideAndToldReadably) {
    const QByteArray longStem(247, 'x');
    const QByteArray longOdd(247, '\xff');
    const struct {
        const char* what;
        QByteArray name;
        bool good;
        std::vector<QByteArray> left;   // in the folder afterwards, besides added/
        std::vector<QByteArray> added;  // in added/
        QString told;                   // the event's text holds it
    } cases[] = {
        {"no UTF-8",
         "\xff\xfe.torrent",
         true,
         {},
         {"\xff\xfe.torrent"},
         "\\xff\\xfe.torrent: queued; moved to "},
        {"no UTF-8, damaged",
         "caf\xe9.nzb",
         false,
         {"caf\xe9.nzb.invalid"},
         {},
         "caf\\xe9.nzb: not queued, the file is no NZB document; renamed to "
         "%1/caf\\xe9.nzb.invalid"},
        {"escape sequence",
         "a\x1b[2Jb.torrent",
         false,
         {"a\x1b[2Jb.torrent.invalid"},
         {},
         "a\\x1b[2Jb.torrent: not queued"},
        {"newline",
         "two\nlines.torrent",
         true,
         {},
         {"two\nlines.torrent"},
         "two\\nlines.torrent: queued"},
        {"255 bytes",
         longStem + ".torrent",
         false,
         {QByteArray(239, 'x') + ".torrent.invalid"},
         {},
         "renamed to %1/" + QString(239, u'x') + ".torrent.invalid"},
        {"255 bytes, no UTF-8, damaged",
         longOdd + ".torrent",
         false,
         {QByteArray(239, '\xff') + ".torrent.invalid"},
         {},
         QString("\\xff").repeated(239) + ".torrent.invalid"},
        {"255 bytes, no UTF-8",
         longOdd + ".torrent",
         true,
         {},
         {longOdd + ".torrent"},
         ".torrent: queued"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        putRaw(c.name, c.good ? torrentNamed("a") : std::string("<html/>"));
        WatchPass pass = makePass();
        const WatchPass::Result r = settleAndRun(pass);
        std::vector<QByteArray> left = rawNames();
        std::erase(left, QByteArray("added"));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(rawNames("/added"), c.added);
        EXPECT_EQ(queued().size(), c.good ? 1u : 0u);
        for (const auto& e : queued())
            EXPECT_TRUE(QFile::exists(e.FullPath)) << e.FullPath.toStdString();
        ASSERT_EQ(r.events.size(), 1u);
        const QString text = watchEventText(r.events[0]);
        EXPECT_TRUE(text.contains(QString(c.told).replace("%1", folder_.path)))
            << text.toStdString();
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar ch) {
            return ch.category() == QChar::Other_Control;
        })) << "no control character on a terminal";
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
        now_ += 5000;
        EXPECT_TRUE(pass.run(folder_).events.empty()) << "told once";
    }
}

// Whatever stands under a taken name and is no file is neither read nor moved, and told once
// with what it is; the files beside it are taken. A link to /dev/zero was read until the
// memory ran out, a pipe's open waited for a writer, a folder was passed over without a word.
TEST_F(WatchPassFixture, WhatIsNoFileIsLeftInPlaceAndToldOnce) {
    const QByteArray entry = QFile::encodeName(in("x.torrent"));
    const QByteArray other = QFile::encodeName(root_.path() + "/elsewhere");
    int socket = -1;
    const struct {
        const char* what;
        std::function<void()> make;
        const char* told;
    } cases[] = {
        {"link to /dev/zero", [&] { ::symlink("/dev/zero", entry.constData()); },
         "(a link to a device)"},
        {"link to /dev/urandom", [&] { ::symlink("/dev/urandom", entry.constData()); },
         "(a link to a device)"},
        {"pipe", [&] { ::mkfifo(entry.constData(), 0600); }, "(a pipe)"},
        {"socket",
         [&] {
             socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, entry.constData(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                       0);
         },
         "(a socket)"},
        {"link to itself", [&] { ::symlink(entry.constData(), entry.constData()); }, "loop"},
        {"link to nothing", [&] { ::symlink(other.constData(), entry.constData()); },
         "(a link to nothing)"},
        {"folder", [&] { ::mkdir(entry.constData(), 0700); }, "(a folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        put("a.torrent", torrentNamed("a"));
        c.make();
        WatchPass pass = makePass();
        const WatchPass::Result r = settleAndRun(pass);
        EXPECT_EQ(rawNames(), (std::vector<QByteArray>{"added", "x.torrent"}));
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].FileName, "a.torrent");
        const auto told = std::count_if(r.events.begin(), r.events.end(),
                                        [](const auto& e) { return e.fileName == "x.torrent"; });
        EXPECT_EQ(told, 1);
        for (const WatchEvent& e : r.events) {
            if (e.fileName != "x.torrent")
                continue;
            EXPECT_EQ(e.kind, WatchEvent::Kind::SetAside);
            EXPECT_EQ(e.problem, WatchProblem::NotAFile);
            const QString text = watchEventText(e);
            EXPECT_TRUE(text.contains(c.told)) << text.toStdString();
            EXPECT_TRUE(text.endsWith("it stays in the folder")) << text.toStdString();
        }
        now_ += 5000;
        EXPECT_TRUE(pass.run(folder_).events.empty()) << "told once";
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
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
                    /*interactiveChoice=*/true, locks()});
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
