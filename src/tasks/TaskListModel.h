// The task list as a store of rows that the refresh fills and the skinned list draws five at
// a time, with its selection, scroll position and the ordering on a column title click. The
// order a title click chose holds for every later list the refresh delivers, and the
// selection stays with its task (not with its row number) whatever the order does.
// UI thread only; rowsChanged() is the one repaint request per change, or cellsChanged() when a
// refresh only changed some cells' values.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tasks/ChangedCells.h"
#include "tasks/TaskListRow.h"
#include "tasks/TaskOrder.h"

namespace fv {

class TaskListModel : public QObject {
    Q_OBJECT

  public:
    explicit TaskListModel(QObject* parent = nullptr);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const TaskListRow& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    const std::vector<TaskListRow>& rows() const { return rows_; }
    bool validRow(int index) const { return index >= 0 && index < rowCount(); }
    // Counts the changes that reached a repaint request (grouped ones count once or more).
    uint64_t revision() const { return revision_; }

    // The rebuild after a refresh: the rows in report order, then in the chosen order if
    // there is one; the selected task stays selected where it went, and a task that is gone
    // leaves no selection. When the same tasks stand in the same order as before, only the
    // cells whose values changed are announced (cellsChanged, or nothing when none did).
    void replaceRows(std::vector<TaskListRow> rows);
    // The cells that show other values in `after` than in `before`, row by row; none when the
    // two do not hold the same tasks in the same order (everything is to be redrawn then).
    static std::optional<CellChanges> changedCells(const std::vector<TaskListRow>& before,
                                                   const std::vector<TaskListRow>& after);
    void appendRow(TaskListRow row);
    void removeRow(int index);
    void clear();
    // The router stopped answering: its tasks' rows stay as last reported, without their
    // speeds (and so without a time left), marked stale until a refresh replaces them.
    void markRouterRowsStale();

    // Groups several changes into one repaint.
    void beginUpdate() { ++updateDepth_; }
    void endUpdate();

    int32_t selectedRow() const { return selectedRow_; }
    int32_t topRow() const { return topRow_; }
    void setSelectedRow(int32_t row);
    void setTopRow(int32_t row);
    int32_t sortColumn() const { return sortColumn_; }
    int32_t sortState() const { return sortState_; }
    // Whether a title click (or an earlier run's) chose an order; until then the rows keep
    // the router's order.
    bool sorted() const { return sorted_; }
    // The order sortColumn and sortState stand for (meaningful when sorted()).
    TaskOrder order() const;
    // The title and direction an earlier run ended with, applied from now on; the next click
    // on that title continues its toggle. Refused (false) unless state is column * 2 or
    // column * 2 + 1.
    bool restoreSort(int32_t column, int32_t state);

    // The list reset: no selection, first row on top.
    void resetView();
    // A click on drawn line k (0-4) selects topRow + k.
    void selectDrawnLine(int k);
    // A double click on drawn line k: nothing when the line shows no name; otherwise the
    // row is selected and view (the open-finished-file action) runs. A failure of
    // view is logged, never thrown. Returns whether view ran.
    bool openDrawnLine(int k, const std::function<void()>& view);

    // A click on a column title: toggles the direction and reorders, keeping the selected
    // task selected.
    void sortByColumn(int column);

    // Negative, zero or positive (TaskOrder::compare). Rows of files still being sent or
    // just sent, and rows without a status, compare equal to every row.
    static int compareRows(const TaskListRow& row1, const TaskListRow& row2, int column,
                           bool descending);

  signals:
    // Rows came or went, their order or the view changed: everything is to be redrawn.
    void rowsChanged();
    // A refresh changed only these cells (model rows); rows, order and view are as they were.
    void cellsChanged(const fv::CellChanges& changes);
    // After replaceRows: a refresh delivered a new list (selection and scrolling do not).
    void rebuilt();

  private:
    void changed();
    // Orders the rows and moves the selection to where the task it held went.
    void reorder(const TaskListRow* selectedTask);
    int indexOfTask(const TaskListRow& task) const;

    std::vector<TaskListRow> rows_;
    int32_t selectedRow_ = -1;
    int32_t topRow_ = 0;
    int32_t sortColumn_ = 0;
    int32_t sortState_ = 1;
    bool sorted_ = false;
    int updateDepth_ = 0;
    bool pending_ = false;
    uint64_t revision_ = 0;
};

}  // namespace fv
