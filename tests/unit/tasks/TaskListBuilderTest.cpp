/*
 * Tests TaskListBuilder, which turns a TaskTable parsed from a router report, plus a list of
 * upload queue entries, into list rows. The report's tasks come first in report order, then one
 * row per queue entry. Each report text is read once into typed fields (state, progress, byte
 * amounts), while the router's wording is kept for display. A progress that is not a number either
 * stops the build and logs, or, with BadProgress::ShowBlank, leaves that cell blank and records
 * the task's caption.
 */
#include <gtest/gtest.h>

#include "TaskTestDoubles.h"
#include "platform/DebugLog.h"
#include "tasks/TaskCells.h"
#include "tasks/TaskListBuilder.h"
#include "tasks/TaskTable.h"

namespace fv {
namespace {

using Row = TaskListRow;
using test::taskLine;

// The caption and the seven column texts the row shows.
QStringList texts(const Row& row) {
    // One string per shown cell, caption first, read back through TaskCells so the tests compare
    // what the list would draw.
    QStringList out{row.caption};
    for (int column = 0; column < Row::ColumnCount; ++column)
        out << TaskCells::text(row, column);
    return out;
}

// Status Vfat4G shows as Format Error, progress fractions show as percentages (0.5 as 50%), and
// the speeds come from taskLine's defaults. Upload rows get the caption zzz999, 0% and the queue's
// status; x.torrent gets type BT, while y.nzb and z.TORRENT get NZB.
TEST(TaskListBuilder, RouterRowsThenUploadRows) {
    TaskTable table;
    table.parseReport("[" + taskLine("11", "a.iso", "0.5", "1.2 GB", "Vfat4G", "BT") + "\n," +
                      taskLine("12", "b.nzb", "1", "900 MB", "Paused", "NZB") + "]");
    const std::vector<QueueRow> queue = {
        {QStringLiteral("x.torrent"), QStringLiteral("in progress"), 7},
        {QStringLiteral("y.nzb"), QStringLiteral("Done"), 8},
        {QStringLiteral("z.TORRENT"), QStringLiteral("in progress"), 9},
    };
    const ListBuildResult result = TaskListBuilder::buildRows(table, queue);
    EXPECT_FALSE(result.failed);
    const std::vector<QStringList> expected = {
        {"11", "a.iso", "BT", "50%", "Format Error", "1.2 GB", "10 KBps", "2 KBps"},
        {"12", "b.nzb", "NZB", "100%", "Paused", "900 MB", "10 KBps", "2 KBps"},
        {"zzz999", "x.torrent", "BT", "0%", "in progress", "", "", ""},
        {"zzz999", "y.nzb", "NZB", "0%", "Done", "", "", ""},
        {"zzz999", "z.TORRENT", "NZB", "0%", "in progress", "", "", ""},  // case-sensitive
    };
    ASSERT_EQ(result.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(texts(result.rows[i]), expected[i]) << i;
    // Each upload row knows the queue entry it stands for, so Remove takes exactly that one.
    EXPECT_EQ(result.rows[0].queueEntryId, 0u);
    // Row 3 is y.nzb, the queue's entry 8, while router row 0 carries 0.
    EXPECT_EQ(result.rows[3].queueEntryId, 8u);
}

// The report's texts are read once, here: the state, the fraction done and the amounts.
TEST(TaskListBuilder, ReadsTheValuesOnce) {
    TaskTable table;
    // Sizes use binary multiples, so 1.5 GB is 1.5 × 1024³ bytes and 10 KBps is 10240 bytes a
    // second; "1,5 GB" reads the same as "1.5 GB". An unreadable amount keeps its text but has no
    // byte count. An unknown status becomes TaskState::Other with its word kept, and a queued
    // upload is Sending at progress 0.
    table.parseReport(taskLine("11", "a.iso", "0.25", "1.5 GB", "Seeding") + "\n" +
                      taskLine("12", "b.nzb", "1", "garbage", "Vfat4G", "NZB") + "\n" +
                      taskLine("13", "c.iso", "0.5", "1,5 GB", "Checking"));
    const ListBuildResult result = TaskListBuilder::buildRows(
        table, {{QStringLiteral("q.torrent"), QStringLiteral("in progress"), 3}});
    ASSERT_EQ(result.rows.size(), 4u);
    const Row& a = result.rows[0];
    EXPECT_EQ(a.state(), TaskState::Seeding);
    EXPECT_EQ(a.progress, 0.25);
    EXPECT_EQ(a.size.bytes, 1.5 * 1024 * 1024 * 1024);
    EXPECT_EQ(a.downloadSpeed.bytes, 10.0 * 1024);
    EXPECT_EQ(a.uploadSpeed.bytes, 2.0 * 1024);
    const Row& b = result.rows[1];
    EXPECT_EQ(b.state(), TaskState::FormatError);
    EXPECT_EQ(b.size.bytes, std::nullopt) << "garbage is no amount";
    EXPECT_EQ(b.size.wording, "garbage") << "but shows as the router wrote it";
    const Row& c = result.rows[2];
    EXPECT_EQ(c.size.bytes, 1.5 * 1024 * 1024 * 1024) << "a comma as the decimal separator";
    EXPECT_EQ(c.state(), TaskState::Other);
    EXPECT_EQ(c.status.text(), "Checking");
    const Row& q = result.rows[3];
    EXPECT_EQ(q.state(), TaskState::Sending);
    EXPECT_EQ(q.progress, 0.0);
    EXPECT_EQ(q.size.bytes, std::nullopt);
}

// Task 2's "n/a" stops the build. result.failed is set and only task 1, read before it, is kept.
// Task 3 and the upload row are never added, and the catch message is logged.
TEST(TaskListBuilder, ProgressThatIsNotANumberStopsTheBuildAndLogs) {
    LogCapture log;
    TaskTable table;
    table.parseReport(taskLine("1", "a", "0.25") + "\n" + taskLine("2", "b", "n/a") + "\n" +
                      taskLine("3", "c", "0"));
    const ListBuildResult result = TaskListBuilder::buildRows(
        table, {{QStringLiteral("q.torrent"), QStringLiteral("in progress")}});
    EXPECT_TRUE(result.failed);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].caption, QStringLiteral("1"));
    EXPECT_TRUE(
        log.contains("catch error : in ParseFVPageResultToListViewThread_Main(), E.Message = "));
}

// A listing (fvctl) shows every task: the broken one with a blank progress.
TEST(TaskListBuilder, ProgressThatIsNotANumberLeftBlankWhenAskedTo) {
    TaskTable table;
    table.parseReport(taskLine("1", "a", "0.25") + "\n" + taskLine("2", "b", "n/a") + "\n" +
                      taskLine("3", "c", "0"));
    const ListBuildResult result = TaskListBuilder::buildRows(
        table, {{QStringLiteral("q.torrent"), QStringLiteral("in progress")}},
        BadProgress::ShowBlank);
    // With ShowBlank all four rows are built. Row 1 shows an empty progress while its other cells
    // keep taskLine's defaults, and the failing task's caption "2" is listed in
    // unreadableProgress.
    EXPECT_FALSE(result.failed);
    ASSERT_EQ(result.rows.size(), 4u);
    EXPECT_EQ(texts(result.rows[1]),
              (QStringList{"2", "b", "BT", "", "Downloading", "1.2 GB", "10 KBps", "2 KBps"}));
    EXPECT_EQ(result.rows[2].caption, QStringLiteral("3"));
    EXPECT_EQ(result.rows[3].caption, QStringLiteral("zzz999"));
    EXPECT_EQ(result.unreadableProgress, (std::vector<QString>{QStringLiteral("2")}));
}

// An empty report yields no router rows, so the single row is the upload row.
TEST(TaskListBuilder, EmptyReportLeavesOnlyUploadRows) {
    TaskTable table;
    table.parseReport("");
    const ListBuildResult result = TaskListBuilder::buildRows(
        table, {{QStringLiteral("q.nzb"), QStringLiteral("in progress")}});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_TRUE(result.rows[0].isUploadRow());
}

// buildRows gives an upload row a type and 0%; the offline row leaves type and progress blank and
// shows only caption, name and queue status.
TEST(TaskListBuilder, OfflineUploadRowHasNoTypeOrProgress) {
    const Row row =
        TaskListBuilder::offlineUploadRow({QStringLiteral("f.torrent"), QStringLiteral("Done")});
    EXPECT_EQ(texts(row), (QStringList{"zzz999", "f.torrent", "", "", "Done", "", "", ""}));
}

}  // namespace
}  // namespace fv
