// The tray's speed limits over the router's BitTorrent record: what is current, and the record
// written back with one limit changed and everything else as read.
#include <gtest/gtest.h>

#include <QDateTime>

#include "app/tray/SpeedLimit.h"
#include "app/tray/TrayStatus.h"

namespace fv {
namespace {

using Kind = SpeedLimit::Kind;

// A record as read from the router: download unlimited but keeping a rate of 750, upload limited
// to 100.
RouterBtSettings asRead() {
    RouterBtSettings bt;
    bt.Enable_peer_port = "1";
    bt.Peer_port = "6881";
    bt.Down_limit = "0";
    bt.Down_rate = "750";
    bt.Up_limit = "1";
    bt.Up_rate = "100";
    bt.Auth_type = "2";
    bt.Max_torrent_peer = "60";
    bt.Max_peer = "240";
    bt.Enable_dht = "1";
    bt.Enable_pex = "0";
    return bt;
}

TEST(SpeedLimit, ReadsTheCurrentLimitOfEachDirection) {
    struct Case {
        const char* limit;
        const char* rate;
        SpeedLimit expected;
    };
    // Limit "0" means unlimited whatever the rate. "1" needs a whole non-negative rate, with
    // spaces around it trimmed. An empty, non-numeric, negative or oversized rate, or a limit
    // other than "0" or "1", gives a default SpeedLimit.
    const Case cases[] = {
        {"0", "750", SpeedLimit::unlimited()},
        {"1", "750", SpeedLimit::limited(750)},
        {" 1 ", " 20 ", SpeedLimit::limited(20)},
        {"1", "", {}},
        {"1", "fast", {}},
        {"1", "-5", {}},
        {"1", "99999999999", {}},
        {"", "750", {}},
        {"2", "750", {}},
    };
    for (const Case& c : cases) {
        RouterBtSettings bt;
        bt.Down_limit = c.limit;
        bt.Down_rate = c.rate;
        bt.Up_limit = c.limit;
        bt.Up_rate = c.rate;
        EXPECT_EQ(SpeedLimit::of(bt, SpeedDirection::Download), c.expected) << c.limit << c.rate;
        EXPECT_EQ(SpeedLimit::of(bt, SpeedDirection::Upload), c.expected) << c.limit << c.rate;
    }
    // Default settings, with no field filled, read as Unknown.
    EXPECT_EQ(SpeedLimit::of(RouterBtSettings{}, SpeedDirection::Download).kind, Kind::Unknown)
        << "never read";
}

TEST(SpeedLimit, ChangesOneLimitAndKeepsTheRestOfTheRecord) {
    const RouterBtSettings read = asRead();
    RouterBtSettings down =
        SpeedLimit::applied(read, SpeedDirection::Download, SpeedLimit::limited(500));
    EXPECT_EQ(down.Down_limit, "1");
    EXPECT_EQ(down.Down_rate, "500");
    EXPECT_EQ(down.Up_limit, "1");
    EXPECT_EQ(down.Up_rate, "100");
    EXPECT_EQ(down.Auth_type, "2");
    EXPECT_EQ(down.Max_torrent_peer, "60");
    EXPECT_EQ(down.Max_peer, "240");
    EXPECT_EQ(down.Enable_dht, "1");
    EXPECT_EQ(down.Enable_pex, "0");
    // The fields the router does not report, as the Bit Torrent page's apply fills them.
    EXPECT_EQ(down.peer_port_change, "1");
    // bt_port_tmp is copied from the Peer_port as read.
    EXPECT_EQ(down.bt_port_tmp, "6881");
    EXPECT_EQ(down.Peer_port, "6881");
    EXPECT_EQ(down.Select_port, "0");

    const RouterBtSettings up =
        SpeedLimit::applied(read, SpeedDirection::Upload, SpeedLimit::unlimited());
    EXPECT_EQ(up.Up_limit, "0");
    EXPECT_EQ(up.Up_rate, "100") << "the page keeps the old rate for next time";
    EXPECT_EQ(up.Down_limit, "0");
    EXPECT_EQ(up.Down_rate, "750");
    // Reading the written record back gives the limit that was applied.
    EXPECT_EQ(SpeedLimit::of(up, SpeedDirection::Upload), SpeedLimit::unlimited());
}

TEST(TrayStatus, TheTooltipTellsSpeedsActiveTasksLimitsAndThePause) {
    TrayStatus s;
    // With the C locale, speeds get one decimal: 12.25 shows as 12.3 and 3.0 as 3.0.
    s.speeds = {12.25, 3.0};
    s.activeTasks = 3;
    const ClientTexts& en = ClientTexts::english();
    EXPECT_EQ(s.toolTip(en, QLocale::c()),
              "The New Ferrovane\nDown 12.3 KB/s, Up 3.0 KB/s\nActive tasks: 3");
    s.downLimit = SpeedLimit::limited(500);
    // An unlimited upload adds no line to the tooltip; only the limited download does.
    s.upLimit = SpeedLimit::unlimited();
    const QDateTime at(QDate(2026, 12, 13), QTime(18, 42));
    // Built from a local date and time, so the tooltip shows 18:42 in the C locale's 24-hour form
    // whatever the machine's time zone.
    s.pausedUntilMs = at.toMSecsSinceEpoch();
    EXPECT_EQ(s.toolTip(en, QLocale::c()),
              "The New Ferrovane\nDown 12.3 KB/s, Up 3.0 KB/s\nActive tasks: 3\n"
              "Download limit: 500 KB/s\nPaused until 18:42");
    // clockTime follows the given locale: US English gives the 12-hour form with AM/PM.
    EXPECT_EQ(TrayStatus::clockTime(at.toMSecsSinceEpoch(),
                                    QLocale(QLocale::English, QLocale::UnitedStates)),
              "6:42 PM");
}

}  // namespace
}  // namespace fv
