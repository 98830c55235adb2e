// The texts a task list row shows, made from its values: the list's lines, its hint and
// fvctl's tables and JSON all show exactly these.
#pragma once

#include <QString>

#include "tasks/TaskListRow.h"

namespace fv {

class TaskCells {
  public:
    // The text of a column (TaskListRow::Column or kTimeLeftColumn); empty for any other.
    // The status is the English word; the list translates it where it draws it.
    static QString text(const TaskListRow& row, int column);
    // The progress column: the percentage with the user's decimal separator and "%", or
    // nothing for a row without progress.
    static QString progressText(const TaskListRow& row);
};

}  // namespace fv
