#include "tasks/TaskListModel.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/DebugLog.h"
#include "tasks/TaskCells.h"

namespace fv {
namespace {

// The same task in another list: a router task by its identifier (any case), a queued file by
// its queue entry where the row names one, else the first queued file.
bool sameTask(const TaskListRow& a, const TaskListRow& b) {
    if (a.isUploadRow() && b.isUploadRow() && a.queueEntryId != 0)
        return a.queueEntryId == b.queueEntryId;
    return a.caption.compare(b.caption, Qt::CaseInsensitive) == 0;
}

// The columns of one task whose shown values differ: its texts, the status's colour (by
// state) and every column's colour while the row is stale.
uint32_t changedColumns(const TaskListRow& before, const TaskListRow& after) {
    if (before.stale != after.stale)
        return (1u << TaskListRow::kShownColumnCount) - 1;
    uint32_t columns = 0;
    for (int c = 0; c < TaskListRow::kShownColumnCount; ++c)
        if (TaskCells::text(before, c) != TaskCells::text(after, c))
            columns |= 1u << c;
    if (before.state() != after.state())
        columns |= 1u << TaskListRow::Status;
    return columns;
}

}  // namespace

TaskListModel::TaskListModel(QObject* parent) : QObject(parent) {}

void TaskListModel::changed() {
    ++revision_;
    if (updateDepth_ > 0) {
        pending_ = true;
        return;
    }
    emit rowsChanged();
}

void TaskListModel::endUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        pending_ = false;
        emit rowsChanged();
    }
}

void TaskListModel::replaceRows(std::vector<TaskListRow> rows) {
    std::optional<TaskListRow> selected;
    if (validRow(selectedRow_))
        selected = row(selectedRow_);
    const int32_t selectedBefore = selectedRow_;
    std::vector<TaskListRow> before = std::move(rows_);
    rows_ = std::move(rows);
    reorder(selected ? &*selected : nullptr);
    // Inside a group the change joins the group's one full repaint.
    const std::optional<CellChanges> cells = updateDepth_ == 0 && selectedRow_ == selectedBefore
                                                 ? changedCells(before, rows_)
                                                 : std::nullopt;
    if (!cells) {
        changed();
    } else if (!cells->empty()) {
        ++revision_;
        emit cellsChanged(*cells);
    }
    emit rebuilt();
}

std::optional<CellChanges> TaskListModel::changedCells(const std::vector<TaskListRow>& before,
                                                       const std::vector<TaskListRow>& after) {
    if (before.size() != after.size())
        return std::nullopt;
    CellChanges changes;
    for (size_t i = 0; i < after.size(); ++i) {
        const TaskListRow& a = before[i];
        const TaskListRow& b = after[i];
        // Another task in this place (or a row that names none): the rows moved.
        if (a.caption.isEmpty() || !sameTask(a, b))
            return std::nullopt;
        if (a == b)
            continue;
        if (const uint32_t columns = changedColumns(a, b))
            changes.push_back({static_cast<int>(i), columns});
    }
    return changes;
}

TaskOrder TaskListModel::order() const {
    // The first click on a title sorts descending, the second ascending: an even state is the
    // first direction.
    return TaskOrder{sortColumn_, sortState_ % 2 == 0};
}

bool TaskListModel::restoreSort(int32_t column, int32_t state) {
    if (column < 0 || column >= TaskListRow::kShownColumnCount || state / 2 != column || state < 0)
        return false;
    sortColumn_ = column;
    sortState_ = state;
    sorted_ = true;
    changed();  // the title shows its arrow before the first list arrives
    return true;
}

void TaskListModel::reorder(const TaskListRow* selectedTask) {
    if (sorted_)
        order().apply(rows_);
    // A selection that names no task (none, or past the end) stays as it is; one whose task
    // is gone goes, so that no command acts on whatever row took its place.
    if (selectedTask)
        selectedRow_ = indexOfTask(*selectedTask);
}

int TaskListModel::indexOfTask(const TaskListRow& task) const {
    // Without an identifier there is nothing to find again (a row with an empty identifier
    // must not become selected by matching the empty text).
    if (task.caption.isEmpty())
        return -1;
    for (int i = 0; i < rowCount(); ++i)
        if (sameTask(task, rows_[static_cast<size_t>(i)]))
            return i;
    return -1;
}

void TaskListModel::appendRow(TaskListRow row) {
    rows_.push_back(std::move(row));
    changed();
}

void TaskListModel::removeRow(int index) {
    if (!validRow(index))
        return;
    rows_.erase(rows_.begin() + index);
    changed();
}

void TaskListModel::clear() {
    rows_.clear();
    changed();
}

void TaskListModel::markRouterRowsStale() {
    bool any = false;
    for (TaskListRow& r : rows_) {
        if (r.isUploadRow() || r.stale)
            continue;
        r.stale = true;
        r.downloadSpeed = {};
        r.uploadSpeed = {};
        any = true;
    }
    if (any)
        changed();
}

void TaskListModel::setSelectedRow(int32_t row) {
    selectedRow_ = row;
    changed();
}

void TaskListModel::setTopRow(int32_t row) {
    topRow_ = std::max<int32_t>(0, row);
    changed();
}

void TaskListModel::resetView() {
    selectedRow_ = -1;
    topRow_ = 0;
    changed();
}

void TaskListModel::selectDrawnLine(int k) {
    if (k < 0 || k > 4)
        return;
    setSelectedRow(topRow_ + k);
}

bool TaskListModel::openDrawnLine(int k, const std::function<void()>& view) {
    if (k < 0 || k > 4)
        return false;
    const int index = topRow_ + k;
    if (!validRow(index) || row(index).name.isEmpty())
        return false;
    selectDrawnLine(k);
    try {
        if (view)
            view();
    } catch (const std::exception& e) {
        DebugLog::write(std::string("FVPageInfoImageListViewLineOnDblClickAction(); E.Message = ") +
                        e.what());
    } catch (...) {
        DebugLog::write("FVPageInfoImageListViewLineOnDblClickAction(); E.Message = unknown");
    }
    return true;
}

void TaskListModel::sortByColumn(int column) {
    if (column < 0 || column >= TaskListRow::kShownColumnCount)
        return;
    std::optional<TaskListRow> selected;
    if (validRow(selectedRow_))
        selected = row(selectedRow_);
    sortColumn_ = column;
    const int32_t a = column * 2;
    sortState_ = a == sortState_ ? a + 1 : a;
    sorted_ = true;
    reorder(selected ? &*selected : nullptr);
    changed();
}

int TaskListModel::compareRows(const TaskListRow& row1, const TaskListRow& row2, int column,
                               bool descending) {
    return TaskOrder::compare(row1, row2, column, descending);
}

}  // namespace fv
