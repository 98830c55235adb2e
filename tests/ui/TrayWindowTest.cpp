// The tray menu of the client as `ferrovane` assembles it, against the simulated router, with
// the window hidden as a user has it in the tray: the speed limits reach the router through
// the BitTorrent settings write (and a refused write says so), Pause All and Resume All, and
// "Pause all for" whose resume comes after a restart of the client, on a clock of the test's.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RouterClientFixture.h"
#include "Simulator.h"
#include "app/tray/PauseSchedule.h"
#include "i18n/MessageTexts.h"
#include "platform/Clock.h"
#include "ui/main/RunningClient.h"
#include "ui/windows/MainTray.h"

namespace fv::test {
namespace {

using routersim::Listener;

constexpr int64_t kMinute = 60 * 1000;

class TrayWindow : public RouterClientFixture {
  protected:
    void SetUp() override {
        RouterClientFixture::SetUp();
        clock.set(1'800'000'000'000);
        routersim::Task t;
        t.id = "7";
        t.name = "first.iso";
        t.sizeBytes = 1 << 20;
        t.doneBytes = 1 << 18;
        sim.board().add(t);
    }
    // The client started, online, with its window hidden in the tray.
    void launch() {
        ClientCore::Options options;
        options.wallClock = &clock;
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"}, std::move(options));
        ASSERT_TRUE(client->start());
        client->window().show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return online(); }, 10000));
        client->window().hide();
    }
    bool online() const {
        auto* label = client->window().findChild<QLabel*>("Lab_ConnectStatus_Main");
        return label && label->text() == MessageTexts::english()[Msg::FormMainMsg6];
    }
    ui::MainTray& tray() { return *client->window().tray(); }
    // Opens the tray's menu as the desktop does (its marks come up to date), then picks the
    // entry.
    void choose(const QString& entry) {
        QMenu* menu = tray().menu();
        emit menu->aboutToShow();
        QAction* a = tray().action(entry);
        ASSERT_NE(a, nullptr) << entry.toStdString();
        ASSERT_TRUE(a->isEnabled()) << entry.toStdString();
        a->trigger();
    }
    bool checked(const QString& entry) {
        emit tray().menu()->aboutToShow();
        QAction* a = tray().action(entry);
        return a && a->isChecked();
    }
    std::string status(const char* id) {
        const auto t = sim.board().find(id);
        return t ? t->status : std::string();
    }
    std::string setting(const char* key) { return sim.settings().value(key); }
    QMessageBox* warning() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TrayWarning" && w->isVisible())
                return qobject_cast<QMessageBox*>(w);
        return nullptr;
    }

    ManualClock clock;
};

TEST_F(TrayWindow, SpeedLimitsReachTheRouterThroughTheBitTorrentSettings) {
    writeSettings(1);
    launch();
    using Dir = SpeedDirection;
    // The router's own limits (download unlimited, upload 100 KB/s) are marked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return checked(ui::MainTray::limitEntryName(Dir::Upload, SpeedLimit::limited(100)));
        },
        5000));
    EXPECT_TRUE(checked(ui::MainTray::limitEntryName(Dir::Download, SpeedLimit::unlimited())));
    EXPECT_TRUE(tray().toolTip().contains("Upload limit: 100 KB/s"));

    struct Case {
        Dir direction;
        SpeedLimit limit;
        const char* onKey;
        const char* on;
        const char* rateKey;
        const char* rate;
    };
    const Case cases[] = {
        {Dir::Download, SpeedLimit::limited(500), "Down_limit", "1", "Down_rate", "500"},
        {Dir::Upload, SpeedLimit::limited(20), "Up_limit", "1", "Up_rate", "20"},
        {Dir::Download, SpeedLimit::unlimited(), "Down_limit", "0", "Down_rate", "500"},
        {Dir::Upload, SpeedLimit::unlimited(), "Up_limit", "0", "Up_rate", "20"},
    };
    for (const Case& c : cases) {
        const QString entry = ui::MainTray::limitEntryName(c.direction, c.limit);
        choose(entry);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return setting(c.onKey) == c.on && setting(c.rateKey) == c.rate; }, 5000))
            << entry.toStdString() << ": " << setting(c.onKey) << " " << setting(c.rateKey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return checked(entry); }, 5000)) << entry.toStdString();
        EXPECT_FALSE(client->window().isVisible()) << "the window stays in the tray";
    }
    // Nothing else the router holds was changed on the way.
    for (const auto& [key, value] : {std::pair("Max_peer", "240"), std::pair("Auth_type", "1"),
                                     std::pair("Peer_port", "51413"), std::pair("Enable_dht", "1"),
                                     std::pair("Max_torrent_peer", "60")})
        EXPECT_EQ(setting(key), value) << key;
    EXPECT_EQ(warning(), nullptr);
}

