// The main window over the real task list model: title clicks, selection and resets.
#include "MainWindowFixture.h"
#include "app/tasklist/TaskListModelControl.h"
#include "tasks/TaskListModel.h"

namespace fv::test {
namespace {

// Wires the real model to the window: the model's rowsChanged signal redraws the window, and the
// window reads and sorts rows through control. model is declared before control, so control{model}
// is built over a model that is already constructed.
class ModelWindowTest : public MainWindowTest {
  public:
    // Replaces every row at once with one reported row per pair: its caption is the id, its name
    // "file-" plus the id, and its size column the pair's second text.
    void fill(const std::vector<std::pair<const char*, const char*>>& idAndSize) {
        std::vector<TaskListRow> rows;
        for (auto [id, size] : idAndSize)
            rows.push_back(reportedRow(
                id, {QString("file-") + id, "BT", "10%", "Downloading", size, "1 KBps", "0 KBps"}));
        model.replaceRows(std::move(rows));
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Without this connection the drawn lines would not follow fill, a sort or a reset of the
        // model.
        QObject::connect(&model, &TaskListModel::rowsChanged, window.get(),
                         [this] { window->rowsChanged(); });
        window->setTaskList(&control);
    }
    TaskListModel model;
    TaskListModelControl control{model};
};

TEST_F(ModelWindowTest, SizeTitleTogglesOrderAndKeepsTheSelectedTask) {
    fill({{"a", "900 MB"}, {"b", "1.2 GB"}, {"c", "5 KB"}});
    click(find("img_ListViewLine_1"), QPoint(20, 10));  // task "a"
    ASSERT_EQ(model.selectedRow(), 0);
    QWidget* size = find("panel_FVPageInfoLVTitleSize");
    struct Step {
        std::array<const char*, 3> names;
        int selectedLine;
    };
    const Step steps[] = {{{"file-b", "file-a", "file-c"}, 2},  // first click: descending
                          {{"file-c", "file-a", "file-b"}, 2},
                          {{"file-b", "file-a", "file-c"}, 2}};
    for (const Step& s : steps) {
        click(size, QPoint(10, 10));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(nameOnLine(n), s.names[n - 1]) << n;
        EXPECT_EQ(model.row(model.selectedRow()).caption, "a");
        // highlightedLine counts from 0, while the line names and selectedLine count from 1.
        EXPECT_EQ(window->taskList()->view().highlightedLine() + 1, s.selectedLine);
    }
    // Another title starts with its own first direction.
    click(find("panel_FVPageInfoLVTitleName"), QPoint(10, 10));
    EXPECT_EQ(nameOnLine(1), "file-c");
}

TEST_F(ModelWindowTest, ModelResetClearsTheDrawnListAndScrollFeedsTheModel) {
    std::vector<std::pair<const char*, const char*>> many;
    static const char* ids[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (const char* id : ids)
        many.push_back({id, "1 MB"});
    fill(many);
    window->taskList()->wheelStep(1);
    window->taskList()->wheelStep(1);
    EXPECT_EQ(model.topRow(), 2);
    click(find("img_ListViewLine_1"), QPoint(20, 10));
    EXPECT_EQ(model.selectedRow(), 2);
    model.resetView();
    EXPECT_EQ(window->taskList()->view().topRow(), 0);
    EXPECT_EQ(window->taskList()->view().highlightedLine(), -1);
    EXPECT_EQ(nameOnLine(1), "file-1");
}

// The actions of a double and a right click go by the task they select, not by marks on rows.
TEST_F(ModelWindowTest, DoubleAndRightClicksSelectTheTaskTheyActOn) {
    fill({{"a", "1 MB"}, {"b", "2 MB"}, {"c", "3 MB"}});
    // A copy of the rows, compared at the end, proves the clicks changed no row.
    const std::vector<TaskListRow> before = model.rows();
    window->show();
    send(find("img_ListViewLine_2"), QEvent::MouseButtonDblClick, QPoint(20, 10), Qt::LeftButton,
         Qt::LeftButton);
    EXPECT_EQ(viewer.views, 1);
    EXPECT_EQ(model.row(model.selectedRow()).caption, "b") << "View acts on the selected task";
    click(find("img_ListViewLine_3"), QPoint(20, 10), Qt::RightButton);
    EXPECT_EQ(model.selectedRow(), 2);
    EXPECT_EQ(model.rows(), before) << "no row is changed to say what a click acts on";
}

}  // namespace
}  // namespace fv::test
