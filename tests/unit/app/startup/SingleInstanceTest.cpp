/*
 * Exercises the single-instance mechanism. A first start locks a private folder and listens on a
 * local socket there. A second start finds the lock, connects and hands over one path, after which
 * the first runs its hand-off handler and then its restore handler. In-process tests keep the
 * first instance's events flowing on the main thread while the second start runs on a worker
 * thread. Other tests launch a helper program as separate processes to cover crashes and
 * simultaneous starts, and further tests cover how the default folder follows the session
 * environment and that malformed frames are dropped.
 */
#include "platform/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/HandOffRecord.h"
#include "platform/WaitPumping.h"

namespace fv {
namespace {

// Runs work on a plain thread (where a second start blocks on its socket) while this
// thread keeps handling events for the first instance.
template <class Work>
auto besideEventLoop(Work work) {
    using Result = decltype(work());
    // Result must be default-constructible. It is written on the worker and read only after join,
    // so the join orders the write before the read.
    Result result{};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = work();
        done = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    // Events run in 10 ms slices for at most 20 seconds; join still waits for the worker
    // afterwards.
    while (!done && elapsed.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    return result;
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    QString folder() const { return scratch_.path() + "/run"; }

    // A first instance in this process that writes what it receives into journal_.
    std::unique_ptr<SingleInstance> startFirst() {
        // Each fixture start uses the run subfolder of its own scratch folder, so tests never meet
        // one another's instances.
        auto first = std::make_unique<SingleInstance>(folder());
        EXPECT_EQ(first->start(), SingleInstance::Role::First);
        EXPECT_TRUE(first->listening()) << first->lastError().toStdString();
        // Both handlers write into journal_, HANDOFF:<path> and RESTORE, giving tests one ordered
        // record of what arrived.
        first->setHandOffHandler([this](const QString& path) { journal_ << "HANDOFF:" + path; });
        first->setRestoreHandler([this] { journal_ << "RESTORE"; });
        return first;
    }

    SingleInstance::Outcome secondStart(const QString& path) {
        return besideEventLoop([&] {
            SingleInstance second(folder());
            // Coming out First within 2000 ms means no running instance was found. Outcome's
            // fields are reached, handedOver and error, so this reports not reached.
            if (second.start(2000) != SingleInstance::Role::Second)
                return SingleInstance::Outcome{false, false, "second start became first"};
            // Waits up to 10000 ms for the first instance to answer.
            return second.handToRunning(path, 10000);
        });
    }

    test::ScratchDir scratch_;
    QStringList journal_;
};

// handed says whether the first instance should receive the path. An empty path sends nothing but
// still triggers the restore.
struct HandOffCase {
    const char* name;
    QString path;
    bool handed;
};

class SingleInstanceHandOff : public SingleInstanceTest,
                              public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(SingleInstanceHandOff, SecondStartDeliversThenRestores) {
    auto first = startFirst();
    const SingleInstance::Outcome outcome = secondStart(GetParam().path);
    EXPECT_TRUE(outcome.reached);
    EXPECT_EQ(outcome.handedOver, GetParam().handed);
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    QStringList expected;
    if (GetParam().handed)
        expected << "HANDOFF:" + GetParam().path;
    expected << "RESTORE";
    EXPECT_EQ(journal_, expected);
}

// Paths are handed whole whatever their extension or length. That covers a 511-character path, a
// path of over 3000 characters and a 16384-character magnet link: a 60-character prefix plus 16324
// filler characters.
INSTANTIATE_TEST_SUITE_P(
    Paths, SingleInstanceHandOff,
    ::testing::Values(HandOffCase{"NoArgumentSendsNothing", QString(), false},
                      HandOffCase{"Torrent", "/home/ana/B.TORRENT", true},
                      HandOffCase{"TextFileIsNotFiltered", "/home/ana/notes.txt", true},
                      HandOffCase{"Longest511", "/" + QString(510, 'p'), true},
                      HandOffCase{"LongPathHandedWhole", "/" + QString(3000, 'q') + ".nzb", true},
                      // A magnet of many trackers, at the longest a link is taken.
                      HandOffCase{"MagnetOfSixteenKBHandedWhole",
                                  "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567" +
                                      QString(16384 - 60, 't'),
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The environment variables that decide the default folder, set for one test and put back.
class SessionEnvironment {
  public:
    // These are the five variables defaultFolder reads in the table below. Each is saved at
    // construction so the destructor can put the session back.
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                             "FV_DATA_DIR", "QT_QPA_PLATFORM"};
    SessionEnvironment() {
        for (const char* name : kNames)
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    // Restores each saved value, or unsets a variable that did not exist before, so the
    // environment ends as it was found.
    ~SessionEnvironment() {
        for (const auto& v : saved_) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }
    // Unset what is empty.
    void set(const char* name, const QString& value) {
        // An empty value means unset rather than set to empty, which is how the table writes an
        // absent variable.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

  private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

// A file opened on a desktop goes to the client running on that desktop, whatever data folder
// either start was given (the demo's client has its own); without a desktop the data folder
// keeps clients apart, as tests run side by side.
TEST(SingleInstanceFolder, KeysOnTheDesktopNotTheDataFolder) {
    // From the cases: WAYLAND_DISPLAY wins over DISPLAY. A DISPLAY keeps any host part, joined to
    // the display number by a dash, and drops the screen after the dot, so ":41" and ":41.0" share
    // a folder. Without XDG_RUNTIME_DIR the folder goes under the temporary folder, named with the
    // effective user id. The offscreen platform, or no display at all, falls back to
    // FV_DATA_DIR/run, and then to the runtime folder.
    const struct {
        const char* what;
        QString display, wayland, runtime, dataDir, platform;
        QString expected;
    } cases[] = {
        {"x11 display", ":41", "", "/run/user/7", "", "xcb", "/run/user/7/ferrovane-x11-41"},
        {"same display, demo data folder", ":41.0", "", "/run/user/7", "/d/demo", "",
         "/run/user/7/ferrovane-x11-41"},
        {"remote display", "localhost:10.0", "", "/run/user/7", "", "",
         "/run/user/7/ferrovane-x11-localhost-10"},
        {"wayland wins", ":1", "wayland-0", "/run/user/7", "/d/demo", "",
         "/run/user/7/ferrovane-wayland-wayland-0"},
        {"no runtime folder", ":41", "", "", "/d/demo", "",
         QDir::tempPath() + QStringLiteral("/ferrovane-%1-x11-41").arg(::geteuid())},
        {"offscreen", ":41", "", "/run/user/7", "/d/test", "offscreen", "/d/test/run"},
        {"no display, data folder", "", "", "/run/user/7", "/d/test", "", "/d/test/run"},
        {"no display, runtime folder", "", "", "/run/user/7", "", "", "/run/user/7/ferrovane"},
    };
    for (const auto& c : cases) {
        // A fresh SessionEnvironment per case, so each case starts from the real environment and
        // puts it back before the next.
        SessionEnvironment env;
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        env.set("XDG_RUNTIME_DIR", c.runtime);
        env.set("FV_DATA_DIR", c.dataDir);
        env.set("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(SingleInstance::defaultFolder().toStdString(), c.expected.toStdString())
            << c.what;
    }
}

// The runtime folder is the scratch folder, so the default folder lands inside it and goes away
// with it.
TEST_F(SingleInstanceTest, StartsWithOtherDataFoldersOnOneDesktopMeet) {
    SessionEnvironment env;
    env.set("DISPLAY", ":97");
    env.set("WAYLAND_DISPLAY", "");
    env.set("XDG_RUNTIME_DIR", scratch_.path());
    env.set("QT_QPA_PLATFORM", "xcb");
    env.set("FV_DATA_DIR", scratch_.file("demo"));
    SingleInstance first(SingleInstance::defaultFolder());
    ASSERT_EQ(first.start(), SingleInstance::Role::First);
    first.setHandOffHandler([this](const QString& path) { journal_ << "HANDOFF:" + path; });
    first.setRestoreHandler([this] { journal_ << "RESTORE"; });

    // Changing only the data folder must leave the default folder unchanged, so the second start
    // still reaches the first.
    env.set("FV_DATA_DIR", scratch_.file("elsewhere"));
    const SingleInstance::Outcome outcome = besideEventLoop([] {
        SingleInstance second(SingleInstance::defaultFolder());
        if (second.start(2000) != SingleInstance::Role::Second)
            return SingleInstance::Outcome{false, false, "second start became first"};
        return second.handToRunning("/home/ana/a.torrent", 10000);
    });
    EXPECT_TRUE(outcome.handedOver) << outcome.error.toStdString();
    EXPECT_EQ(journal_, (QStringList{"HANDOFF:/home/ana/a.torrent", "RESTORE"}));

    // A different display number gives a different folder, so this start finds no lock and becomes
    // First within 500 ms.
    env.set("DISPLAY", ":98");  // another desktop has a client of its own
    SingleInstance other(SingleInstance::defaultFolder());
    EXPECT_EQ(other.start(500), SingleInstance::Role::First);
}

TEST_F(SingleInstanceTest, FolderIsMadePrivate) {
    QDir().mkpath(folder());
    // The folder starts as 0705, readable and searchable by others. Starting must tighten it to
    // 0700.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
    auto first = startFirst();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceTest, SecondStartWaitsUntilTheHandOffIsHandled) {
    SingleInstance first(folder());
    ASSERT_EQ(first.start(), SingleInstance::Role::First);
    std::atomic<bool> handled{false};
    first.setHandOffHandler([&](const QString&) {
        // The handler keeps pumping events for 200 ms before marking itself done. The second start
        // returning only after that shows the answer is sent after the handler runs, not on
        // receipt.
        waitPumpingEvents(200, true);
        handled = true;
    });
    first.setRestoreHandler([] {});
    const bool handledWhenReturned = besideEventLoop([&] {
        SingleInstance second(folder());
        second.start();
        second.handToRunning("/x.torrent", 10000);
        return handled.load();
    });
    EXPECT_TRUE(handledWhenReturned);
}

TEST_F(SingleInstanceTest, HandOffBeforeTheHandlerIsSetWaitsForIt) {
    SingleInstance first(folder());
    ASSERT_EQ(first.start(), SingleInstance::Role::First);
    // The handlers arrive 150 ms after the second start begins. The hand-off must be held until
    // then rather than dropped, as the journal order shows.
    QTimer::singleShot(150, [&] {
        journal_ << "handlers set";
        first.setHandOffHandler([this](const QString& path) { journal_ << "HANDOFF:" + path; });
        first.setRestoreHandler([this] { journal_ << "RESTORE"; });
    });
    const SingleInstance::Outcome outcome = secondStart("/early.torrent");
    EXPECT_TRUE(outcome.handedOver);
    EXPECT_EQ(journal_, (QStringList{"handlers set", "HANDOFF:/early.torrent", "RESTORE"}));
}

// Builds a frame header by hand: a 32-bit tag, then a 32-bit size, both little-endian, eight bytes
// in all.
QByteArray header(uint32_t tag, uint32_t size) {
    QByteArray out(8, '\0');
    qToLittleEndian<uint32_t>(tag, out.data());
    qToLittleEndian<uint32_t>(size, out.data() + 4);
    return out;
}

struct RawCase {
    const char* name;
    QByteArray bytes;
};

class SingleInstanceMalformed : public SingleInstanceTest,
                                public ::testing::WithParamInterface<RawCase> {};

// Each bad frame must close the raw connection with no handler run. A proper hand-off afterwards
// must still succeed, showing the server kept listening.
TEST_P(SingleInstanceMalformed, IsDroppedAndTheServerKeepsWorking) {
    auto first = startFirst();
    const bool disconnected = besideEventLoop([&] {
        QLocalSocket raw;
        raw.connectToServer(first->socketPath());
        if (!raw.waitForConnected(2000))
            return false;
        raw.write(GetParam().bytes);
        raw.waitForBytesWritten(2000);
        // Either the server has already closed the socket, or it closes it within 5 seconds.
        return raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(5000);
    });
    EXPECT_TRUE(disconnected);
    EXPECT_TRUE(journal_.isEmpty());

    const SingleInstance::Outcome later = secondStart("/after.torrent");
    EXPECT_TRUE(later.handedOver);
    EXPECT_EQ(journal_, (QStringList{"HANDOFF:/after.torrent", "RESTORE"}));
}

// Going by their names, the cases are: a record of the wrong size, a size near the 32-bit maximum
// with no body, a body without its terminator, an unknown tag, and an acknowledgement sent by a
// client.
INSTANTIATE_TEST_SUITE_P(
    Frames, SingleInstanceMalformed,
    ::testing::Values(RawCase{"WrongRecordSize", header(0, 100) + QByteArray(100, 'a')},
                      RawCase{"HugeSize", header(1, 0xFFFFFFF0u)},
                      RawCase{"NoTerminator", header(0, 1024) + QByteArray(1024, 'A')},
                      RawCase{"UnknownTag", header(77, 0)},
                      RawCase{"AckFromAClient", header(3, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, HeldLockWithoutAnswerSendsNothing) {
    QDir().mkpath(folder());
    // Holding the lock file while nobody listens on the socket mimics an instance that exists but
    // never answers.
    QLockFile holder(folder() + "/instance.lock");
    ASSERT_TRUE(holder.tryLock(0));
    const SingleInstance::Outcome outcome = besideEventLoop([&] {
        SingleInstance second(folder());
        // If this start did not come out Second, return an outcome that fails all three
        // expectations below.
        if (second.start(300) != SingleInstance::Role::Second)
            return SingleInstance::Outcome{true, true, {}};
        // Uses handToRunning's default wait. Failing to connect must report not reached and give
        // an error.
        return second.handToRunning("/x.torrent");
    });
    EXPECT_FALSE(outcome.reached);
    EXPECT_FALSE(outcome.handedOver);
    EXPECT_FALSE(outcome.error.isEmpty());
}

// Real processes: the helper program takes the role the client would.
class SingleInstanceProcesses : public SingleInstanceTest {
  protected:
    // FV_DATA_DIR points at the scratch folder, and the crash test finds the helper's lock and
    // socket in folder(). An empty path launches the helper with no arguments.
    std::unique_ptr<QProcess> launch(const QString& path) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FV_DATA_DIR", scratch_.path());
        env.insert("FV_HELPER_SERVE_MS", "15000");
        process->setProcessEnvironment(env);
        process->start(FV_INSTANCE_HELPER, path.isEmpty() ? QStringList{} : QStringList{path});
        return process;
    }
};

TEST_F(SingleInstanceProcesses, CrashedInstanceDoesNotBlockTheNextStart) {
    auto crashed = launch({});
    ASSERT_TRUE(crashed->waitForStarted(5000));
    // The helper prints FIRST once it has become the running instance. kill then ends it without
    // any clean-up.
    ASSERT_TRUE(crashed->waitForReadyRead(10000));
    ASSERT_EQ(crashed->readLine().trimmed(), "FIRST");
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(5000));
    // The crash left both behind.
    ASSERT_TRUE(QFileInfo::exists(folder() + "/instance.lock"));
    ASSERT_TRUE(QFileInfo::exists(folder() + "/instance.sock"));

    // The next start must still become First and listen, despite the stale lock and socket files.
    auto next = startFirst();
    EXPECT_TRUE(next->listening());
    const SingleInstance::Outcome outcome = secondStart("/y.nzb");
    EXPECT_TRUE(outcome.handedOver);
}

TEST_F(SingleInstanceProcesses, ConcurrentStartsLeaveExactlyOneInstance) {
    // Three rounds, because which of two simultaneous starts wins can vary from run to run.
    for (int round = 0; round < 3; ++round) {
        const QString pathA = QStringLiteral("/round%1/a.torrent").arg(round);
        const QString pathB = QStringLiteral("/round%1/b.torrent").arg(round);
        auto a = launch(pathA);
        auto b = launch(pathB);
        ASSERT_TRUE(a->waitForFinished(20000));
        ASSERT_TRUE(b->waitForFinished(20000));
        const QString outA = QString::fromUtf8(a->readAllStandardOutput());
        const QString outB = QString::fromUtf8(b->readAllStandardOutput());
        const bool aFirst = outA.startsWith("FIRST\n");
        const bool bFirst = outB.startsWith("FIRST\n");
        // Exactly one of the two helpers may report FIRST; the outputs are printed on failure.
        ASSERT_NE(aFirst, bFirst) << outA.toStdString() << "|" << outB.toStdString();
        const QString& firstOut = aFirst ? outA : outB;
        const QString& secondOut = aFirst ? outB : outA;
        const QString& secondPath = aFirst ? pathB : pathA;
        EXPECT_EQ(secondOut, "SECOND reached=1 handed=1\n");
        // The winner prints its handlers' journal after FIRST: the loser's path, then RESTORE.
        EXPECT_EQ(firstOut, "FIRST\nHANDOFF:" + secondPath + "\nRESTORE\n");
    }
}

}  // namespace
}  // namespace fv
