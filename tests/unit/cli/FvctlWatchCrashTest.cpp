// Watchers killed at any moment lose no file and queue none twice: rounds in which files land
// in the watched folder (some under a browser's partial name first) while one "fvctl watch"
// runs and is SIGKILLed after a random time, at least 300 kills. After every round each file
// that landed is still in the folder, or queued, or on the router; at the end one clean watcher
// sends the rest and every file is on the router exactly once.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "FvctlFixture.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

constexpr int kKills = 300;
constexpr int kLatestKillMs = 400;

class FvctlWatchCrash : public FvctlFixture {
  protected:
    void SetUp() override {
        FvctlFixture::SetUp();
        ASSERT_TRUE(root_.isValid());
        folder_ = root_.path() + "/in";
        QDir().mkpath(folder_);
        environment.emplace_back("FV_WATCH_QUIET_MS", "40");
        environment.emplace_back("FV_WATCH_RESCAN_MS", "500");
        environment.emplace_back("FV_WATCH_TICK_MS", "20");
        const FvctlResult r = run({"settings", "set", "watch.add=" + folder_, "watch.enabled=1"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    void drop(const std::string& stem, bool browserStyle) const {
        const std::string bytes = torrentBytes(stem, {stem + ".bin"});
        const QString name = folder_ + '/' + QString::fromStdString(stem) + ".torrent";
        QFile f(browserStyle ? name + ".part" : name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qsizetype(bytes.size()));
        f.close();
        if (browserStyle) {
            ASSERT_TRUE(QFile::rename(name + ".part", name));
        }
    }
    std::set<QString> names(const QString& sub) const {
        const QStringList l = QDir(folder_ + sub).entryList(QDir::Files | QDir::NoDotAndDotDot);
        return {l.begin(), l.end()};
    }

    QTemporaryDir root_;
    QString folder_;
};

TEST_F(FvctlWatchCrash, KilledWatchersLoseNothingAndQueueNothingTwice) {
    const unsigned seed = std::getenv("FV_CRASH_SEED") ? std::atoi(std::getenv("FV_CRASH_SEED"))
                                                       : std::random_device{}();
    SCOPED_TRACE("FV_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(0, kLatestKillMs);
    std::uniform_int_distribution<int> newFiles(0, 2);

    std::vector<std::string> dropped;
    int kills = 0, rounds = 0;
    QElapsedTimer clock;
    clock.start();
    while (kills < kKills) {
        ++rounds;
        auto watcher = start({"watch"});
        QElapsedTimer round;
        round.start();
        const int killAt = killAfter(random);
        // Files land while it starts and works.
        for (int n = newFiles(random); n > 0; --n) {
            dropped.push_back("k" + std::to_string(dropped.size()));
            drop(dropped.back(), dropped.size() % 3 != 0);
        }
        while (watcher->state() != QProcess::NotRunning && round.elapsed() < killAt)
            QThread::msleep(1);
        if (watcher->state() != QProcess::NotRunning) {
            watcher->kill();  // SIGKILL
            ++kills;
        }
        watcher->waitForFinished(5000);

        std::vector<UploadQueueEntry> entries;
        ASSERT_NE(TaskFile(dataFile("FVTask.xml")).load(&entries), TaskFile::LoadResult::Damaged)
            << "round " << rounds;
        std::map<QString, int> inQueue;
        for (const UploadQueueEntry& e : entries)
            ++inQueue[e.FileName];
        const std::set<QString> left = names({});
        const std::set<QString> added = names("/added");
        for (const std::string& stem : dropped) {
            const QString file = QString::fromStdString(stem) + ".torrent";
            ASSERT_LE(inQueue[file], 1) << file.toStdString() << " queued twice, round " << rounds;
            const bool queuedOrSent = inQueue[file] == 1 || onRouter(stem) > 0;
            ASSERT_TRUE(left.contains(file) || (added.contains(file) && queuedOrSent))
                << file.toStdString() << " was lost in round " << rounds;
            ASSERT_LE(onRouter(stem), 1) << stem;
        }
        for (const QString& name : left)
            ASSERT_FALSE(name.endsWith(".invalid") || name.endsWith(".duplicate"))
                << name.toStdString() << " set aside in round " << rounds;
    }
    std::cout << "[ crash    ] " << kills << " kills in " << rounds << " rounds, " << dropped.size()
              << " files dropped, " << clock.elapsed() << " ms\n";

    // One watcher left alone sends the rest.
    auto last = start({"watch"});
    QElapsedTimer settle;
    settle.start();
    const auto allOnRouter = [&] {
        return std::all_of(dropped.begin(), dropped.end(),
                           [&](const std::string& s) { return onRouter(s) == 1; });
    };
    while (!allOnRouter() && settle.elapsed() < 60000)
        QThread::msleep(100);
    last->terminate();
    last->waitForFinished(10000);
    int onBoard = 0;
    for (const std::string& stem : dropped) {
        EXPECT_EQ(onRouter(stem), 1) << stem;
        onBoard += onRouter(stem);
    }
    EXPECT_TRUE(names({}).empty());
    EXPECT_EQ(names("/added").size(), dropped.size());
    // A watcher killed between the router's answer and its own note of it sends that file once
    // more (the router answers that it has it); nothing else is sent twice.
    const int repeated = uploadPosts() - onBoard;
    std::cout << "[ crash    ] repeated uploads answered \"exists\": " << repeated << "\n";
    EXPECT_LE(repeated, kills);
}

}  // namespace
}  // namespace fv::test
