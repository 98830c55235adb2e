// The client as `ferrovane` assembles it, against the simulated router, giving its notices to
// a notification service on a private session bus of the test's own (never the user's): a
// finished task's notice with its texts and actions, whose actions open the task through the
// share as the task menu does; nothing told twice, also not after a restart; the tasks that
// finished while the client was closed, together; the router lost and back, once each.
#include <QDBusConnection>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RecordingNotificationServer.h"
#include "RouterClientFixture.h"
#include "Simulator.h"
#include "app/tray/FinishedSeen.h"
#include "i18n/MessageTexts.h"
#include "share/TaskView.h"
#include "ui/main/RunningClient.h"

namespace fv::test {
namespace {

using routersim::Listener;

// A session bus of the test's own: a dbus-daemon that ends with the test.
class PrivateBus {
  public:
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    // Empty when the bus runs; otherwise why not.
    QString start() {
        const QString exe = QStandardPaths::findExecutable("dbus-daemon");
        if (exe.isEmpty())
            return "dbus-daemon is needed (scripts/ensure-deps.sh installs it)";
        daemon_.start(exe, {"--session", "--nofork", "--print-address=1"});
        for (int i = 0; i < 100 && !daemon_.canReadLine(); ++i)
            daemon_.waitForReadyRead(100);
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        return address_.isEmpty() ? "dbus-daemon did not start" : QString();
    }
    QDBusConnection connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

class NotificationWindow : public RouterClientFixture {
  protected:
    void SetUp() override {
        RouterClientFixture::SetUp();
        const QString problem = bus.start();
        if (!problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        server = std::make_unique<RecordingNotificationServer>(bus.connect("fv-notice-server"));
        ASSERT_TRUE(server->start());
        clientBus = std::make_unique<QDBusConnection>(bus.connect("fv-notice-client"));
        ASSERT_TRUE(clientBus->isConnected());
        writeSettings(1);
    }
    void TearDown() override {
        quit();
        server.reset();
        RouterClientFixture::TearDown();
    }
    void addTask(const std::string& id, const std::string& name, const std::string& status) {
        routersim::Task t;
        t.id = id;
        t.name = name;
        t.status = status;
        t.sizeBytes = 1 << 20;
        t.doneBytes = status == "Finished" ? t.sizeBytes : 1 << 18;
        if (!sim.board().replace(t))
            sim.board().add(t);
    }
    // The client started with its notices on the private bus and the share's look-ups and
    // opener recorded; online, its first list read, its window in the tray.
    void launch() {
        ClientCore::Options options;
        options.routerLocalHost = "router.lan";
        options.smbStat = [](const QString&, const SmbAccount&) { return SmbEntry::File; };
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"}, std::move(options));
        client->wiring().notifications().setBus(*clientBus);
        client->core().taskView().setOpener([this](const QString& url, DesktopOpener::Done done) {
            opened << url;
            done(DesktopOpener::Result::Opened);
        });
        ASSERT_TRUE(client->start());
        client->window().show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return online() && listRead(); }, 10000));
        client->window().hide();
    }
    bool online() const {
        auto* label = client->window().findChild<QLabel*>("Lab_ConnectStatus_Main");
        return label && label->text() == MessageTexts::english()[Msg::FormMainMsg6];
    }
    bool listRead() const { return QFile::exists(dir.file(FinishedSeen::kFileName)); }
    int count(const QString& summary) const {
        return int(std::count_if(server->calls.begin(), server->calls.end(),
                                 [&](const auto& c) { return c.summary == summary; }));
    }

    PrivateBus bus;
    std::unique_ptr<RecordingNotificationServer> server;
    std::unique_ptr<QDBusConnection> clientBus;
    QStringList opened;
};

TEST_F(NotificationWindow, AFinishedTaskIsToldOnceAndItsActionsOpenItThroughTheShare) {
    addTask("7", "first.iso", "Downloading");
    addTask("8", "second.iso", "Downloading");
    launch();
    EXPECT_TRUE(server->calls.empty()) << "nothing finished yet";

    addTask("7", "first.iso", "Finished");
    addTask("8", "second.iso", "Seeding");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->calls.size() == 2; }, 10000));
    QStringList bodies;
    for (const auto& c : server->calls) {
        EXPECT_EQ(c.appName, "Ferrovane");
        EXPECT_EQ(c.summary, "Download finished");
        EXPECT_EQ(c.actions, (QStringList{"open", "Open", "folder", "Show folder"}));
        EXPECT_EQ(c.hints.value("category").toString(), "transfer.complete");
        bodies << c.body;
    }
    bodies.sort();
    EXPECT_EQ(bodies, (QStringList{"first.iso", "second.iso"}));

    // "Open" opens the task's own entry, "Show folder" the download folder, as the task
    // menu's "Play" and "Open Directory" do.
    struct Case {
        size_t call;
        const char* action;
        QString expected;
    };
    const QString folder = "smb://router.lan/Download2/Complete";
    const Case cases[] = {{0, "open", folder + "/" + server->calls[0].body}, {1, "folder", folder}};
    for (const Case& c : cases) {
        opened.clear();
        server->invoke(server->calls[c.call].id, c.action);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000)) << c.action;
        EXPECT_EQ(opened, QStringList{c.expected}) << c.action;
    }
    EXPECT_FALSE(client->window().isVisible()) << "opened without showing the window";

    // While the client is closed, a third task finishes.
    quit();
    addTask("9", "third.iso", "Finished");
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->calls.size() == 3; }, 10000));
    EXPECT_EQ(server->calls[2].summary, "1 download finished while you were away");
    EXPECT_EQ(server->calls[2].body, "third.iso");
    QTest::qWait(2500);  // a few more lists
    EXPECT_EQ(server->calls.size(), 3u) << "nothing told twice, also not after a restart";
}

TEST_F(NotificationWindow, TheRouterLostAndBackAreToldOnceEach) {
    addTask("7", "first.iso", "Downloading");
    launch();
    const QString lost = "The router cannot be reached";
    const QString back = "The router can be reached again";
    sim.faults(Listener::Service).setRefuse(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(lost) == 1; }, 20000));
    EXPECT_EQ(count(back), 0);
    QTest::qWait(3000);  // more failed refreshes
    EXPECT_EQ(count(lost), 1);
    sim.faults(Listener::Service).setRefuse(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(back) == 1; }, 10000));
    QTest::qWait(2500);  // more good refreshes
    EXPECT_EQ(count(back), 1);
    EXPECT_EQ(count(lost), 1);
    EXPECT_EQ(server->calls.size(), 2u);
}

}  // namespace
}  // namespace fv::test
