// The `ferrovane` program itself, run as a process on the offscreen platform against the
// simulated router: it fetches the task list, ends cleanly on SIGTERM, asks nothing without
// a settings file, and a start-up failure is a non-zero exit. On a display and a session bus
// of its own, its tray icon finds a notification area that starts after it.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ClientSettingsFile.h"
#include "FakeStatusNotifierWatcher.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "platform/AtomicFile.h"
#include "platform/FileTypeDefaults.h"
#include "settings/ConnectionSettings.h"
#include "settings/SettingsFile.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

using routersim::Listener;

// An X display and a session bus of the test's own, as a desktop session offers them before
// its panel runs: nothing on them but what the test starts.
class PrivateSession {
  public:
    ~PrivateSession() {
        if (!busName_.isEmpty())
            QDBusConnection::disconnectFromBus(busName_);
        for (QProcess* p : {&bus_, &display_}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Empty when both run; otherwise why not.
    QString start() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (xvfb.isEmpty() || daemon.isEmpty())
            return "Xvfb and dbus-daemon are needed (scripts/ensure-deps.sh installs them)";
        // Each prints where it can be reached once it is ready.
        display_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        bus_.start(daemon, {"--session", "--nofork", "--print-address=1"});
        const QByteArray number = firstLine(display_);
        address_ = QString::fromUtf8(firstLine(bus_));
        if (number.isEmpty() || address_.isEmpty())
            return "Xvfb or dbus-daemon did not start";
        displayName_ = ":" + QString::fromLatin1(number);
        return {};
    }
    std::vector<std::pair<QString, QString>> environment() const {
        return {{"QT_QPA_PLATFORM", "xcb"},
                {"DISPLAY", displayName_},
                {"DBUS_SESSION_BUS_ADDRESS", address_},
                {"XDG_CURRENT_DESKTOP", ""}};
    }
    QString display() const { return displayName_; }
    // A connection of the test's own to the session bus, under a name not used before.
    QDBusConnection connect(const QString& name) {
        busName_ = name;
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    static QByteArray firstLine(QProcess& p) {
        for (int i = 0; i < 100 && !p.canReadLine(); ++i)
            p.waitForReadyRead(100);
        return p.readLine().trimmed();
    }

    QProcess display_;
    QProcess bus_;
    QString displayName_;
    QString address_;
    QString busName_;
};

class FerrovaneProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        sim.stop();
    }

    void writeSettings() {
        routersim::ClientSettings s;
        s.servicePort = sim.port(Listener::Service);
        s.user = "admin";
        s.password = "admin";
        s.refreshSeconds = 1;
        std::string error;
        ASSERT_TRUE(
            routersim::writeClientSettings(dir.file("FVSetup.xml").toStdString(), s, &error))
            << error;
    }
    void launch(const QString& dataDir, const std::vector<std::pair<QString, QString>>& more = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FV_DATA_DIR", dataDir);
        env.insert("FV_DEBUG_LOG", "1");
        env.remove("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : more)
            env.insert(name, value);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(FV_FERROVANE_PATH), {});
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    size_t requestsWith(const std::string& part) const {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.target.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Ends the program as the session's log-out would and returns its standard error.
    QString terminate() {
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(20000));
        return QString::fromLocal8Bit(program.readAllStandardError());
    }

    ScratchDir dir;
    routersim::Simulator sim;
    QProcess program;
};

TEST_F(FerrovaneProgram, FetchesTheTaskListAndEndsCleanlyOnSigterm) {
    routersim::Task t;
    t.name = "one.iso";
    sim.board().add(t);
    writeSettings();
    launch(dir.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsWith("fv_print_status.cgi") >= 2; }, 15000))
        << program.readAllStandardError().toStdString();
    const QString log = terminate();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    EXPECT_FALSE(log.contains("admin:admin")) << "the account never reaches the log";
}

