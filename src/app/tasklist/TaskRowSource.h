// The rows the skinned list shows, in display order, as typed tasks; their texts are made here,
// where they are shown. The task list model adapts itself to this so the drawing rules can be
// exercised over plain tables in tests.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "tasks/TaskCells.h"
#include "tasks/TaskListRow.h"

namespace fv {

// Column indices of a row's texts, in the list's column order: the task list's own, under the
// short names the drawing code uses.
enum TaskColumn : int {
    kColName = TaskListRow::FileName,
    kColType = TaskListRow::Type,
    kColProgress = TaskListRow::Progress,
    kColStatus = TaskListRow::Status,
    kColSize = TaskListRow::Size,
    kColDLSpeed = TaskListRow::DownloadSpeed,
    kColUpSpeed = TaskListRow::UploadSpeed,
    kColTimeLeft = TaskListRow::kTimeLeftColumn,
    kColumnCount = TaskListRow::kShownColumnCount
};

class TaskRowSource {
  public:
    virtual ~TaskRowSource() = default;
    virtual int rowCount() const = 0;
    // The task shown on row `row`; nullptr for a row out of range. Valid until the rows change.
    virtual const TaskListRow* task(int row) const = 0;
    // Changes whenever any row, text or the rows' order may have changed; a source that does
    // not keep count answers nothing, and its readers assume a change every time.
    virtual std::optional<uint64_t> revision() const { return std::nullopt; }

    // The task identifier ("zzz999" for local upload rows); empty for a row out of range.
    QString caption(int row) const {
        const TaskListRow* t = task(row);
        return t ? t->caption : QString();
    }
    // The text a column shows (TaskCells); empty for a row or column out of range.
    QString text(int row, int column) const {
        const TaskListRow* t = task(row);
        return t ? TaskCells::text(*t, column) : QString();
    }
    // The row shows what the router reported before it stopped answering.
    bool stale(int row) const {
        const TaskListRow* t = task(row);
        return t && t->stale;
    }
};

}  // namespace fv
