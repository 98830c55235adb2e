// "fvctl watch" and the watch keys of "fvctl settings" as a user runs them, against the
// simulated router on loopback: the settings file they write, 200 files dropped at once into a
// folder two watchers look at, and (in the crash label) watchers SIGKILLed at random moments
// while files arrive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include "FvctlFixture.h"
#include "LoopbackSeed.h"
#include "settings/WatchSettings.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

// Fixture for every watch test: each test gets a fresh "in" folder under its own temporary
// directory, and the FV_WATCH_* values are set before any test runs fvctl. Tests that need more
// variables add them before their own run or start calls.
class FvctlWatch : public FvctlFixture {
  protected:
    // The base SetUp runs first so its state exists before anything here uses it. A failed ASSERT
    // stops only SetUp, and gtest then skips the test body.
    void SetUp() override {
        FvctlFixture::SetUp();
        ASSERT_TRUE(folderRoot_.isValid());
        folder = folderRoot_.path() + "/in";
        QDir().mkpath(folder);
        // These entries go into environment before any run or start in the test body, so every
        // fvctl the test launches gets the same short values: 300, 2000 and 100.
        environment.emplace_back("FV_WATCH_QUIET_MS", "300");
        environment.emplace_back("FV_WATCH_RESCAN_MS", "2000");
        environment.emplace_back("FV_WATCH_TICK_MS", "100");
    }
    // Loads FVWatch.json from the data folder into a default WatchSettings. The result of load is
    // not checked, so a test compares whatever s holds afterwards, including when the file is
    // absent.
    WatchSettings stored() const {
        WatchSettings s;
        WatchSettingsFile(dataFile("FVWatch.json")).load(&s);
        return s;
    }
    // A browser's way: written under a partial name, renamed when complete.
    void drop(const std::string& stem, bool browserStyle = true) const {
        // The torrent names a single file, stem + ".bin", so each stem gives a torrent of its own.
        const std::string bytes = torrentBytes(stem, {stem + ".bin"});
        const QString name = folder + '/' + QString::fromStdString(stem) + ".torrent";
        // With browserStyle the bytes go to "<stem>.torrent.part" and reach the final name only
        // through one rename. Otherwise they are written under the final name directly, and a
        // watcher may see the file before it is complete.
        QFile f(browserStyle ? name + ".part" : name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qsizetype(bytes.size()));
        f.close();
        if (browserStyle) {
            // Asserting inside a void helper returns from the helper only; the calling test goes
            // on unless it checks HasFatalFailure.
            ASSERT_TRUE(QFile::rename(name + ".part", name));
        }
    }
    // Lists only the files directly in folder + sub, sorted by name, so the "added" subfolder
    // itself never appears and comparisons with QStringList literals do not depend on directory
    // order.
    QStringList namesIn(const QString& sub = {}) const {
        return QDir(folder + sub).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Adds the folder and turns watching on in one "settings set". A watcher reads these settings,
    // so this must run before it is started.
    void watchFolder() {
        const FvctlResult r = run({"settings", "set", "watch.add=" + folder, "watch.enabled=1"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }

    QString folder;

  private:
    // Deleted with the fixture, which removes the folder and everything the test left in it.
    QTemporaryDir folderRoot_;
};

// The cases run in order on one settings file, and each expects the state the one before left. A
// failing case (exit 1 or 2) must leave folders and enabled exactly as they were: the "bad word"
// case keeps the folder and options that the "options for the added folder" case stored.
// "/srv/in/" is stored without its trailing slash.
TEST_F(FvctlWatch, SettingsKeysChangeTheWatchFileOrNothing) {
    const QString downloads = writeFile("dl-marker", "x");
    // The folder of the marker plus "/Downloads": for a marker at /t/dl-marker this gives
    // /t/Downloads.
    const QString downloadsDir = downloads.left(downloads.lastIndexOf('/')) + "/Downloads";
    // Names that folder as XDG_DOWNLOAD_DIR. The "one click" case expects exactly this folder to
    // be the one watched.
    writeFile("user-dirs.dirs", ("XDG_DOWNLOAD_DIR=\"" + downloadsDir + "\"\n").toStdString());
    const struct {
        const char* what;
        QStringList args;
        int exitCode;
        bool enabled;
        std::vector<WatchFolder> folders;  // afterwards; the file is unchanged on failure
    } cases[] = {
        {"add", {"watch.add=/srv/in"}, 0, false, {{"/srv/in"}}},
        {"options for the added folder",
         {"watch.add=/srv/in/", "watch.torrents=choose", "watch.after=delete", "watch.enabled=1"},
         0,
         true,
         {{"/srv/in", WatchFolder::Torrents::Choose, WatchFolder::AfterQueued::Delete}}},
        {"option without a folder",
         {"watch.after=move"},
         2,
         true,
         {{"/srv/in", WatchFolder::Torrents::Choose, WatchFolder::AfterQueued::Delete}}},
        {"bad word",
         {"watch.folder=/srv/in", "watch.after=sideways"},
         2,
         true,
         {{"/srv/in", WatchFolder::Torrents::Choose, WatchFolder::AfterQueued::Delete}}},
        {"unknown key",
         {"watch.colour=red"},
         1,
         true,
         {{"/srv/in", WatchFolder::Torrents::Choose, WatchFolder::AfterQueued::Delete}}},
        {"remove what is not watched",
         {"watch.remove=/srv/other"},
         2,
         true,
         {{"/srv/in", WatchFolder::Torrents::Choose, WatchFolder::AfterQueued::Delete}}},
        {"one click", {"watch.remove=/srv/in", "watch.downloads=1"}, 0, true, {{downloadsDir}}},
        {"off", {"watch.enabled=0"}, 0, false, {{downloadsDir}}},
    };
    // The exit code and the stored settings are checked after every case, so a case that changes
    // the file when it should not fails at that case.
    for (const auto& c : cases) {
        const FvctlResult r = run(QStringList{"settings", "set"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.err.toStdString();
        const WatchSettings s = stored();
        EXPECT_EQ(s.enabled, c.enabled) << c.what;
        EXPECT_EQ(s.folders, c.folders) << c.what;
    }
    // Neither group nor others may read the written file.
    EXPECT_EQ(QFile(dataFile("FVWatch.json")).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              0);
    const FvctlResult shown = run({"settings"});
    EXPECT_TRUE(shown.out.contains("[watch]")) << shown.out.toStdString();
    // The Downloads folder was added with no options, so the listing shows the values torrents=all
    // and after=move for it.
    EXPECT_TRUE(shown.out.contains(downloadsDir + " (torrents=all, after=move)"))
        << shown.out.toStdString();
}

// Two watchers share one folder. Every file must reach the router exactly once, with exactly
// kFiles upload posts, so neither watcher posts a file the other already took.
TEST_F(FvctlWatch, TwoHundredFilesReachTheRouterOnceWithTwoWatchers) {
    constexpr int kFiles = 200;
    watchFolder();
    auto first = start({"watch"});
    auto second = start({"watch"});
    // Even i is dropped through a .part rename and odd i is written in place, so both ways of
    // arriving are mixed.
    for (int i = 0; i < kFiles; ++i)
        drop("f" + std::to_string(i), i % 2 == 0);
    QElapsedTimer clock;
    clock.start();
    // Polls every 200 ms for up to 150 s. A timeout is not a failure here; the checks below then
    // name each missing file.
    while (int(sim->board().tasks().size()) < kFiles && clock.elapsed() < 150000)
        QThread::msleep(200);
    std::cout << "[ watch    ] " << kFiles << " files on the router after " << clock.elapsed()
              << " ms\n";
    for (auto* p : {first.get(), second.get()}) {
        // On Unix this sends SIGTERM. NormalExit requires each watcher to end by exiting, not by
        // dying from the signal.
        p->terminate();
        EXPECT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(onRouter("f" + std::to_string(i)), 1) << i;
    EXPECT_EQ(uploadPosts(), kFiles);
    // The folder must end empty and all 200 files must sit in "added", whichever watcher moved
    // them.
    EXPECT_EQ(namesIn(), QStringList{});
    EXPECT_EQ(namesIn("/added").size(), kFiles);
    for (const UploadQueueEntry& e : queueEntries())
        EXPECT_FALSE(e.isWaiting()) << e.FileName.toStdString();
}

// First run: the good torrent is queued and the non-torrent is renamed with ".invalid". Second
// run, while the router refuses: two names carry one torrent. The expected list shows that
// again-copy.torrent was taken and again.torrent set aside; '-' sorts before '.', so
// again-copy.torrent comes first by name.
TEST_F(FvctlWatch, DamagedAndRepeatedFilesAreSetAsideWithTheReason) {
    watchFolder();
    drop("good");
    QFile bad(folder + "/bad.torrent");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // An HTML page saved as .torrent, the kind of file a failed download leaves behind.
    bad.write("<html>not found</html>");
    bad.close();
    const FvctlResult r = run({"watch", "--once"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("bad.torrent: not queued, the file is no torrent; renamed to " +
                               folder + "/bad.torrent.invalid"))
        << r.err.toStdString();
    EXPECT_EQ(onRouter("good"), 1);
    // The same torrent again, under another name, while the first still waits (router away).
    refuse(true);
    drop("again");
    // Byte-identical to again.torrent, so it is the same torrent under another name.
    QFile::copy(folder + "/again.torrent", folder + "/again-copy.torrent");
    const FvctlResult twice = run({"watch", "--once"});
    EXPECT_TRUE(twice.err.contains("the same torrent is queued already"))
        << twice.err.toStdString();
    EXPECT_EQ(namesIn(), (QStringList{"again.torrent.duplicate", "bad.torrent.invalid"}));
    refuse(false);
}

// A file the router refuses holds no headless watcher up: it leaves the queue, said with its
// reason, a copy of it waits where it was dropped, and the files behind it go on.
TEST_F(FvctlWatch, ARefusedFileIsSetAsideAndTheRestGoOn) {
    watchFolder();
    QFile refused(folder + "/a-nameless.torrent");  // the router refuses a torrent without a name
    ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
    // A bencoded dictionary whose info holds a length but no name key.
    refused.write("d4:infod6:lengthi10eee");
    refused.close();
    drop("b-good");
    const FvctlResult r = run({"watch", "--once"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.err.contains("a-nameless.torrent: set aside, the files behind it go on; kept as " +
                       folder + "/a-nameless.torrent.refused"))
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(onRouter("b-good"), 1);
    for (const UploadQueueEntry& e : queueEntries())
        EXPECT_FALSE(e.isWaiting()) << e.FileName.toStdString();
    EXPECT_EQ(namesIn(), QStringList{"a-nameless.torrent.refused"});
    // Both files end in "added" while the ".refused" copy stays in the folder.
    EXPECT_EQ(namesIn("/added"), (QStringList{"a-nameless.torrent", "b-good.torrent"}));
}

// A name that is no UTF-8 or holds an escape sequence is set aside like any other and shown
// escaped; a link to /dev/zero is neither read (it was, until the memory ran out) nor moved,
// and said once per run.
TEST_F(FvctlWatch, OddNamesAreShownEscapedAndALinkToADeviceIsLeftAlone) {
    watchFolder();
    drop("good");
    // The native bytes of the folder path, so file names can be built from raw bytes that need not
    // be valid UTF-8.
    const QByteArray native = QFile::encodeName(folder) + '/';
    const QByteArray odd = native + "\x1b[2Jbad\xff.torrent";
    // QTemporaryDir cannot name them to remove them.
    const auto removeOdd = qScopeGuard([&] {
        ::unlink(odd.constData());
        ::unlink((odd + ".invalid").constData());
    });
    // O_EXCL makes the open fail rather than reuse an existing file of that name.
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "<html/>", 7), 7);
    ::close(fd);
    // The watcher must not open this link: reading it never reaches an end.
    ASSERT_EQ(::symlink("/dev/zero", (native + "zero.torrent").constData()), 0);

    // Two runs check that the link is reported once in each run. The odd file is reported only in
    // the first run, because it no longer ends in ".torrent" after its rename. The loop variable
    // hides the member run, hence this->run.
    for (int run = 0; run < 2; ++run) {
        const FvctlResult r = this->run({"watch", "--once"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString zero =
            "zero.torrent: not queued, it is no regular file (a link to a device); it stays in the "
            "folder";
        EXPECT_EQ(r.err.count(zero), 1) << r.err.toStdString();
        if (run == 0) {
            EXPECT_TRUE(r.err.contains(
                "\\x1b[2Jbad\\xff.torrent: not queued, the file is no torrent; renamed to " +
                folder + "/\\x1b[2Jbad\\xff.torrent.invalid"))
                << r.err.toStdString();
        }
        // Neither stream may carry a raw ESC character or U+FFFD, so the 0xff byte must be shown
        // as "\xff" rather than replaced.
        for (const QString& text : {r.out, r.err}) {
            EXPECT_FALSE(text.contains(QChar(0x1b))) << "no escape sequence reaches the terminal";
            EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
        }
    }
    EXPECT_EQ(onRouter("good"), 1);
    // lstat does not follow links. The ".invalid" file is found by its raw bytes, and zero.torrent
    // must still be the link itself, neither moved nor replaced.
    struct stat seen {};
    EXPECT_EQ(::lstat((odd + ".invalid").constData(), &seen), 0) << "renamed by its bytes";
    EXPECT_EQ(::lstat((native + "zero.torrent").constData(), &seen), 0);
    EXPECT_TRUE(S_ISLNK(seen.st_mode));
}

// A .magnet file (a browser's or an indexer's) is resolved from a seed on loopback and its
// torrent sent; a link no peer answers is set aside with the reason, never tried in a loop.
TEST_F(FvctlWatch, MagnetFilesAreResolvedAndTheirTorrentSent) {
    // Added before run, so the watcher gets it together with the fixture's values.
    environment.emplace_back("FV_MAGNET_LISTEN", "127.0.0.1");
    QFile settings(dataFile("FVLinks.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // DHT off and a 5 s time-out, so a link can be resolved only from the peers it names.
    settings.write(R"({"settings":{"useDht":false,"timeoutSeconds":5}})");
    settings.close();
    QTemporaryDir seedFolder;
    LoopbackSeed seed(seedFolder.path(), {LoopbackSeed::Kind::V1, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    // f is closed when the lambda returns, so each file is complete before the watcher runs.
    const auto write = [&](const QString& name, const QString& text) {
        QFile f(folder + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8() + "\n");
    };
    write("sintel.magnet", seed.magnet());
    write("nobody.magnet",
          "magnet:?xt=urn:btih:" + QString(40, u'7') + "&dn=Nobody&x.pe=127.0.0.1:9");
    // Called after both files exist, so the single --once pass sees both of them.
    watchFolder();

    const FvctlResult r = run({"watch", "--once"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto tasks = sim->board().tasks();
    ASSERT_EQ(tasks.size(), 1u) << r.out.toStdString() << r.err.toStdString();
    // The router's hash is lowercased before comparing, so only the hex digits must match.
    EXPECT_EQ(QString::fromStdString(tasks[0].infoHash).toLower(), seed.infoHashHex());
    EXPECT_EQ(tasks[0].name, "Sintel");
    EXPECT_TRUE(
        r.out.contains("sintel.magnet: queued; moved to " + folder + "/added/sintel.magnet"))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.err.contains("nobody.magnet: not queued, its magnet link could not be resolved ("))
        << r.err.toStdString();
    EXPECT_EQ(namesIn(), QStringList{"nobody.magnet.invalid"});
    // The torrent fetched for the link must not remain in the links folder afterwards.
    EXPECT_TRUE(QDir(dataFile("links")).entryList(QDir::Files).isEmpty())
        << "the resolved file is not left in the data folder";
}

// A .magnet nobody seeds takes the whole link time-out; the folder's other files do not wait
// for it, and the watcher says what it is waiting for.
TEST_F(FvctlWatch, ADeadLinkHoldsUpNoOtherFile) {
    environment.emplace_back("FV_MAGNET_LISTEN", "127.0.0.1");
    QFile settings(dataFile("FVLinks.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // A 6 s time-out: the dead link cannot be given up before about 6000 ms.
    settings.write(R"({"settings":{"useDht":false,"timeoutSeconds":6}})");
    settings.close();
    QFile dead(folder + "/a-nobody.magnet");
    ASSERT_TRUE(dead.open(QIODevice::WriteOnly));
    dead.write("magnet:?xt=urn:btih:" + QByteArray(40, '7') + "&dn=Nobody&x.pe=127.0.0.1:9\n");
    dead.close();
    drop("b-film");
    watchFolder();

    QElapsedTimer clock;
    clock.start();
    // Started, not run, so the test can watch the router while this watcher is still waiting on
    // the link.
    const auto watcher = start({"watch", "--once"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return onRouter("b-film") == 1; }, 15000));
    const qint64 torrentAfter = clock.elapsed();
    ASSERT_TRUE(watcher->waitForFinished(30000));
    const qint64 linkAfter = clock.elapsed();
    std::cout << "[ watch    ] the torrent reached the router after " << torrentAfter
              << " ms, the dead link was given up after " << linkAfter << " ms\n";
    // By name, a-nobody.magnet comes before b-film.torrent. If files were handled one after
    // another, the torrent would reach the router only after the 6 s time-out; under 4000 ms shows
    // it did not wait.
    EXPECT_LT(torrentAfter, 4000) << "the torrent waited for the link";
    EXPECT_GE(linkAfter, 5000) << "the link had its whole time-out";
    const QString err = QString::fromUtf8(watcher->readAllStandardError());
    EXPECT_TRUE(err.contains("a-nobody.magnet: resolving its magnet link")) << err.toStdString();
    EXPECT_TRUE(err.contains("a-nobody.magnet: not queued, its magnet link could not be resolved"))
        << err.toStdString();
    EXPECT_EQ(namesIn(), QStringList{"a-nobody.magnet.invalid"});
}

}  // namespace
}  // namespace fv::test
