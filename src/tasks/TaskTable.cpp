/*
 * Every member holds the table lock for its whole body, so a parse, a replace, a read callback and
 * a count never interleave.
 */
#include "tasks/TaskTable.h"

namespace fv {

int TaskTable::parseReport(std::string_view body) {
    std::lock_guard lock(mutex_);
    return TaskReport::parse(body, table_, scratch_);
}

int TaskTable::replace(TaskReportTable&& table) {
    std::lock_guard lock(mutex_);
    table_ = std::move(table);
    return table_.count;
}

void TaskTable::read(const std::function<void(const TaskReportTable&)>& read) const {
    std::lock_guard lock(mutex_);
    read(table_);
}

int TaskTable::count() const {
    std::lock_guard lock(mutex_);
    return table_.count;
}

}  // namespace fv
