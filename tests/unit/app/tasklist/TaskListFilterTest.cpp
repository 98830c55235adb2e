// The task list as the window sees it through the filter: the rows it shows, the time left it
// draws, and the model indices that reach the commands.
#include <gtest/gtest.h>

#include "ReportedTask.h"
#include "app/tasklist/TaskListModelControl.h"

namespace fv {
namespace {

using Row = TaskListRow;
using S = TaskFilter::Status;

Row task(const char* id, const char* name, const char* status) {
    return test::reportedRow(id, {name, "BT", "50%", status, "2.0 MB", "1.0 KB/s", ""});
}

std::vector<Row> fiveRows() {
    return {task("1", "a.iso", "Downloading"), task("2", "b.mkv", "Seeding"),
            task("3", "c.iso", "Paused"), task("4", "d.iso", "Downloading"),
            task("zzz999", "e.torrent", "in progress")};
}

QStringList captions(const TaskListControl& c) {
    QStringList out;
    for (int i = 0; i < c.rowCount(); ++i)
        out << c.caption(i);
    return out;
}

TEST(TaskListFilter, ShowsTheMatchingRowsAndTheirTimeLeft) {
    TaskListModel model;
    model.replaceRows(fiveRows());
    TaskListModelControl control(model);
    EXPECT_EQ(captions(control), QStringList({"1", "2", "3", "4", "zzz999"}));
    EXPECT_EQ(control.text(0, kColTimeLeft), "17:04");
    EXPECT_EQ(control.text(1, kColTimeLeft), "") << "seeding";
    EXPECT_EQ(control.text(2, kColTimeLeft), "")
        << "paused: only a downloading task has a time left, whatever speed is reported";

    control.setFilter({"iso", S::All});
    EXPECT_EQ(captions(control), QStringList({"1", "3", "4"}));
    EXPECT_EQ(control.text(1, kColName), "c.iso");
    EXPECT_EQ(control.text(3, kColName), "") << "past the shown rows";
    control.setFilter({"iso", S::Downloading});
    EXPECT_EQ(captions(control), QStringList({"1", "4"}));
    EXPECT_EQ(control.allRows().rowCount(), 5) << "the tray's totals count every row";
    EXPECT_EQ(control.allRows().caption(4), "zzz999");
}

TEST(TaskListFilter, AnotherFilterMovesTheRevisionTheSameOneDoesNot) {
    TaskListModel model;
    model.replaceRows(fiveRows());
    TaskListModelControl control(model);
    const auto before = control.revision();
    ASSERT_TRUE(before);
    control.setFilter({});
    EXPECT_EQ(control.revision(), before) << "no filter again";
    control.setFilter({"iso", S::All});
    EXPECT_NE(control.revision(), before);
}

TEST(TaskListFilter, SelectionReachesTheModelAsItsOwnIndex) {
    TaskListModel model;
    model.replaceRows(fiveRows());
    TaskListModelControl control(model);
    control.setFilter({"", S::Downloading});  // rows 0 and 3 of the model
    control.setViewState(0, 1);
    EXPECT_EQ(model.selectedRow(), 3) << "the commands act on d.iso";
    EXPECT_EQ(control.selectedRow(), 1);
    EXPECT_EQ(control.task(1), &model.row(3)) << "shown row 1 is the model's d.iso";
    EXPECT_EQ(control.task(2), nullptr) << "past the shown rows";

    // A title click reorders the model; the shown selection follows the task.
    model.sortByColumn(Row::FileName);  // descending by name: d, c, b, a, then the queued file
    EXPECT_EQ(model.row(model.selectedRow()).caption, "4");
    EXPECT_EQ(control.caption(control.selectedRow()), "4");

    // A filter that hides the selected task deselects it, so no command hits an unseen row.
    control.setFilter({"", S::Paused});
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_EQ(control.topRow(), 0);
}

TEST(TaskListFilter, RebuildKeepsNoSelectionTheFilterHides) {
    TaskListModel model;
    model.replaceRows(fiveRows());
    TaskListModelControl control(model);
    control.setFilter({"", S::Downloading});
    control.setViewState(0, 1);  // d.iso, model row 3
    ASSERT_EQ(model.selectedRow(), 3);
    // The next report lists d.iso as paused: the filter hides it now.
    std::vector<Row> next = fiveRows();
    next[3].status = TaskStatus::fromReport(QStringLiteral("Paused"));
    model.replaceRows(next);
    control.dropHiddenSelection();
    EXPECT_EQ(model.selectedRow(), -1);
    // A task the filter shows stays selected, wherever the next report puts it.
    control.setViewState(0, 0);  // a.iso
    std::swap(next[0], next[1]);
    model.replaceRows(next);
    control.dropHiddenSelection();
    EXPECT_EQ(model.selectedRow(), 1);
    EXPECT_EQ(control.caption(control.selectedRow()), "1");
}

}  // namespace
}  // namespace fv
