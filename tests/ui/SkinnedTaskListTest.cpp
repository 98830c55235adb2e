/*
 * Drives the skinned task list of the main window through MainWindowTest: scrolling by wheel,
 * arrows, track, thumb and keys; the once-a-second tick; thumb sizing; progress pictures; column
 * width drags; title sorting; tooltips; double clicks; and keyboard actions. Each test fills the
 * window from a ListOfTasks with useList and reads the five shown lines back through nameOnLine
 * and the label helpers. The list records its top row, selection, text reads and revision, so a
 * test can check what the window asked of it. Tests with several cases call SetUp again before
 * each one, so every case starts from a fresh window with its top row at 0.
 */
#include <QTest>

#include "MainWindowFixture.h"
#include "app/tasklist/VerticalScrollRule.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/SkinScrollBar.h"

namespace fv::test {
namespace {

using SkinnedTaskListTest = MainWindowTest;

// With 11 rows and five shown lines, a wheel step or the lower arrow moves the top down one row, a
// click on the track below the thumb jumps to task04, and End puts the top at 6 (11 rows minus 5
// lines).
TEST_F(SkinnedTaskListTest, PaintsFromTopRowAfterEachKindOfScroll) {
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> act;
        const char* firstLine;
    };
    auto bar = [](MainWindowTest& t) { return t.find<ui::SkinScrollBar>("img_VScrollBar"); };
    const Case cases[] = {
        {"nothing", [](MainWindowTest&) {}, "task00"},
        {"wheel down", [](MainWindowTest& t) { t.window->taskList()->wheelStep(1); }, "task01"},
        {"down arrow",
         [&](MainWindowTest& t) {
             auto* b = bar(t);
             // The point five pixels above the bar's bottom lies on the lower arrow; the point
             // twenty above lies on the track below the thumb.
             click(b, QPoint(7, b->height() - 5));
         },
         "task01"},
        {"track below thumb",
         [&](MainWindowTest& t) {
             auto* b = bar(t);
             click(b, QPoint(7, b->height() - 20));
         },
         "task04"},
        {"thumb drag down",
         [&](MainWindowTest& t) {
             auto* b = bar(t);
             // The press lands two pixels into the thumb, counted from below the top arrow; three
             // one-pixel moves then drag it down.
             const QPoint thumb(7, ui::SkinScrollBar::kThickness + b->thumbOffset() + 2);
             send(b, QEvent::MouseButtonPress, thumb, Qt::LeftButton, Qt::LeftButton);
             send(b, QEvent::MouseMove, thumb + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
             send(b, QEvent::MouseMove, thumb + QPoint(0, 2), Qt::NoButton, Qt::LeftButton);
             send(b, QEvent::MouseMove, thumb + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
             send(b, QEvent::MouseButtonRelease, thumb, Qt::LeftButton, Qt::NoButton);
         },
         "task02"},
        {"keyboard end",
         [](MainWindowTest& t) { QTest::keyClick(t.window->taskList(), Qt::Key_End); }, "task06"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so every action starts from the top row.
        SetUp();
        useList(ListOfTasks::numbered(11));
        c.act(*this);
        EXPECT_EQ(nameOnLine(1), c.firstLine) << c.what;
        // The top row the source holds must agree with the view's, so rows are read from where the
        // list is painted.
        EXPECT_EQ(list->top, window->taskList()->view().topRow()) << c.what;
    }
}

// The list redraws at once on every change it is told of; its once-a-second tick rereads
// the rows only when their revision moved (or when the source keeps none).
TEST_F(SkinnedTaskListTest, TheTickRereadsRowsOnlyAfterTheyChanged) {
    // The revision is set to 1, and one tick takes it in; a second tick with the revision
    // unchanged must read no texts.
    useList(ListOfTasks::numbered(3));
    ui::SkinnedTaskList* shown = window->taskList();
    list->changes = 1;
    shown->timerTick();
    list->textReads = 0;
    shown->timerTick();
    EXPECT_EQ(list->textReads, 0) << "nothing changed";

    list->tasks[0].texts[kColName] = "renamed";
    ++*list->changes;
    shown->timerTick();
    EXPECT_GT(list->textReads, 0);
    EXPECT_EQ(nameOnLine(1), "renamed");

    // Without a revision the list cannot tell whether anything changed, so each tick rereads; two
    // ticks show that it does so every time.
    list->changes.reset();
    for (int tick = 0; tick < 2; ++tick) {
        list->textReads = 0;
        shown->timerTick();
        EXPECT_GT(list->textReads, 0) << "a source without a revision, tick " << tick;
    }
}

// Up to five rows there is no thumb and the wheel does nothing; from six rows the thumb's step and
// length follow VerticalScrollRule for that row count and track length.
TEST_F(SkinnedTaskListTest, ThumbStepFollowsTheRowCount) {
    for (int rows : {0, 3, 5, 6, 20, 64}) {
        SetUp();
        useList(ListOfTasks::numbered(rows));
        auto* bar = find<ui::SkinScrollBar>("img_VScrollBar");
        const auto rule = VerticalScrollRule::compute(rows, bar->trackLength());
        EXPECT_EQ(bar->thumbVisible(), rows > 5) << rows;
        EXPECT_EQ(bar->property("vThumbStep").toInt(), rule.step) << rows;
        if (rows > 5) {
            EXPECT_EQ(bar->thumbLength(), rule.height) << rows;
        }
        // The wheel does nothing while every row fits.
        EXPECT_EQ(window->taskList()->wheelStep(1), rows > 5) << rows;
    }
}

// Each progress text picks a signal picture: 100% gives 5, 99.9% gives 4, 0% gives 0, 20.5% gives
// 1 and 21% gives 2; the text itself is shown unchanged.
TEST_F(SkinnedTaskListTest, ProgressPicturesOnTheLines) {
    auto l = std::make_unique<ListOfTasks>();
    const char* progress[] = {"100%", "99.9%", "0%", "20.5%", "21%"};
    const char* pictures[] = {"img_Signal_5", "img_Signal_4", "img_Signal_0", "img_Signal_1",
                              "img_Signal_2"};
    for (const char* p : progress)
        l->tasks.push_back({"c", {"n", "BT", p, "Downloading", "", "", ""}});
    useList(std::move(l));
    for (int n = 1; n <= 5; ++n) {
        auto* img = find<ui::SkinImage>(QString("img_FVPageInfoListViewProgress_%1").arg(n));
        EXPECT_EQ(img->property("picture").toString(), pictures[n - 1]) << n;
        EXPECT_EQ(text(QString("lab_FVPageInfoLVProgress_%1").arg(n)), progress[n - 1]);
    }
}

// Dragging a column's handle sets the title width after the step and minimum rules, and the column
// to its right moves by the same change in width.
TEST_F(SkinnedTaskListTest, WidthHandleDragArithmetic) {
    struct Case {
        const char* column;  // as in panel_FVPageInfoLVStretchColumn<column>
        const char* title;   // as in panel_FVPageInfoLVTitle<title>
        const char* nextLabel;
        int move;
        int width;
    };
    const Case cases[] = {
        {"Name", "Name", "lab_FVPageInfoLVType_1", -13, 105},    // rounds toward zero
        {"Name", "Name", "lab_FVPageInfoLVType_1", -4, 115},     // less than a step
        {"Type", "Type", "lab_FVPageInfoLVProgress_1", -7, 50},  // would go below 50
        {"Status", "Status", "lab_FVPageInfoLVSize_1", 24, 120},
    };
    for (const Case& c : cases) {
        SetUp();
        useList(ListOfTasks::numbered(3));
        window->show();
        QWidget* handle = find(QString("panel_FVPageInfoLVStretchColumn") + c.column);
        QWidget* title = find(QString("panel_FVPageInfoLVTitle") + c.title);
        QWidget* nextLabel = find(c.nextLabel);
        QWidget* guide = find("panel_FVPageInfoLVColumnLine");
        const int before = title->width();
        const int nextLeft = nextLabel->x();
        const QPoint p(3, 10);
        send(handle, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        // The guide line shows only while the handle is held.
        EXPECT_TRUE(guide->isVisible()) << c.column;
        send(handle, QEvent::MouseMove, p + QPoint(c.move, 0), Qt::NoButton, Qt::LeftButton);
        send(handle, QEvent::MouseButtonRelease, p + QPoint(c.move, 0), Qt::LeftButton,
             Qt::NoButton);
        EXPECT_FALSE(guide->isVisible());
        EXPECT_EQ(title->width(), c.width) << c.column << c.move;
        EXPECT_EQ(nextLabel->x() - nextLeft, c.width - before) << c.column << c.move;
        // The horizontal scroll bar appears only when the column grew wider than before.
        EXPECT_EQ(find("img_HScrollBar")->isVisible(), c.width > before) << c.column;
    }
}

TEST_F(SkinnedTaskListTest, TitleClicksToggleOrderAndKeepTheSelection) {
    useList(ListOfTasks::numbered(4));
    window->show();
    click(find("img_ListViewLine_2"), QPoint(20, 10));  // task01
    ASSERT_EQ(list->selected, 1);
    QWidget* nameTitle = find("panel_FVPageInfoLVTitleName");
    struct Step {
        const char* first;
        const char* last;
        int highlightLine;
    };
    const Step steps[] = {
        {"task03", "task00", 3}, {"task00", "task03", 2}, {"task03", "task00", 3}};
    for (const Step& s : steps) {
        click(nameTitle, QPoint(10, 10));
        EXPECT_EQ(nameOnLine(1), s.first);
        EXPECT_EQ(nameOnLine(4), s.last);
        EXPECT_EQ(list->tasks[list->selected].caption, "id1");
        EXPECT_EQ(window->taskList()->view().highlightedLine() + 1, s.highlightLine);
        auto* line = find<ui::SkinImage>(QString("img_ListViewLine_%1").arg(s.highlightLine));
        EXPECT_EQ(line->property("picture").toString(), "img_ListViewLine");
    }
}

TEST_F(SkinnedTaskListTest, LinesClearedAfterTheModelShrinks) {
    useList(ListOfTasks::numbered(5));
    EXPECT_EQ(nameOnLine(5), "task04");
    list->tasks.resize(2);
    window->rowsChanged();
    EXPECT_EQ(nameOnLine(5), "task04");  // kept until the timer runs
    window->taskList()->timerTick();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(nameOnLine(n).isEmpty(), n > 2) << n;
        EXPECT_EQ(text(QString("lab_FVPageInfoLVStatus_%1").arg(n)).isEmpty(), n > 2) << n;
    }
}

// Hovering a line shows a tooltip with its name; a "Format Error" task adds ", \r\n" and the size
// warning. A task with an empty name and the unused fifth line show none, and leaving the line
// clears it.
TEST_F(SkinnedTaskListTest, HintsWithFormat) {
    auto l = std::make_unique<ListOfTasks>();
    l->tasks.push_back({"1", {"big.iso", "BT", "5%", "Format Error", "", "", ""}});
    l->tasks.push_back({"2", {"big2.iso", "BT", "5%", "Format Error", "", "", ""}});
    l->tasks.push_back({"3", {"small.txt", "BT", "5%", "Downloading", "", "", ""}});
    l->tasks.push_back({"4", {"", "BT", "5%", "Downloading", "", "", ""}});
    useList(std::move(l));
    const QString warning = "The disk format dose not support files more then 4G.";
    const QString hints[] = {"big.iso, \r\n" + warning, "big2.iso, \r\n" + warning, "small.txt", "",
                             ""};
    for (int n = 1; n <= 5; ++n) {
        QWidget* line = find(QString("img_ListViewLine_%1").arg(n));
        send(line, QEvent::MouseMove, QPoint(30, 10), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(line->toolTip(), hints[n - 1]) << n;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(line, &leave);
        EXPECT_TRUE(line->toolTip().isEmpty());
    }
}

TEST_F(SkinnedTaskListTest, DoubleClickOpensViewOnlyForNamedLines) {
    auto l = std::make_unique<ListOfTasks>();
    l->tasks.push_back({"1", {"movie.mkv", "BT", "100%", "Finished", "", "", ""}});
    l->tasks.push_back({"2", {"", "BT", "5%", "Downloading", "", "", ""}});
    useList(std::move(l));
    struct Case {
        int line;
        int views;
        int selected;
    };
    // The unnamed line and the empty third line neither open the view nor select anything; only
    // the named first line does both, and it runs last so the counts stay 0 until then.
    const Case cases[] = {{2, 0, -1}, {3, 0, -1}, {1, 1, 0}};
    for (const Case& c : cases) {
        QWidget* line = find(QString("img_ListViewLine_%1").arg(c.line));
        send(line, QEvent::MouseButtonDblClick, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(viewer.views, c.views) << c.line;
        EXPECT_EQ(list->selected, c.selected) << c.line;
    }
}

// Delete does what the Remove button does (which asks first), and only with a selection.
TEST_F(SkinnedTaskListTest, KeyboardMovesSelectionOpensViewAndRemoves) {
    useList(ListOfTasks::numbered(9));
    int removes = 0;
    form.onClick("BtnFVPageRemove_Main", [&](const QString&) { ++removes; });
    QWidget* l = window->taskList();
    QTest::keyClick(l, Qt::Key_Delete);  // nothing selected yet
    EXPECT_EQ(removes, 0);
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_PageDown);
    QTest::keyClick(l, Qt::Key_PageDown);
    EXPECT_EQ(list->selected, 8);
    EXPECT_EQ(nameOnLine(5), "task08");
    QTest::keyClick(l, Qt::Key_Home);
    EXPECT_EQ(nameOnLine(1), "task00");
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(viewer.views, 1);
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(removes, 1);
}

}  // namespace
}  // namespace fv::test