// The window killed at each step of a send: after its next start the queued file has reached
// the router once, and no temporary copy is left in the data folder.
TEST_F(FerrovaneProgram, KilledAtEachStepOfASendTheFileArrivesOnce) {
    writeSettings();
    const auto posts = [&] { return requestsWith("fv_uploadbt.cgi") - requestsWith("D_type=3"); };
    for (const char* point : {"send-marked", "send-answered", "send-chosen"}) {
        const std::string file = std::string("win-") + point + ".bin";
        const std::string torrent =
            "d4:infod6:lengthi1000e4:name" + std::to_string(file.size()) + ":" + file +
            "12:piece lengthi16384e6:pieces20:" + std::string(20, 'p') + "ee";
        const QString path = dir.file(QString::fromStdString(file) + ".torrent");
        ASSERT_TRUE(AtomicFile::write(path, QByteArray::fromStdString(torrent)));
        ASSERT_TRUE(TaskFile(dir.file("FVTask.xml"))
                        .save({{QFileInfo(path).fileName(), "in progress", "All", path}}));
        const size_t before = posts();

        launch(dir.path(), {{QStringLiteral("FV_CRASH_AT"), QString::fromLatin1(point)}});
        ASSERT_TRUE(program.waitForFinished(20000)) << point;
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << point;
        launch(dir.path());
        const auto sent = [&] {
            std::vector<UploadQueueEntry> entries;
            TaskFile(dir.file("FVTask.xml")).load(&entries);
            return std::none_of(entries.begin(), entries.end(),
                                [](const UploadQueueEntry& e) { return e.isWaiting(); });
        };
        EXPECT_TRUE(QTest::qWaitFor(sent, 20000)) << point;
        terminate();

        size_t onRouter = 0;
        for (const routersim::Task& t : sim.board().tasks())
            onRouter += t.name == file ? 1 : 0;
        EXPECT_EQ(onRouter, 1u) << point;
        EXPECT_EQ(posts() - before, 1u) << point;
        const QStringList copies = QDir(dir.path()).entryList({"*.torrent"}, QDir::Files);
        EXPECT_EQ(copies, QStringList{QFileInfo(path).fileName()}) << point;
        QFile::remove(path);
    }
}

// Without a settings file there is no router to ask: no request is even attempted.
TEST_F(FerrovaneProgram, WithoutSettingsNothingIsRequested) {
    launch(dir.path());
    QTest::qWait(2500);  // the first refresh comes after 500 ms, later ones every 10 s
    const QString log = terminate();
    EXPECT_EQ(program.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("StartSetupWizard")) << log.toStdString();
    EXPECT_FALSE(log.contains("http connect fault")) << log.toStdString();
    EXPECT_FALSE(log.contains("http://:")) << log.toStdString();
    EXPECT_TRUE(sim.requests().empty());
}

// The stored file-type options take effect when the client starts: the NZB type becomes the
// client's, the torrent type (option cleared) keeps the user's program.
TEST_F(FerrovaneProgram, StoredFileTypeOptionsTakeEffectAtStart) {
    writeSettings();
    SettingsFile file(dir.file("FVSetup.xml"));
    ASSERT_EQ(file.load(), SettingsFile::Status::Read);
    ConnectionSettings c = file.connection();
    c.associateBt = false;
    c.associateNzb = true;
    file.put(c, SetupFormKind::SetupPages);
    QString error;
    ASSERT_TRUE(file.save(&error)) << error.toStdString();

    ScratchDir xdg;
    ASSERT_TRUE(QDir().mkpath(xdg.file("share/applications")));
    ASSERT_TRUE(AtomicFile::write(xdg.file("share/applications/com.ferrovane.Ferrovane.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=F\nExec=true\n"));
    ASSERT_TRUE(QDir().mkpath(xdg.file("config")));
    ASSERT_TRUE(AtomicFile::write(xdg.file("config/mimeapps.list"),
                                  "[Default Applications]\n"
                                  "application/x-bittorrent=transmission-gtk.desktop;\n"));
    launch(dir.path(), {{"XDG_CONFIG_HOME", xdg.file("config")},
                        {"XDG_DATA_HOME", xdg.file("share")},
                        {"XDG_DATA_DIRS", xdg.file("none")}});
    FileTypeDefaults defaults({xdg.file("config"), {xdg.file("share")}});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return defaults.currentDefault(FileTypeDefaults::kNzbType) ==
                   FileTypeDefaults::kDesktopId;
        },
        15000))
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(defaults.currentDefault(FileTypeDefaults::kTorrentType), "transmission-gtk.desktop");
    terminate();
}

