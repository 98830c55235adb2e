// Finished files through the running client's own window (RunningClient, as `ferrovane`
// assembles it): a real Samba server on loopback holds the router's download folder, the
// simulated router reports the tasks, and the desktop handler is replaced by a recorder (or,
// where its answer matters, by an xdg-open of the test's own).
// Double clicks and the task menu are real QTest events on the real widgets.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "ClientSettingsFile.h"
#include "FakeDesktopHandler.h"
#include "MessageBoxAnswer.h"
#include "SambaServer.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "i18n/MessageTexts.h"
#include "share/RouterLocalHost.h"
#include "share/TaskView.h"
#include "ui/main/RunningClient.h"
#include "ui/windows/TaskMenuWindow.h"

namespace fv::test {
namespace {

using routersim::Listener;

// One password serves the Samba user, the simulated router's login and the client's saved
// settings, so the client reaches both the router and the share with the same account.
constexpr const char* kPassword = "window-Share-3";

// Every test gets its own Samba share, simulated router, scratch data folder and running client,
// built in that order, because the client's settings need the simulator's port and the share's
// user.
class ShareWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a Samba server the test is skipped, not failed; `problem` carries the reason.
        if (!samba.start(kPassword, &problem))
            GTEST_SKIP() << "no Samba server for this test: " << problem.toStdString();
        // The share holds only abc.mkv and the Show folder, so gone.mkv, although "Finished", has
        // nothing behind it on the share.
        samba.addFile("Complete/abc.mkv", "video");
        samba.addFolder("Complete/Show");
        routersim::SimulatorConfig config;
        config.user = samba.user().toStdString();
        config.password = kPassword;
        config.discovery = false;
        sim = std::make_unique<routersim::Simulator>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        // Four tasks: a finished file, a seeding folder, a finished task missing from the share
        // and one still downloading; each test picks among them by name.
        for (auto [name, status] : {std::pair{"abc.mkv", "Finished"},
                                    {"Show", "Seeding"},
                                    {"gone.mkv", "Finished"},
                                    {"part.mkv", "Downloading"}}) {
            routersim::Task t;
            t.name = name;
            t.status = status;
            t.sizeBytes = 1 << 20;
            // A downloading task is a quarter done (1<<18 of 1<<20 bytes); every other task is
            // complete.
            t.doneBytes = std::string(status) == "Downloading" ? 1 << 18 : 1 << 20;
            sim->board().add(t);
        }
        // `saved_` is set before the environment changes, so TearDown puts the old values back
        // only when they were taken.
        saved_ = true;
        previousData_ = qgetenv("FV_DATA_DIR");
        previousHost_ = qgetenv(RouterLocalHost::kVariable);
        qputenv("FV_DATA_DIR", dir.path().toUtf8());
        qputenv(RouterLocalHost::kVariable, samba.host().toUtf8());
        routersim::ClientSettings s;
        s.servicePort = sim->port(Listener::Service);
        s.user = samba.user().toStdString();
        s.password = kPassword;
        // A one-second refresh lets list changes reach the window quickly within the waits below.
        s.refreshSeconds = 1;
        ASSERT_TRUE(
            routersim::writeClientSettings(dir.file("FVSetup.xml").toStdString(), s, &error))
            << error;
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"});
        // The opener records each link and reports it opened, so no desktop program is started.
        client->core().taskView().setOpener(
            [this](const QString& url, const DesktopOpener::Done& done) {
                opened << url;
                done(DesktopOpener::Result::Opened);
            });
        ASSERT_TRUE(client->start());
        client->window().show();
        // Both the task line and the download folder setting must be there before a click can
        // resolve a task's path on the share.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return lineOf("part.mkv") > 0 &&
                       !client->core().generalSettings().get().DownloadFolder.isEmpty();
            },
            15000));
    }
    // The client finishes before the simulator stops. An earlier empty router host variable is
    // unset, not set to empty.
    void TearDown() override {
        if (client) {
            client->finish();
            client.reset();
        }
        if (sim)
            sim->stop();
        if (saved_) {
            qputenv("FV_DATA_DIR", previousData_);
            if (previousHost_.isEmpty())
                qunsetenv(RouterLocalHost::kVariable);
            else
                qputenv(RouterLocalHost::kVariable, previousHost_);
        }
    }

    // Looks through the five shown lines for one whose name label matches; 0 means the task is not
    // on any line.
    int lineOf(const QString& name) const {
        for (int n = 1; n <= 5; ++n) {
            auto* label = client->window().findChild<QLabel*>(
                QStringLiteral("lab_FVPageInfoLVName_%1").arg(n));
            if (label && label->text() == name)
                return n;
        }
        return 0;
    }
    // A name that is not shown fails the current test here, so callers need not check it again.
    QWidget* line(const QString& name) const {
        const int n = lineOf(name);
        EXPECT_GT(n, 0) << name.toStdString();
        return client->window().findChild<QWidget*>(QStringLiteral("img_ListViewLine_%1").arg(n));
    }
    // A right click at (40,12) on the task's line; the window's task menu is returned, and null
    // comes back only when the task has no line.
    ui::TaskMenuWindow* rightClick(const QString& name) {
        QWidget* w = line(name);
        if (!w)
            return nullptr;
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(40, 12));
        return client->window().tableView();
    }
    QString smb(const QString& path) const { return "smb://" + samba.host() + path; }

    SambaServer samba;
    QString problem;
    ScratchDir dir;
    std::unique_ptr<routersim::Simulator> sim;
    std::unique_ptr<ui::RunningClient> client;
    QStringList opened;

  private:
    bool saved_ = false;
    QByteArray previousData_;
    QByteArray previousHost_;
};

