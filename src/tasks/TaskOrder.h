// The order a column title gives the task list: the column, the direction and the rule that
// compares two rows by it. Rows of files still in the upload queue and rows without a status
// take no part: they keep their places, and the ordered rows fill the places between them.
#pragma once

#include <vector>

#include "tasks/TaskListRow.h"

namespace fv {

struct TaskOrder {
    int column = TaskListRow::FileName;
    bool descending = false;

    // Negative, zero or positive. "File Name" compares names without regard to case, with
    // the numbers in them by value ("ep2" before "ep10"); sizes and speeds compare as amounts
    // of bytes whatever their unit; a text that is not one sorts below every amount. Rows that
    // take no part compare equal to every row.
    static int compare(const TaskListRow& row1, const TaskListRow& row2, int column,
                       bool descending);
    static bool takesPart(const TaskListRow& row);

    // Stable: rows that compare equal keep the order they came in (the router's).
    void apply(std::vector<TaskListRow>& rows) const;
};

}  // namespace fv