TEST_F(TrayWindow, ALimitTheRouterDidNotTakeIsSaid) {
    writeSettings(1);
    launch();
    routersim::Faults refuse;
    refuse.closeWithoutReply = true;
    refuse.onlyTarget = "FV_APPLY";
    sim.faults(Listener::Service).set(refuse);
    const QString entry =
        ui::MainTray::limitEntryName(SpeedDirection::Download, SpeedLimit::limited(1000));
    choose(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return warning() != nullptr; }, 10000));
    EXPECT_EQ(warning()->text(), ClientTexts::english()[Ct::TrayLimitFailed]);
    EXPECT_EQ(setting("Down_limit"), "0");
    EXPECT_FALSE(checked(entry)) << "the mark stays on what the router has";
    EXPECT_TRUE(
        checked(ui::MainTray::limitEntryName(SpeedDirection::Download, SpeedLimit::unlimited())));
    warning()->close();
}

TEST_F(TrayWindow, PauseAllAndResumeAllWorkWithTheWindowHidden) {
    writeSettings(1);
    launch();
    choose("PauseAll_TrayPopup_Main");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("7") == "Paused"; }, 5000));
    choose("ResumeAll_TrayPopup_Main");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("7") == "Downloading"; }, 5000));
    EXPECT_FALSE(client->window().isVisible());
}

TEST_F(TrayWindow, APauseForResumesAfterARestartWhenItsTimeIsUp) {
    writeSettings(1);
    launch();
    choose(ui::MainTray::pauseEntryName(30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("7") == "Paused"; }, 5000));
    QAction* until = tray().action("PausedUntil_TrayPopup_Main");
    ASSERT_NE(until, nullptr);
    EXPECT_TRUE(until->isVisible());
    const QString time = TrayStatus::clockTime(clock.nowMs() + 30 * kMinute, QLocale());
    EXPECT_EQ(until->text(), "Paused until " + time);
    EXPECT_TRUE(tray().toolTip().contains("Paused until " + time));
    quit();

    // Twenty minutes later the client starts again: still paused, the menu says until when.
    clock.advance(20 * kMinute);
    launch();
    EXPECT_TRUE(tray().action("PausedUntil_TrayPopup_Main")->isVisible());
    EXPECT_EQ(tray().action("PausedUntil_TrayPopup_Main")->text(), "Paused until " + time);
    QTest::qWait(2 * PauseSchedule::kCheckIntervalMs);
    EXPECT_EQ(status("7"), "Paused");

    clock.advance(10 * kMinute);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("7") == "Downloading"; }, 10000));
    EXPECT_FALSE(tray().action("PausedUntil_TrayPopup_Main")->isVisible());
    EXPECT_FALSE(QFile::exists(dir.file(PauseSchedule::kFileName)));

    // Resumed once: a task paused by hand afterwards stays paused.
    sim.board().command("paused", "7");
    QTest::qWait(2 * PauseSchedule::kCheckIntervalMs);
    EXPECT_EQ(status("7"), "Paused");
}

}  // namespace
}  // namespace fv::test
