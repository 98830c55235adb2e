/*
 * Checks the rules behind the task context menu, the busy overlay and the tray's speed totals,
 * each built directly from plain inputs and compared with fixed expectations. The menu plan turns
 * a remote flag, a task name, a status and a share-check answer into entries, a window height and
 * a popup top. The ticker is driven tick by tick after start(). The speed tests feed table rows
 * whose cells 5 and 6 hold the down and up speed texts.
 */
#include <gtest/gtest.h>

#include "app/setup/BusyOverlayTicker.h"
#include "app/tasklist/TaskMenuPlan.h"
#include "app/tray/TransferDigest.h"
#include "app/tray/TrayStatus.h"
#include "tasklist/TableRows.h"

namespace fv {
namespace {

// Each status string goes through TaskStatus::fromReport, so only the exact reported words count.
// A remote task always gets the single remote entry and no check. A named local task that is
// Finished or Seeding needs the share check. Play is added only for a File, and a Missing entry or
// an unanswered check disables both entries.
TEST(TaskMenuPlan, EntriesByModeStatusAndShare) {
    struct Case {
        const char* what;
        bool remote;
        const char* name;
        const char* status;
        std::optional<ShareEntryKind> kind;  // nothing: the check has not answered
        std::vector<TaskMenuEntry> entries;
        // Expected result of needsShareCheck for the same remote flag, name and state.
        bool checks;
    };
    const std::vector<TaskMenuEntry> openOnly = {{"Open Directory", true}};
    // Shown while the share check is pending or after it reports the entry missing.
    const std::vector<TaskMenuEntry> bothOff = {{"Open Directory", false}, {"Play", false}};
    const Case cases[] = {
        {"remote",
         true,
         "a.mkv",
         "Finished",
         ShareEntryKind::File,
         {{"Open Directory via Veyra", true}},
         false},
        {"downloading", false, "a.mkv", "Downloading", ShareEntryKind::File, openOnly, false},
        {"finished file",
         false,
         "a.mkv",
         "Finished",
         ShareEntryKind::File,
         {{"Open Directory", true}, {"Play", true}},
         true},
        {"seeding folder", false, "dir", "Seeding", ShareEntryKind::Folder, openOnly, true},
        {"missing", false, "gone", "Finished", ShareEntryKind::Missing, bothOff, true},
        {"check running", false, "a.mkv", "Seeding", std::nullopt, bothOff, true},
        {"running task, no check needed", false, "a", "Paused", std::nullopt, openOnly, false},
        {"no name", false, "", "Finished", ShareEntryKind::File, openOnly, false},
        {"status is exact", false, "a", "finished", ShareEntryKind::File, openOnly, false},
    };
    for (const Case& c : cases) {
        // Matching is case-sensitive, so "finished" does not give the Finished state and the case
        // falls back to openOnly.
        const TaskState state = TaskStatus::fromReport(QString::fromUtf8(c.status)).state;
        const TaskMenuPlan plan = TaskMenuPlan::make(c.remote, c.name, state, c.kind);
        ASSERT_EQ(plan.entries().size(), c.entries.size()) << c.what;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(plan.entries()[i].text, c.entries[i].text) << c.what;
            EXPECT_EQ(plan.entries()[i].enabled, c.entries[i].enabled) << c.what;
        }
        // Each entry is 30 pixels tall plus 4, so two entries give 64 and one gives 34.
        EXPECT_EQ(plan.windowHeight(), 30 * static_cast<int>(c.entries.size()) + 4) << c.what;
        // The check decision ignores the share kind, because it is made before any answer exists.
        EXPECT_EQ(TaskMenuPlan::needsShareCheck(c.remote, c.name, state), c.checks) << c.what;
    }
}

TEST(TaskMenuPlan, OpensBelowTheFirstLineAndAtTheOthers) {
    const int expected[] = {40, 40, 70, 100, 130};  // lines 1..5, line tops 10 and 40
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(TaskMenuPlan::top(line, 10, 40), expected[line - 1]) << line;
}

// Each tick adds two dots, one then three then five, and after five it wraps back to one.
TEST(BusyOverlayTicker, AnimatesDotsWhileRunning) {
    BusyOverlayTicker t;
    t.start();
    const char* expected[] = {"connecting.", "connecting...", "connecting.....", "connecting."};
    for (const char* text : expected) {
        EXPECT_EQ(t.tick(), BusyOverlayTicker::Outcome::Continue);
        EXPECT_EQ(t.text(), QString::fromUtf8(text));
    }
}

// Clearing running before the first tick closes the overlay at once and resets the counter to 0.
TEST(BusyOverlayTicker, DetectionEndingEarlyClosesAtTheNextTick) {
    BusyOverlayTicker t;
    t.start();
    t.setRunning(false);
    EXPECT_EQ(t.tick(), BusyOverlayTicker::Outcome::Close);
    EXPECT_EQ(t.counter(), 0);
}

// Ticks 1 to 60 continue, the 61st gives up and leaves the ticker no longer running.
TEST(BusyOverlayTicker, GivesUpAtTheSixtyFirstTick) {
    BusyOverlayTicker t;
    t.start();
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(t.tick(), BusyOverlayTicker::Outcome::Continue) << i;
    EXPECT_EQ(t.tick(), BusyOverlayTicker::Outcome::GiveUp);
    EXPECT_FALSE(t.running());
}

// The tray counts the speeds the report was read into, in the router's KB (1024 bytes), the
// same amounts the time left and the order go by.
TEST(TransferDigest, CountsTheSpeedsInKBps) {
    struct Case {
        const char* text;
        double kbps;
    };
    // 1.5 MBps becomes 1.5 * 1024 = 1536 and 512 Bps becomes 512 / 1024 = 0.5. "2,5" reads the
    // comma as a decimal point. Empty, unreadable, negative and overflowing (1e999) texts all
    // count as 0.
    const Case cases[] = {{"12.5 KBps", 12.5},     {"3KBps", 3.0},     {"1.5 MBps", 1536.0},
                          {"512 Bps", 0.5},        {"2 KB/s", 2.0},    {"2,5 KB/s", 2.5},
                          {"2100.0 KB/s", 2100.0}, {"", 0.0},          {"fast", 0.0},
                          {"-4 KBps", 0.0},        {"1e999 KBps", 0.0}};
    for (const Case& c : cases) {
        test::TableRows rows;
        // The same text goes into both speed cells, so the down and up totals must agree.
        rows.rows.push_back({"1", {"a", "BT", "5%", "Downloading", "", c.text, c.text}});
        const TransferDigest::Totals t = TransferDigest::totalsKBps(rows);
        EXPECT_DOUBLE_EQ(t.down, c.kbps) << c.text;
        EXPECT_DOUBLE_EQ(t.up, c.kbps) << c.text;
    }
}

TEST(TransferDigest, SumsSpeedsOfAllRows) {
    test::TableRows rows;
    // Down is 10.5 + 1024 + 2100 = 3134.5 and up is 1 + 0 + 142.1 = 143.1, since "garbage" counts
    // as 0.
    rows.rows.push_back({"1", {"a", "BT", "5%", "Downloading", "", "10.5 KBps", "1 KBps"}});
    rows.rows.push_back({"2", {"b", "BT", "5%", "Downloading", "", "1 MBps", "garbage"}});
    rows.rows.push_back({"3", {"c", "BT", "5%", "Downloading", "", "2100.0 KB/s", "142.1 KB/s"}});
    TrayStatus status;
    status.speeds = TransferDigest::totalsKBps(rows);
    // The C locale fixes the decimal point and the one-digit format the substring relies on.
    EXPECT_TRUE(status.toolTip(ClientTexts::english(), QLocale::c())
                    .contains("\nDown 3134.5 KB/s, Up 143.1 KB/s\n"));
}

}  // namespace
}  // namespace fv
