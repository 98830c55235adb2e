/*
 * Tests TaskLinesView, which shows a run of rows from a TaskRowSource on a fixed number of lines:
 * 5 by default, more via setLineCount. It keeps a top row, a selected row, and a highlighted line.
 * The highlight is selected minus top when the selection is on screen, else -1. Paint copies rows
 * onto lines, and timerTick clears lines and selection a shrunken model no longer backs. Scroll,
 * key and index moves keep the top within rows minus lines.
 */
#include "app/tasklist/TaskLinesView.h"

#include <gtest/gtest.h>

#include "TableRows.h"
#include "app/tasklist/VerticalScrollRule.h"

namespace fv {
namespace {

using test::TableRows;

// Reads the name column of one shown line.
QString nameOn(const TaskLinesView& v, int line) {
    return v.line(line).texts[kColName];
}

// Lines past the last row keep their old content; here, from a fresh view, that content is empty.
TEST(TaskLinesView, PaintsFromTopRowAndKeepsLinesPastTheEnd) {
    struct Case {
        int rows;
        int top;
        std::array<const char*, 5> names;  // "" = untouched
    };
    const Case cases[] = {
        {7, 0, {"task0", "task1", "task2", "task3", "task4"}},
        {7, 2, {"task2", "task3", "task4", "task5", "task6"}},
        {3, 0, {"task0", "task1", "task2", "", ""}},
    };
    for (const Case& c : cases) {
        TableRows rows = TableRows::numbered(c.rows);
        TaskLinesView v;
        v.setTopRow(c.top, c.rows);
        v.paint(rows);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(nameOn(v, n), QString::fromUtf8(c.names[n])) << c.rows << "/" << c.top;
            // Only lines painted from a row accept input.
            EXPECT_EQ(v.line(n).acceptsInput, *c.names[n] != '\0');
        }
    }
}

TEST(TaskLinesView, PaintSetsProgressPictureAndAllColumns) {
    TableRows rows;
    rows.rows.push_back({"a", {"n", "NZB", "100%", "Finished", "2 GB", "0 KBps", "9 KBps"}});
    TaskLinesView v;
    v.paint(rows);
    EXPECT_EQ(v.line(0).picture, 5);
    EXPECT_EQ(v.line(0).texts[kColUpSpeed], "9 KBps");
    EXPECT_EQ(v.line(0).texts[kColProgress], "100%");
    EXPECT_EQ(v.line(0).state, TaskState::Finished) << "what the colour and hint go by";
    EXPECT_EQ(v.line(1).picture, -1);
}

// Painting an empty model changes no line. Only timerTick clears the old lines.
TEST(TaskLinesView, EmptyModelPaintsNothing) {
    TableRows rows = TableRows::numbered(2);
    TaskLinesView v;
    v.paint(rows);
    rows.rows.clear();
    v.paint(rows);
    EXPECT_EQ(nameOn(v, 0), "task0");  // kept until the timer clears it
    v.timerTick(rows);
    EXPECT_TRUE(nameOn(v, 0).isEmpty());
}

TEST(TaskLinesView, TimerClearsLinesAfterTheModelShrinks) {
    TableRows rows = TableRows::numbered(5);
    TaskLinesView v;
    v.paint(rows);
    v.selectLine(4);
    rows.rows.resize(2);
    v.timerTick(rows);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(nameOn(v, n).isEmpty(), n >= 2) << n;
    EXPECT_EQ(v.selectedRow(), -1);
    EXPECT_EQ(v.highlightedLine(), -1);
}

// With 12 rows, top 7 is the last top that fills 5 lines. At 8 rows the last top is 3, so the tick
// moves it there and repaints task3 to task7.
TEST(TaskLinesView, TimerPullsBackAViewScrolledPastTheNewEnd) {
    TableRows rows = TableRows::numbered(12);
    TaskLinesView v;
    v.setTopRow(7, 12);
    v.paint(rows);
    rows.rows.resize(8);
    v.timerTick(rows);
    EXPECT_EQ(v.topRow(), 3);
    EXPECT_EQ(nameOn(v, 0), "task3");
    EXPECT_EQ(nameOn(v, 4), "task7");
}

// Reset returns the top to 0, drops the selection, and empties every line.
TEST(TaskLinesView, ResetClearsSelectionTopAndLines) {
    TableRows rows = TableRows::numbered(9);
    TaskLinesView v;
    v.setTopRow(3, 9);
    v.paint(rows);
    v.selectLine(1);
    v.reset();
    EXPECT_EQ(v.topRow(), 0);
    EXPECT_EQ(v.selectedRow(), -1);
    EXPECT_EQ(v.highlightedLine(), -1);
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(v.line(n).empty());
}

TEST(TaskLinesView, HighlightOnlyWhenSelectionIsVisible) {
    struct Case {
        int top;
        int selected;
        int line;
    };
    const Case cases[] = {{0, 0, 0}, {0, 4, 4},   {0, 5, -1}, {3, 2, -1},
                          {3, 7, 4}, {0, -1, -1}, {5, 19, -1}};
    for (const Case& c : cases) {
        TaskLinesView v;
        v.setTopRow(c.top, 20);
        v.setSelectedRow(c.selected);
        v.highlight(20);
        EXPECT_EQ(v.highlightedLine(), c.line) << c.top << "/" << c.selected;
    }
}

// Op gives each scroll call one shape; its second argument is the row count. The top is held to
// rows − 5. A page moves 4, one fewer than the lines shown, so 3 plus 4 clamps to 5 for 10 rows.
// The wheel moves 1 and needs hidden rows. With its third argument false, the wheel leaves the top
// alone.
TEST(TaskLinesView, ScrollingStaysWithinTheRows) {
    using Op = bool (*)(TaskLinesView&, int);
    struct Case {
        const char* what;
        int rows;
        int top;
        Op op;
        int expectTop;
        bool moved;
    };
    const Op up = [](TaskLinesView& v, int) { return v.lineUp(); };
    const Op down = [](TaskLinesView& v, int n) { return v.lineDown(n); };
    const Op pgUp = [](TaskLinesView& v, int) { return v.pageUp(); };
    const Op pgDown = [](TaskLinesView& v, int n) { return v.pageDown(n); };
    const Op wheelUp = [](TaskLinesView& v, int n) { return v.wheel(-1, n, true); };
    const Op wheelDown = [](TaskLinesView& v, int n) { return v.wheel(1, n, true); };
    const Op wheelHidden = [](TaskLinesView& v, int n) { return v.wheel(1, n, false); };
    const Case cases[] = {
        {"up at top", 10, 0, up, 0, false},
        {"up", 10, 3, up, 2, true},
        {"down", 10, 4, down, 5, true},
        {"down at end", 10, 5, down, 5, false},
        {"down few rows", 4, 0, down, 0, false},
        {"page down", 20, 0, pgDown, 4, true},
        {"page down clamps", 10, 3, pgDown, 5, true},
        {"page down few rows", 3, 0, pgDown, 0, false},
        {"page up clamps", 10, 3, pgUp, 0, true},
        {"page up", 20, 9, pgUp, 5, true},
        {"wheel five rows", 5, 0, wheelDown, 0, false},
        {"wheel down", 6, 0, wheelDown, 1, true},
        {"wheel up", 9, 2, wheelUp, 1, true},
        {"wheel off page", 9, 0, wheelHidden, 0, false},
    };
    for (const Case& c : cases) {
        TaskLinesView v;
        v.setTopRow(c.top, c.rows);
        // Checks that setTopRow kept the starting top before the move is tested.
        ASSERT_EQ(v.topRow(), c.top) << c.what;
        EXPECT_EQ(c.op(v, c.rows), c.moved) << c.what;
        EXPECT_EQ(v.topRow(), c.expectTop) << c.what;
    }
}

TEST(TaskLinesView, ClickSelectsOnlyFilledLines) {
    TableRows rows = TableRows::numbered(8);
    TaskLinesView v;
    v.setTopRow(3, 8);
    v.paint(rows);
    EXPECT_TRUE(v.selectLine(2));
    EXPECT_EQ(v.selectedRow(), 5);
    EXPECT_EQ(v.highlightedLine(), 2);

    TableRows few = TableRows::numbered(2);
    TaskLinesView w;
    w.paint(few);
    EXPECT_FALSE(w.selectLine(3));
    EXPECT_EQ(w.selectedRow(), -1);
}

// Traced with 12 rows: Down from no selection picks row 0. PageDown moves 4 and scrolls just
// enough to show the row, so row 5 sits on the last line under top 1. End gives 11 with top 7.
// PageUp from 10 gives 6 and scrolls the top to it. With no rows, a move reports no change.
TEST(TaskLinesView, KeyboardMovesSelectionAndScrollsItIntoView) {
    using M = TaskLinesView::Move;
    struct Step {
        M move;
        int selected;
        int top;
    };
    const Step steps[] = {
        {M::Down, 0, 0}, {M::Down, 1, 0},  {M::PageDown, 5, 1}, {M::PageDown, 9, 5},
        {M::End, 11, 7}, {M::Down, 11, 7}, {M::Up, 10, 7},      {M::PageUp, 6, 6},
        {M::Home, 0, 0}, {M::Up, 0, 0},
    };
    TaskLinesView v;
    for (const Step& s : steps) {
        v.moveSelection(s.move, 12);
        EXPECT_EQ(v.selectedRow(), s.selected);
        EXPECT_EQ(v.topRow(), s.top);
        EXPECT_EQ(v.highlightedLine(), s.selected - s.top);
    }
    EXPECT_FALSE(v.moveSelection(M::Down, 0));
}

// A screen reader picks a row by its index: scrolled into view like a key move; -1 clears.
TEST(TaskLinesView, ARowPickedByIndexIsSelectedAndScrolledIn) {
    struct Step {
        int row;
        bool changed;
        int selected;
        int top;
    };
    // Traced with 12 rows: row 9 scrolls the top to 5, putting it on the last line. Rows 12 and -2
    // are out of range and change nothing. -1 clears the selection but keeps the top. Row 11 gives
    // top 7.
    const Step steps[] = {
        {9, true, 9, 5},   {9, false, 9, 5},  {2, true, 2, 2},    {12, false, 2, 2},
        {-2, false, 2, 2}, {-1, true, -1, 2}, {-1, false, -1, 2}, {11, true, 11, 7},
    };
    TaskLinesView v;
    for (const Step& s : steps) {
        EXPECT_EQ(v.selectRow(s.row, 12), s.changed) << s.row;
        EXPECT_EQ(v.selectedRow(), s.selected) << s.row;
        EXPECT_EQ(v.topRow(), s.top) << s.row;
        EXPECT_EQ(v.highlightedLine(), s.selected < 0 ? -1 : s.selected - s.top) << s.row;
    }
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// A taller window: more lines, a page of one line fewer than shown, the same rules otherwise.
TEST(TaskLinesViewInATallerWindow, MoreLinesScrollAndPageByTheirCount) {
    // With 10 lines on 30 rows, the page step is 9 and the last top is 30 − 10 = 20. Row count 10
    // passed to the wheel leaves no hidden rows. PageUp from 29 moves 9 to 20.
    TableRows rows = TableRows::numbered(30);
    TaskLinesView v;
    v.setLineCount(10, 30);
    ASSERT_EQ(v.lineCount(), 10);
    EXPECT_EQ(v.pageStep(), 9);
    v.paint(rows);
    EXPECT_EQ(nameOn(v, 9), "task9");
    EXPECT_TRUE(v.pageDown(30));
    EXPECT_EQ(v.topRow(), 9);
    EXPECT_TRUE(v.setTopRow(100, 30));
    EXPECT_EQ(v.topRow(), 20) << "the last ten rows fill the ten lines";
    EXPECT_FALSE(v.lineDown(30));
    EXPECT_FALSE(v.wheel(1, 10, true)) << "no hidden rows: the wheel does nothing";
    EXPECT_TRUE(v.selectLine(9));
    EXPECT_EQ(v.selectedRow(), 29);
    EXPECT_TRUE(v.moveSelection(TaskLinesView::Move::PageUp, 30));
    EXPECT_EQ(v.selectedRow(), 20);

    // Back to fewer lines: the selection keeps its row; the top row stays valid.
    v.setLineCount(5, 30);
    EXPECT_EQ(v.lineCount(), 5);
    EXPECT_EQ(v.topRow(), 20);
    EXPECT_EQ(v.highlightedLine(), 0);
    // Growing near the end pulls the top back so that no line stays empty.
    v.setLineCount(12, 30);
    EXPECT_EQ(v.topRow(), 18);
    EXPECT_EQ(v.highlightedLine(), 2);
}

// A count below 5 is raised to kLines, and 500 is lowered to kMaxLines, even with no rows.
TEST(TaskLinesViewInATallerWindow, LineCountStaysWithinFiveAndTheModelsRows) {
    TaskLinesView v;
    v.setLineCount(2, 0);
    EXPECT_EQ(v.lineCount(), TaskLinesView::kLines);
    v.setLineCount(500, 0);
    EXPECT_EQ(v.lineCount(), TaskLinesView::kMaxLines);
    // The tidy-up clears lines past a model that shrank, on every line there is.
    TableRows rows = TableRows::numbered(8);
    v.setLineCount(8, 8);
    v.paint(rows);
    rows.rows.resize(6);
    v.timerTick(rows);
    EXPECT_TRUE(v.line(6).empty());
    EXPECT_TRUE(v.line(7).empty());
    EXPECT_EQ(nameOn(v, 5), "task5");
}

// The third argument is the number of shown lines. Twelve rows on 5 lines hide 7, so the height is
// 150 − 35. On 10 lines they hide 2, giving 300 − 10. Ten rows on 10 lines hide none, so there is
// no thumb.
TEST(VerticalThumbInATallerWindow, HiddenRowsCountFromTheShownLines) {
    const auto five = VerticalScrollRule::compute(12, 150);
    const auto ten = VerticalScrollRule::compute(12, 300, 10);
    EXPECT_TRUE(five.visible);
    EXPECT_EQ(five.height, 150 - 7 * 5);
    EXPECT_TRUE(ten.visible);
    EXPECT_EQ(ten.height, 300 - 2 * 5);
    EXPECT_FALSE(VerticalScrollRule::compute(10, 300, 10).visible);
}

}  // namespace
}  // namespace fv
