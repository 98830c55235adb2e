/*
 * Maps between the rows the window shows and the model's rows through the filter. shownRows
 * rebuilds the list of passing model rows on each call, and rowCount, modelRow, shownIndex and
 * shownChanges are all derived from it. While a filter is active, each of these queries walks the
 * whole model; without one, none of them does. setFilter and setViewState wrap their model changes
 * in beginUpdate/endUpdate, and revision adds filterChanges_ so a new filter counts as a change
 * even when the model's revision stays the same.
 */
#include "app/tasklist/TaskListModelControl.h"

#include <algorithm>

namespace fv {

// Model indices are collected in ascending order, so the shown order follows the model's own
// order.
std::vector<int> TaskListModelControl::shownRows() const {
    std::vector<int> shown;
    for (int i = 0; i < model_.rowCount(); ++i)
        if (filter_.matches(model_.row(i)))
            shown.push_back(i);
    return shown;
}

int TaskListModelControl::rowCount() const {
    return filter_.active() ? static_cast<int>(shownRows().size()) : model_.rowCount();
}

int TaskListModelControl::modelRow(int row) const {
    if (!filter_.active())
        return row;
    const std::vector<int> shown = shownRows();
    // Example: with shown = {2, 5, 9}, row 1 gives 5 and row 3 gives -1.
    return row >= 0 && row < static_cast<int>(shown.size()) ? shown[size_t(row)] : -1;
}

int TaskListModelControl::shownIndex(int row) const {
    if (!filter_.active())
        return row;
    const std::vector<int> shown = shownRows();
    // Linear search: model row 5 in {2, 5, 9} gives 1, and model row 4 gives -1.
    const auto it = std::find(shown.begin(), shown.end(), row);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

std::optional<CellChanges> TaskListModelControl::shownChanges(const CellChanges& changes) const {
    if (!filter_.active())
        return changes;
    // A changed name or status may move a row into or out of the filter, which a per-cell update
    // cannot express, so the caller gets nothing and redraws everything.
    constexpr uint32_t kFilterInputs = (1u << TaskListRow::FileName) | (1u << TaskListRow::Status);
    // shownAt maps each model row to its shown index, or -1 when hidden, so each change below is
    // looked up in constant time.
    std::vector<int> shownAt(size_t(model_.rowCount()), -1);
    const std::vector<int> rows = shownRows();
    for (size_t i = 0; i < rows.size(); ++i)
        shownAt[size_t(rows[i])] = static_cast<int>(i);
    CellChanges shown;
    for (const ChangedCells& change : changes) {
        if (change.columns & kFilterInputs)
            return std::nullopt;
        // Rows outside the model's range and hidden rows are dropped; the changed columns pass
        // through unchanged.
        if (change.row >= 0 && change.row < model_.rowCount() && shownAt[size_t(change.row)] >= 0)
            shown.push_back({shownAt[size_t(change.row)], change.columns});
    }
    return shown;
}

const TaskListRow* TaskListModelControl::task(int row) const {
    const int m = modelRow(row);
    // A -1 or past-the-end index from modelRow fails validRow and gives nullptr.
    return model_.validRow(m) ? &model_.row(m) : nullptr;
}

std::optional<SortIndicator> TaskListModelControl::sortIndicator() const {
    if (!model_.sorted())
        return std::nullopt;
    const TaskOrder order = model_.order();
    return SortIndicator{order.column, order.descending};
}

void TaskListModelControl::setViewState(int topRow, int selectedRow) {
    // The window hands over a shown index while the model stores its own, so the selection is
    // converted; topRow is stored as given.
    const int selected = modelRow(selectedRow);
    if (topRow == model_.topRow() && selected == model_.selectedRow())
        return;
    // One repaint request for both values.
    model_.beginUpdate();
    model_.setTopRow(topRow);
    model_.setSelectedRow(selected);
    model_.endUpdate();
}

void TaskListModelControl::setFilter(const TaskFilter& filter) {
    if (filter == filter_)
        return;
    filter_ = filter;
    // Bumps revision() so readers redraw, since changing the filter does not touch the model's
    // revision.
    ++filterChanges_;
    model_.beginUpdate();
    dropHiddenSelection();
    // The shown rows change wholesale, so the view starts again from the top.
    model_.setTopRow(0);
    model_.endUpdate();
}

void TaskListModelControl::dropHiddenSelection() {
    // Without a filter every row is shown, so nothing is dropped; a selection already at -1 is
    // left alone.
    if (filter_.active() && model_.selectedRow() != -1 && shownIndex(model_.selectedRow()) < 0)
        model_.setSelectedRow(-1);
}

}  // namespace fv
