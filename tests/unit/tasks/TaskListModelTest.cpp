/*
 * Tests TaskListModel. It checks how compareRows orders two rows by one column, how sortByColumn
 * toggles direction and keeps the chosen order for every later replaceRows, and how the selection
 * follows its task by identifier or queue entry rather than by row number. It also checks the
 * change reporting the list view relies on: grouped updates emit rowsChanged once, every visible
 * change moves revision, and a refresh that keeps rows in place emits cellsChanged naming only the
 * changed cells. Rows are built through reportedRow, so values are read the way the list build
 * reads a report.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <functional>
#include <stdexcept>
#include <vector>

#include "ReportedTask.h"
#include "platform/DebugLog.h"
#include "tasks/TaskCells.h"
#include "tasks/TaskListModel.h"

namespace fv {
namespace {

using Row = TaskListRow;

// A row whose column shows value, read as the list build reads a report.
Row makeRow(const QString& caption, int column, const QString& value,
            const QString& status = QStringLiteral("Downloading")) {
    // Only the status and the chosen column are set here; the other columns hold whatever a fresh
    // test::TaskTexts holds.
    test::TaskTexts texts;
    texts[Row::Status] = status;
    texts[column] = value;
    return test::reportedRow(caption, texts);
}

// Reduces a comparison result to -1, 0 or 1, so cases can state the expected sign whatever
// magnitude compareRows returns.
int sign(int v) {
    return (v > 0) - (v < 0);
}

struct CompareCase {
    const char* what;
    int column;
    QString a;
    QString b;
    int ascending;  // sign of compare(a, b) in ascending order
};

class CompareByColumn : public ::testing::TestWithParam<CompareCase> {};

// The descending call must give the opposite sign, and 0 stays 0.
TEST_P(CompareByColumn, AscendingAndDescending) {
    const CompareCase& c = GetParam();
    // The identifiers order the other way round, so no column can pass by comparing them.
    const Row a = makeRow(QStringLiteral("2"), c.column, c.a);
    const Row b = makeRow(QStringLiteral("1"), c.column, c.b);
    EXPECT_EQ(sign(TaskListModel::compareRows(a, b, c.column, false)), c.ascending) << c.what;
    EXPECT_EQ(sign(TaskListModel::compareRows(a, b, c.column, true)), -c.ascending) << c.what;
}

// Names fold case and compare digit runs by value, so ep9 comes before ep10. Progress compares as
// a number, with a non-number counting as 0. Sizes compare in bytes with 1024 multiples, so 1024
// KB equals 1 MB. Speeds accept both KBps/MBps and KB/s/MB/s, and a blank or unreadable amount
// sorts below zero.
INSTANTIATE_TEST_SUITE_P(
    Columns, CompareByColumn,
    ::testing::Values(
        CompareCase{"name, case folded", Row::FileName, "abc", "ABD", -1},
        CompareCase{"name equal ignoring case", Row::FileName, "Task7", "tASK7", 0},
        CompareCase{"name: numbers by value", Row::FileName, "ep10.mkv", "ep9.mkv", 1},
        CompareCase{"name: a bare number by value", Row::FileName, "10", "9", 1},
        CompareCase{"name: accents beside their letters", Row::FileName, "\u00c9l\u00e9gie.flac",
                    "Zebra.iso", -1},
        CompareCase{"type", Row::Type, "NZB", "bt", 1},
        CompareCase{"status", Row::Status, "Paused", "downloading", 1},
        CompareCase{"progress numeric", Row::Progress, "9%", "10%", -1},
        CompareCase{"progress not a number counts as 0", Row::Progress, "x%", "0%", 0},
        CompareCase{"size: 900 MB below 1.2 GB", Row::Size, "900 MB", "1.2 GB", -1},
        CompareCase{"size: the router's binary multiples", Row::Size, "1024 KB", "1 MB", 0},
        CompareCase{"size: the router's text", Row::Size, "890.0 MB", "3.8 GB", -1},
        CompareCase{"size: plain bytes", Row::Size, "512 B", "1 KB", -1},
        CompareCase{"size: unitless", Row::Size, "2000", "1 KB", 1},
        CompareCase{"size: unreadable below nothing", Row::Size, "", "0 B", -1},
        CompareCase{"speed numeric", Row::DownloadSpeed, "9.5 KBps", "10 KBps", -1},
        CompareCase{"speed: the router's KB/s", Row::DownloadSpeed, "1992.0 KB/s", "142.1 KB/s", 1},
        CompareCase{"speed: MB/s above KB/s", Row::UploadSpeed, "1.0 MB/s", "999.0 KB/s", 1},
        CompareCase{"speed: MBps above KBps", Row::UploadSpeed, "5 MBps", "1 KBps", 1},
        CompareCase{"speed: blank below a standstill", Row::UploadSpeed, "", "0.0 KB/s", -1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A row captioned zzz999 whose status is Done, in progress or empty compares equal to the other
// row in every column and in both directions, even though their sizes are 1 GB and 1 MB.
TEST(TaskListCompare, RowsOutsideTheOrderEqualEverything) {
    const QString statuses[] = {QStringLiteral("Done"), QStringLiteral("in progress"), QString()};
    for (const QString& status : statuses) {
        for (int column = 0; column < Row::ColumnCount; ++column) {
            Row local =
                makeRow(QStringLiteral("zzz999"), Row::Size, QStringLiteral("1 GB"), status);
            Row other = makeRow(QStringLiteral("1"), Row::Size, QStringLiteral("1 MB"));
            EXPECT_EQ(TaskListModel::compareRows(local, other, column, false), 0);
            EXPECT_EQ(TaskListModel::compareRows(other, local, column, true), 0);
        }
    }
    // Only the exact words count: "Done!" takes part in the order.
    Row a =
        makeRow(QStringLiteral("2"), Row::FileName, QStringLiteral("a"), QStringLiteral("Done!"));
    Row b =
        makeRow(QStringLiteral("1"), Row::FileName, QStringLiteral("b"), QStringLiteral("Done!"));
    EXPECT_LT(TaskListModel::compareRows(a, b, Row::FileName, false), 0);
}

// The German default locale writes decimals with a comma. Sizes and speeds written with a point
// must still parse, and a progress written with a comma, as the list writes it, must still order.
TEST(TaskListCompare, CommaLocaleStillOrdersRouterNumbers) {
    // Saved here and put back at the end, so later tests run under the original locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        int column;
        const char* small;
        const char* large;
    } cases[] = {
        {Row::Size, "900 MB", "1.2 GB"},
        {Row::Size, "1.5 KB", "1.6 KB"},
        {Row::DownloadSpeed, "1.5 KBps", "1.75 KBps"},
        {Row::Progress, "12,3%", "12,4%"},  // as the list writes it under this locale
    };
    for (const auto& c : cases) {
        const Row a = makeRow(QStringLiteral("1"), c.column, QString::fromLatin1(c.small));
        const Row b = makeRow(QStringLiteral("2"), c.column, QString::fromLatin1(c.large));
        EXPECT_LT(TaskListModel::compareRows(a, b, c.column, false), 0)
            << c.small << " vs " << c.large;
    }
    QLocale::setDefault(saved);
}

// Sizes and speeds order by their amounts; as texts every one of these would come out wrong.
TEST(TaskListSort, AmountsOrderByNumberNotByText) {
    // Each list holds amounts whose text order differs from their numeric order; for example, 10
    // KB sorts as text before 9.5 KB.
    const struct {
        int column;
        std::vector<const char*> ascending;
    } cases[] = {
        {Row::Size, {"9.5 KB", "10 KB", "900 MB", "1.2 GB"}},
        {Row::DownloadSpeed, {"9.5 KBps", "10 KBps", "950.0 KB/s", "1.5 MBps"}},
        {Row::UploadSpeed, {"", "0.0 KB/s", "900 B/s", "9.5 KB/s", "10 KB/s"}},
    };
    for (const auto& c : cases) {
        std::vector<Row> rows;
        QStringList asText;
        // Fed in reverse, so only the order can put them right.
        for (auto it = c.ascending.rbegin(); it != c.ascending.rend(); ++it) {
            // The captions are just the insertion index; the check reads the shown cell texts.
            rows.push_back(makeRow(QString::number(rows.size()), c.column, *it));
            asText << QString::fromLatin1(*it);
        }
        TaskListModel model;
        model.replaceRows(rows);
        model.sortByColumn(c.column);  // descending
        model.sortByColumn(c.column);  // ascending
        QStringList shown;
        for (const Row& r : model.rows())
            shown << TaskCells::text(r, c.column);
        QStringList expected;
        for (const char* t : c.ascending)
            expected << QString::fromLatin1(t);
        EXPECT_EQ(shown, expected) << c.column;
        asText.sort();
        // The raw texts sorted as text must differ from the expected order, or the case could pass
        // under a plain text comparison.
        EXPECT_NE(asText, expected) << "a case text order would get right proves nothing";
    }
}

// Descending by size gives t2 (1.2 GB), t1 (900 MB), t3 (5 KB), which differs from the listed
// order.
std::vector<Row> sizeRows() {
    return {
        makeRow(QStringLiteral("t1"), Row::Size, QStringLiteral("900 MB")),
        makeRow(QStringLiteral("t2"), Row::Size, QStringLiteral("1.2 GB")),
        makeRow(QStringLiteral("t3"), Row::Size, QStringLiteral("5 KB")),
    };
}

// The row identifiers in shown order, which most order checks compare.
QStringList captions(const TaskListModel& model) {
    QStringList out;
    for (const Row& r : model.rows())
        out << r.caption;
    return out;
}

struct ClickCase {
    const char* what;
    std::vector<int> clicks;
    QStringList order;  // captions after the last click
    int sortState;
};

class SortClicks : public ::testing::TestWithParam<ClickCase> {};

// Clicking the same title again flips the direction, clicking another title starts that column
// descending, and sortColumn reports the last clicked column.
TEST_P(SortClicks, DirectionToggles) {
    const ClickCase& c = GetParam();
    TaskListModel model;
    std::vector<Row> rows = sizeRows();
    // These types and names make each column give its own order. By type descending, NZB, HTTP, BT
    // gives t1, t3, t2. By name descending, with case folded and numbers by value, it gives t1,
    // t2, t3.
    rows[0].type = QStringLiteral("NZB");
    rows[1].type = QStringLiteral("BT");
    rows[2].type = QStringLiteral("HTTP");
    rows[0].name = QStringLiteral("movie 10.mkv");
    rows[1].name = QStringLiteral("Movie 9.mkv");
    rows[2].name = QStringLiteral("alpha.iso");
    model.replaceRows(rows);
    for (int column : c.clicks)
        model.sortByColumn(column);
    EXPECT_EQ(captions(model), c.order) << c.what;
    EXPECT_EQ(model.sortState(), c.sortState) << c.what;
    EXPECT_EQ(model.sortColumn(), c.clicks.back()) << c.what;
}

// In every case the expected sortState is twice the clicked column, plus one when the last click
// made the order ascending: size, column 4, gives 8 then 9; type gives 2; name gives 0 then 1.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SortClicks,
    ::testing::Values(
        ClickCase{"size once: descending", {4}, {"t2", "t1", "t3"}, 8},
        ClickCase{"size twice: ascending", {4, 4}, {"t3", "t1", "t2"}, 9},
        ClickCase{"size three times: descending again", {4, 4, 4}, {"t2", "t1", "t3"}, 8},
        ClickCase{"size then type: descending by type", {4, 1}, {"t1", "t3", "t2"}, 2},
        ClickCase{"file name title orders by name, descending", {0}, {"t1", "t2", "t3"}, 0},
        ClickCase{"file name title twice: ascending", {0, 0}, {"t3", "t2", "t1"}, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// t1 is selected at row 0; after the descending size sort it sits at row 1, and the selection
// moves with it.
TEST(TaskListSort, SelectionFollowsTheIdentifier) {
    TaskListModel model;
    model.replaceRows(sizeRows());
    model.setSelectedRow(0);  // t1
    model.sortByColumn(Row::Size);
    ASSERT_EQ(captions(model), (QStringList{"t2", "t1", "t3"}));
    EXPECT_EQ(model.selectedRow(), 1);
}

// The two upload rows share the caption zzz999 and are not given entry ids. After sorting by type,
// selecting the second lands on an upload row with no upload row before it, that is, the first of
// them.
TEST(TaskListSort, SelectedUploadRowMovesToFirstUploadRow) {
    TaskListModel model;
    std::vector<Row> rows = sizeRows();
    rows.push_back(makeRow(QStringLiteral("zzz999"), Row::FileName, QStringLiteral("a.torrent"),
                           QStringLiteral("in progress")));
    rows.push_back(makeRow(QStringLiteral("zzz999"), Row::FileName, QStringLiteral("b.nzb"),
                           QStringLiteral("in progress")));
    model.replaceRows(rows);
    model.setSelectedRow(4);
    model.sortByColumn(Row::Type);
    ASSERT_TRUE(model.validRow(model.selectedRow()));
    EXPECT_EQ(model.row(model.selectedRow()).caption, QStringLiteral("zzz999"));
    for (int i = 0; i < model.selectedRow(); ++i)
        EXPECT_NE(model.row(i).caption, QStringLiteral("zzz999"));
}

// Row t3's caption is emptied to check that an absent selection is not matched to the row whose
// identifier is empty.
TEST(TaskListSort, NoSelectionStaysNoneEvenWithAnEmptyIdentifier) {
    TaskListModel model;
    std::vector<Row> rows = sizeRows();
    rows[2].caption.clear();
    model.replaceRows(rows);
    model.sortByColumn(Row::Size);
    EXPECT_EQ(model.selectedRow(), -1);
}

// Every third row is an upload row, which compares equal to every row, so the rows do not form a
// single chain of order; the sort must still stay in bounds and keep all 300 rows. Sizes are (i ×
// 37) mod 101 MB, so row 3, for example, is 10 MB, which spreads the values out of order.
TEST(TaskListSort, ManyRowsEqualToEverythingStayInBoundsAndKeepEveryRow) {
    TaskListModel model;
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i) {
        const bool local = i % 3 == 0;
        rows.push_back(makeRow(local ? QStringLiteral("zzz999") : QString::number(i), Row::Size,
                               QString::number((i * 37) % 101) + QStringLiteral(" MB"),
                               local ? QStringLiteral("in progress") : QStringLiteral("Seeding")));
    }
    model.replaceRows(rows);
    model.sortByColumn(Row::Size);
    ASSERT_EQ(model.rowCount(), 300);
    QStringList before, after;
    // Caption plus size text, sorted on both sides, shows that each row survives exactly once,
    // whatever order the model chose.
    for (const Row& r : rows)
        before << r.caption + r.size.wording;
    for (const Row& r : model.rows())
        after << r.caption + r.size.wording;
    before.sort();
    after.sort();
    EXPECT_EQ(before, after);
}

TEST(TaskListModel, RebuildKeepsTheSelectedTaskAndResetClearsIt) {
    TaskListModel model;
    model.replaceRows(sizeRows());
    model.setTopRow(1);
    model.selectDrawnLine(1);
    EXPECT_EQ(model.selectedRow(), 2);
    model.replaceRows(sizeRows());
    EXPECT_EQ(model.selectedRow(), 2);
    model.resetView();
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_EQ(model.topRow(), 0);
}

// The order a title click chose holds for every list the refresh delivers, in the router's
// order or not, and for the rows of files waiting in the queue, which keep their places.
TEST(TaskListSort, TheChosenOrderHoldsAtEveryRefresh) {
    // Before any click the rows keep the order given; after a size click every replaceRows sorts
    // again.
    TaskListModel model;
    model.replaceRows(sizeRows());
    EXPECT_FALSE(model.sorted()) << "the router's order until a title is clicked";
    model.sortByColumn(Row::Size);
    ASSERT_TRUE(model.sorted());
    ASSERT_EQ(captions(model), (QStringList{"t2", "t1", "t3"}));

    // t3 grows to 2.0 GB and one upload row is added, so descending gives t3, t2, t1, with the
    // upload row last.
    std::vector<Row> next = sizeRows();
    next[2].size = ByteAmount::fromReport(QStringLiteral("2.0 GB"));  // t3 grew
    next.push_back(makeRow(QStringLiteral("zzz999"), Row::FileName, QStringLiteral("q.torrent"),
                           QStringLiteral("in progress")));
    model.replaceRows(next);
    EXPECT_EQ(captions(model), (QStringList{"t3", "t2", "t1", "zzz999"}));
    model.replaceRows(next);
    EXPECT_EQ(captions(model), (QStringList{"t3", "t2", "t1", "zzz999"})) << "and the next";
    EXPECT_EQ(model.sortState(), 8) << "a refresh does not toggle the direction";

    // A second click flips to ascending, and the next replaceRows applies it: t1 at 900 MB, t2 at
    // 1.2 GB, t3 at 2.0 GB.
    model.sortByColumn(Row::Size);
    model.replaceRows(next);
    EXPECT_EQ(captions(model), (QStringList{"t1", "t2", "t3", "zzz999"})) << "ascending now";
}

// restoreSort accepts the size column with state 9 before any rows exist, so the first list
// arrives sorted ascending: t3 (5 KB), then t1, then t2.
TEST(TaskListSort, ARestoredOrderAppliesToTheFirstList) {
    TaskListModel model;
    ASSERT_TRUE(model.restoreSort(Row::Size, 9));
    EXPECT_TRUE(model.sorted());
    model.replaceRows(sizeRows());
    EXPECT_EQ(captions(model), (QStringList{"t3", "t1", "t2"})) << "second direction: ascending";
}

// The selection names a task, not a row number: a refresh that moves the task (a task above it
// went, or the chosen order put it elsewhere) moves the selection with it.
TEST(TaskListSort, TheSelectionFollowsItsTaskAcrossRefreshes) {
    // Builds an upload row with a given queue entry id, the key the selection follows for queued
    // files, since they all share one caption.
    auto upload = [](uint64_t entry, const char* name) {
        Row r = makeRow(QStringLiteral("zzz999"), Row::FileName, QString::fromLatin1(name),
                        QStringLiteral("in progress"));
        r.queueEntryId = entry;
        return r;
    };
    struct Case {
        const char* what;
        bool sorted;
        int select;
        std::vector<Row> next;
        int expected;
    };
    const std::vector<Row> first = {sizeRows()[0], sizeRows()[1], sizeRows()[2], upload(1, "a"),
                                    upload(2, "b")};
    // t2 moves from row 1 to 0. t1 moves from 0 to 2 when the rows are reversed. T2 still matches
    // t2, so identifiers compare ignoring case, and a missing t2 clears the selection. Sorted
    // descending, t1 falls from row 1 to 2 once t3 reaches 9 GB. Entry 2 moves from row 4 to 1,
    // and entry 1 leaving clears the selection even though other upload rows remain.
    const Case cases[] = {
        {"a task above went", false, 1, {sizeRows()[1], sizeRows()[2]}, 0},
        {"the router reordered", false, 0, {sizeRows()[2], sizeRows()[1], sizeRows()[0]}, 2},
        {"the identifier in another case", false, 1, {makeRow("T2", Row::Size, "1 MB")}, 0},
        {"the task went", false, 1, {sizeRows()[0], sizeRows()[2]}, -1},
        {"sorted, a task grew past it",
         true,
         1,
         {sizeRows()[0], sizeRows()[1], makeRow("t3", Row::Size, "9 GB")},
         2},
        {"a queued file by its entry",
         false,
         4,
         {sizeRows()[0], upload(2, "b"), upload(3, "c")},
         1},
        {"a queued file that was sent", false, 3, {sizeRows()[0], upload(2, "b")}, -1},
    };
    for (const Case& c : cases) {
        TaskListModel model;
        model.replaceRows(first);
        if (c.sorted)
            model.sortByColumn(Row::Size);  // t2, t1, t3
        model.setSelectedRow(c.select);
        model.replaceRows(c.next);
        EXPECT_EQ(model.selectedRow(), c.expected) << c.what;
    }
}

TEST(TaskListModel, openDrawnLine) {
    TaskListModel model;
    std::vector<Row> rows = sizeRows();
    rows[1].name = QStringLiteral("b.iso");
    rows[2].name = QStringLiteral("c.iso");
    model.replaceRows(rows);
    model.setTopRow(1);
    int views = 0;
    // Line 2 shows no row, and row 0 (not shown) has no name either way.
    EXPECT_FALSE(model.openDrawnLine(2, [&] { ++views; }));
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_TRUE(model.openDrawnLine(1, [&] { ++views; }));
    EXPECT_EQ(views, 1);
    EXPECT_EQ(model.selectedRow(), 2);
    LogCapture log;
    EXPECT_TRUE(model.openDrawnLine(0, [] { throw std::runtime_error("share gone"); }));
    EXPECT_TRUE(
        log.contains("FVPageInfoImageListViewLineOnDblClickAction(); E.Message = share gone"));
}

// Changes between beginUpdate and endUpdate emit nothing. endUpdate emits rowsChanged once for all
// three changes, and a plain replaceRows emits once on its own.
TEST(TaskListModel, GroupedChangesRepaintOnce) {
    TaskListModel model;
    QSignalSpy spy(&model, &TaskListModel::rowsChanged);
    model.beginUpdate();
    model.appendRow(makeRow("a", Row::Size, "1 B"));
    model.appendRow(makeRow("b", Row::Size, "1 B"));
    model.removeRow(0);
    EXPECT_EQ(spy.count(), 0);
    model.endUpdate();
    EXPECT_EQ(spy.count(), 1);
    model.replaceRows(sizeRows());
    EXPECT_EQ(spy.count(), 2);
}

// The list skips its once-a-second redraw while the revision stands still, so every change it
// shows must move it, grouped or not.
TEST(TaskListModel, EveryShownChangeMovesTheRevision) {
    // Each case starts from a fresh model holding sizeRows and only checks that revision differs
    // after the change.
    const struct {
        const char* what;
        std::function<void(TaskListModel&)> change;
    } cases[] = {
        {"rows reordered",
         [](TaskListModel& m) {
             m.replaceRows({sizeRows()[2], sizeRows()[0], sizeRows()[1]});
         }},
        {"one cell changed",
         [](TaskListModel& m) {
             std::vector<Row> next = sizeRows();
             next[1].size = ByteAmount::fromReport(QStringLiteral("2 GB"));
             m.replaceRows(next);
         }},
        {"row appended", [](TaskListModel& m) { m.appendRow(makeRow("z", Row::Size, "1 B")); }},
        {"row removed", [](TaskListModel& m) { m.removeRow(0); }},
        {"cleared", [](TaskListModel& m) { m.clear(); }},
        {"selection", [](TaskListModel& m) { m.setSelectedRow(1); }},
        {"scrolled", [](TaskListModel& m) { m.setTopRow(1); }},
        {"view reset", [](TaskListModel& m) { m.resetView(); }},
        {"sorted", [](TaskListModel& m) { m.sortByColumn(Row::Size); }},
        {"grouped",
         [](TaskListModel& m) {
             m.beginUpdate();
             m.removeRow(0);
             m.endUpdate();
         }},
    };
    for (const auto& c : cases) {
        TaskListModel model;
        model.replaceRows(sizeRows());
        const uint64_t before = model.revision();
        c.change(model);
        EXPECT_NE(model.revision(), before) << c.what;
    }
}

// A refresh that keeps the same tasks in the same places tells which cells show other values,
// so that the list redraws those alone; anything that moves rows is a change of the whole list.
TEST(TaskListModel, ARefreshAnnouncesOnlyTheCellsThatChanged) {
    // Builds a row with fixed progress, size and upload speed, so each case changes only the speed
    // or status it names.
    auto active = [](const char* caption, const char* speed, const char* status = "Downloading") {
        test::TaskTexts texts;
        texts[Row::FileName] = QString::fromLatin1(caption) + QStringLiteral(".iso");
        texts[Row::Progress] = QStringLiteral("50%");
        texts[Row::Status] = QString::fromLatin1(status);
        texts[Row::Size] = QStringLiteral("1.0 GB");
        texts[Row::DownloadSpeed] = QString::fromLatin1(speed);
        texts[Row::UploadSpeed] = QStringLiteral("0.0 KB/s");
        return test::reportedRow(QString::fromLatin1(caption), texts);
    };
    const std::vector<Row> first = {active("a", "100.0 KB/s"), active("b", "200.0 KB/s"),
                                    active("c", "0.0 KB/s", "Paused")};
    // One bit per shown column, with bit(c) being 1 << c; kAll sets every one of them.
    constexpr uint32_t kAll = (1u << Row::kShownColumnCount) - 1;
    auto bit = [](int column) { return 1u << column; };
    struct Case {
        const char* what;
        std::function<void(std::vector<Row>&)> change;
        std::optional<int> sortColumn;
        // The cells announced; none when the whole list is to be redrawn.
        std::optional<CellChanges> cells;
        QStringList order;
    };
    // A download speed change also marks kTimeLeftColumn. Rows flagged stale are announced in
    // full, and a change to queueEntryId, which no column shows, announces nothing. Rows that
    // come, go or swap announce the whole list. Sorted by speed, b at 300 KB/s still leads, so
    // only display row 0 changes, while a at 900 KB/s overtakes b and reorders the list.
    const Case cases[] = {
        {"nothing changed", [](std::vector<Row>&) {}, {}, CellChanges{}, {"a", "b", "c"}},
        {"one task's speed: its speed and time left",
         [&](std::vector<Row>& r) { r[1] = active("b", "400.0 KB/s"); },
         {},
         CellChanges{{1, bit(Row::DownloadSpeed) | bit(Row::kTimeLeftColumn)}},
         {"a", "b", "c"}},
        {"two tasks' upload speeds",
         [](std::vector<Row>& r) {
             r[0].uploadSpeed = ByteAmount::fromReport(QStringLiteral("5.0 KB/s"));
             r[2].uploadSpeed = ByteAmount::fromReport(QStringLiteral("7.0 KB/s"));
         },
         {},
         CellChanges{{0, bit(Row::UploadSpeed)}, {2, bit(Row::UploadSpeed)}},
         {"a", "b", "c"}},
        {"a status: its word and colour",
         [&](std::vector<Row>& r) { r[2] = active("c", "0.0 KB/s", "Waiting"); },
         {},
         CellChanges{{2, bit(Row::Status)}},
         {"a", "b", "c"}},
        {"the router answers again: every column of every stale row",
         [](std::vector<Row>&) {},
         {},
         CellChanges{{0, kAll}, {1, kAll}, {2, kAll}},
         {"a", "b", "c"}},
        {"a value the list does not show",
         [](std::vector<Row>& r) { r[0].queueEntryId = 9; },
         {},
         CellChanges{},
         {"a", "b", "c"}},
        {"a task came",
         [&](std::vector<Row>& r) { r.push_back(active("d", "1.0 KB/s")); },
         {},
         std::nullopt,
         {"a", "b", "c", "d"}},
        {"a task went",
         [](std::vector<Row>& r) { r.erase(r.begin()); },
         {},
         std::nullopt,
         {"b", "c"}},
        {"the router reordered",
         [](std::vector<Row>& r) { std::swap(r[0], r[1]); },
         {},
         std::nullopt,
         {"b", "a", "c"}},
        {"ordered by speed, a change that keeps the order",
         [&](std::vector<Row>& r) { r[1] = active("b", "300.0 KB/s"); },
         Row::DownloadSpeed,
         CellChanges{{0, bit(Row::DownloadSpeed) | bit(Row::kTimeLeftColumn)}},
         {"b", "a", "c"}},
        {"ordered by speed, a change that reorders",
         [&](std::vector<Row>& r) { r[0] = active("a", "900.0 KB/s"); },
         Row::DownloadSpeed,
         std::nullopt,
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        TaskListModel model;
        std::vector<Row> before = first;
        // Only this case starts from rows marked stale; its next list is built from first, which
        // this loop does not mark.
        if (QByteArray(c.what).startsWith("the router answers"))
            for (Row& r : before)
                r.stale = true;
        model.replaceRows(before);
        // By speed descending, the first list shows b, a, c, so the cell rows in those cases are
        // display positions.
        if (c.sortColumn)
            model.sortByColumn(*c.sortColumn);  // descending first
        // Selecting row 1 and recording its caption lets the end of the loop check that the
        // selection stays with that task through every kind of change.
        model.setSelectedRow(1);
        const QString selectedTask = model.row(1).caption;
        std::vector<Row> next = first;
        c.change(next);
        // The spies are attached after setup, so they count only this replaceRows.
        QSignalSpy all(&model, &TaskListModel::rowsChanged);
        QSignalSpy cells(&model, &TaskListModel::cellsChanged);
        QSignalSpy rebuilt(&model, &TaskListModel::rebuilt);
        const uint64_t revision = model.revision();
        model.replaceRows(next);
        EXPECT_EQ(captions(model), c.order) << c.what;
        // rebuilt fires once on every replaceRows, whether it ends in a whole-list or a cell-level
        // announcement.
        EXPECT_EQ(rebuilt.count(), 1) << c.what;
        if (!c.cells) {
            EXPECT_EQ(all.count(), 1) << c.what;
            EXPECT_EQ(cells.count(), 0) << c.what;
        } else {
            EXPECT_EQ(all.count(), 0) << c.what;
            // An empty change set emits no cellsChanged at all.
            EXPECT_EQ(cells.count(), c.cells->empty() ? 0 : 1) << c.what;
            if (!cells.isEmpty()) {
                EXPECT_EQ(qvariant_cast<CellChanges>(cells.at(0).at(0)), *c.cells) << c.what;
            }
            // revision moves exactly when some cell was announced, so a refresh that changes
            // nothing leaves it standing.
            EXPECT_EQ(model.revision() != revision, !c.cells->empty()) << c.what;
        }
        ASSERT_TRUE(model.validRow(model.selectedRow())) << c.what;
        EXPECT_EQ(model.row(model.selectedRow()).caption, selectedTask)
            << c.what << ": the selection stays with its task";
    }
}

}  // namespace
}  // namespace fv