TEST_F(FerrovaneProgram, StartUpFailureIsANonZeroExit) {
    const QString blocker = dir.file("not-a-folder");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    launch(blocker + "/data");
    ASSERT_TRUE(program.waitForFinished(15000));
    const QString log = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("cannot create the data folder")) << log.toStdString();
}

// Whether a window of the client sits inside another program's window on the display: an
// icon an XEmbed tray took in (without a window manager, the client's own windows are the
// screen's children).
bool iconDockedOn(const QString& display) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto isClients = [c](xcb_window_t w) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool ours = p && QByteArray(static_cast<const char*>(xcb_get_property_value(p)),
                                          xcb_get_property_value_length(p))
                                   .contains("ferrovane");
        std::free(p);
        return ours;
    };
    std::function<bool(xcb_window_t)> search = [&](xcb_window_t parent) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        bool found = false;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = (parent != root && isClients(children[i]) && !isClients(parent)) ||
                    search(children[i]);
        std::free(tree);
        return found;
    };
    const bool docked = search(root);
    xcb_disconnect(c);
    return docked;
}

// The session's notification area starts after the client (the usual order at log-in), and
// may quit and come back: each time it is there, the client's icon is in it. A desktop's
// panel offers a StatusNotifier host on the session bus; lighter desktops an XEmbed tray.
TEST_F(FerrovaneProgram, TheTrayIconJoinsANotificationAreaThatStartsLater) {
    const QString trayer = QStandardPaths::findExecutable("trayer");
    for (const bool statusNotifier : {true, false}) {
        const char* what = statusNotifier ? "StatusNotifier host" : "XEmbed tray";
        if (!statusNotifier && trayer.isEmpty()) {
            ADD_FAILURE() << "trayer is needed for the XEmbed case (scripts/ensure-deps.sh)";
            continue;
        }
        PrivateSession session;
        if (const QString why = session.start(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        QDBusConnection bus = session.connect(QStringLiteral("tray-test %1").arg(what));
        ASSERT_TRUE(bus.isConnected());
        writeSettings();
        auto onTheBus = [&] { return bus.interface()->registeredServiceNames().value().size(); };
        const auto before = onTheBus();
        launch(dir.path(), session.environment());
        // The client is on the bus: it has looked for a notification area and found none.
        ASSERT_TRUE(QTest::qWaitFor([&] { return onTheBus() > before; }, 15000))
            << what << ": " << program.readAllStandardError().toStdString();
        QTest::qWait(1500);

        for (int start = 1; start <= 2; ++start) {
            if (statusNotifier) {
                FakeStatusNotifierWatcher panel(bus);
                ASSERT_TRUE(panel.start()) << bus.lastError().message().toStdString();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.items.isEmpty(); }, 15000))
                    << what << ", start " << start << ": "
                    << program.readAllStandardError().toStdString();
                panel.stop();
            } else {
                QProcess tray;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("DISPLAY", session.display());
                tray.setProcessEnvironment(env);
                tray.start(trayer, {"--edge", "bottom"});
                EXPECT_TRUE(QTest::qWaitFor([&] { return iconDockedOn(session.display()); }, 15000))
                    << what << ", start " << start;
                tray.kill();
                tray.waitForFinished(5000);
            }
            QTest::qWait(500);
        }
        terminate();
    }
}

}  // namespace
}  // namespace fv::test