// A finished file opens itself, a seeding folder opens that folder, and a task still downloading
// opens the InComplete folder, not its own entry.
TEST_F(ShareWindow, DoubleClickOpensTheTasksTargetWithTheDesktop) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc.mkv", "/Download2/Complete/abc.mkv"},
        {"Show", "/Download2/Complete/Show"},
        {"part.mkv", "/Download2/InComplete"},
    };
    for (auto [name, path] : cases) {
        opened.clear();
        QWidget* w = line(name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
        // EXPECT rather than ASSERT, so a slow case still lets the next one run; `opened` was
        // cleared so only this click's link is compared.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000)) << name;
        EXPECT_EQ(opened, QStringList{smb(path)}) << name;
    }
}

// The menu must be visible right after the click, before the share has answered; its entries are
// then waited for.
TEST_F(ShareWindow, TheMenuOpensAtOnceAndShowsWhatTheShareHolds) {
    struct Case {
        const char* name;
        QStringList entries;
        bool enabled;
    };
    // Only the finished file gets "Play"; the folder and the unfinished task get "Open Directory"
    // alone.
    const Case cases[] = {
        {"abc.mkv", {"Open Directory", "Play"}, true},
        {"Show", {"Open Directory"}, true},
        {"part.mkv", {"Open Directory"}, true},
    };
    for (const Case& c : cases) {
        ui::TaskMenuWindow* menu = rightClick(c.name);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible()) << c.name;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return menu->entryCount() == c.entries.size() && menu->entryEnabled(1); }, 10000))
            << c.name;
        for (int e = 1; e <= menu->entryCount(); ++e) {
            EXPECT_EQ(menu->entryText(e), c.entries[e - 1]) << c.name;
            EXPECT_EQ(menu->entryEnabled(e), c.enabled) << c.name;
        }
        menu->hide();
    }
}

// gone.mkv is finished, so its menu still has two entries, but the share's answer that it is
// missing leaves both disabled.
TEST_F(ShareWindow, AMissingFileDisablesBothEntries) {
    ui::TaskMenuWindow* menu = rightClick("gone.mkv");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    // The check's answer leaves the waiting entries as they are; give it time to arrive.
    QTest::qWait(2000);
    ASSERT_EQ(menu->entryCount(), 2);
    EXPECT_FALSE(menu->entryEnabled(1));
    EXPECT_FALSE(menu->entryEnabled(2));
}

// Waiting for entry 2 to be enabled means the share check for abc.mkv has come back; entries are
// the widgets img_TableViewLine1 and img_TableViewLine2.
TEST_F(ShareWindow, TheMenusEntriesOpenTheFolderOrPlayTheFile) {
    const std::pair<int, const char*> cases[] = {{1, "/Download2/Complete"},
                                                 {2, "/Download2/Complete/abc.mkv"}};
    for (auto [entry, path] : cases) {
        opened.clear();
        ui::TaskMenuWindow* menu = rightClick("abc.mkv");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->entryEnabled(2); }, 10000));
        auto* entryLine =
            menu->findChild<QWidget*>(QStringLiteral("img_TableViewLine%1").arg(entry));
        ASSERT_NE(entryLine, nullptr);
        QTest::mouseClick(entryLine, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
        // Clicking an entry hides the menu at once, before the link is opened.
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000)) << entry;
        EXPECT_EQ(opened, QStringList{smb(path)}) << entry;
    }
    // The double click keeps the menu's last choice ("Play").
    opened.clear();
    // After "Play" was the last choice, the double click opens the file itself, not its folder.
    QTest::mouseDClick(line("abc.mkv"), Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, QStringList{smb("/Download2/Complete/abc.mkv")});
}

// The desktop has no program for smb:// links, or the program fails: a double click on a
// finished task says so in a message box naming the link, instead of doing nothing.
TEST_F(ShareWindow, AFailedOpenSaysSo) {
    // The opener now hands the link to the desktop, and the fake handler's exit code decides the
    // result.
    FakeDesktopHandler desktop;
    client->core().taskView().setOpener([](const QString& url, DesktopOpener::Done done) {
        DesktopOpener::openWithDesktop(url, std::move(done));
    });
    const QString target = smb("/Download2/Complete/abc.mkv");
    const MessageTexts& texts = MessageTexts::english();
    // Exit code 3 gives FormShareMsg1, 4 gives FormShareMsg2, both naming the link; 0 gives no
    // box.
    const struct {
        int exitCode;
        QString message;
    } cases[] = {
        {3, texts[Msg::FormShareMsg1].arg(target)},
        {4, texts[Msg::FormShareMsg2].arg(target)},
        {0, QString()},  // taken: nothing to say
    };
    for (const auto& c : cases) {
        desktop.answer(c.exitCode);
        std::vector<ShownBox> shown;
        // The box is answered and recorded in `shown` instead of waiting for a user; it is armed
        // before the double click that may open it.
        answerNextMessageBox(&client->window(), nullptr, &shown);
        // The handler keeps every target across cases, so only a growth beyond `before` counts as
        // this click.
        const qsizetype before = desktop.targets().size();
        QTest::mouseDClick(line("abc.mkv"), Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.targets().size() > before; }, 10000))
            << c.exitCode;
        EXPECT_EQ(desktop.targets().last(), target);
        if (c.message.isEmpty()) {
            // One second lets a wrong message box arrive before its absence is checked.
            QTest::qWait(1000);
            EXPECT_TRUE(shown.empty()) << "a message although the handler took the link";
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 10000)) << c.exitCode;
        EXPECT_EQ(shown[0].title, texts[Msg::FormMainMsg7]);
        EXPECT_EQ(shown[0].text, c.message);
    }
}

}  // namespace
}  // namespace fv::test
