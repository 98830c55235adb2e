// Names the task a command acts on: a router task by its identifier (with the download type
// the router wants beside it), or a file in the local upload queue by its queue entry.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "tasks/TaskListRow.h"

namespace fv {

struct TaskId {
    QString id;            // the router's task identifier, or TaskListRow::kUploadCaption
    QString downloadType;  // as the list shows it
    uint64_t queueEntryId = 0;

    static TaskId of(const TaskListRow& row) { return {row.caption, row.type, row.queueEntryId}; }
    bool isUpload() const { return id == TaskListRow::kUploadCaption; }
    // Whether row is this task: a queued file by its entry, a router task by its identifier.
    bool names(const TaskListRow& row) const {
        if (isUpload())
            return row.isUploadRow() && row.queueEntryId == queueEntryId;
        return row.caption == id;
    }

    bool operator==(const TaskId&) const = default;
};

using TaskIds = std::vector<TaskId>;

}  // namespace fv
