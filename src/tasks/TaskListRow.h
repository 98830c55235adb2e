// One row of the task list: a router task, or a file still waiting in the local upload queue
// (caption "zzz999"). The values are typed once read; the column texts are made only where a
// row is shown (TaskCells).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "tasks/ByteAmount.h"
#include "tasks/TaskState.h"

namespace fv {

struct TaskListRow {
    // The list's columns, in order.
    enum Column : int {
        FileName = 0,
        Type = 1,
        Progress = 2,
        Status = 3,
        Size = 4,
        DownloadSpeed = 5,
        UploadSpeed = 6,
        ColumnCount = 7,
    };
    // A column made from the others rather than reported: the estimated time left. It orders
    // like the reported columns and comes after them in the list.
    static constexpr int kTimeLeftColumn = ColumnCount;
    static constexpr int kShownColumnCount = ColumnCount + 1;

    // The caption every local upload row carries, and the only place it is spelled.
    static inline const QString kUploadCaption = QStringLiteral("zzz999");

    QString caption;  // the router's task identifier, or kUploadCaption
    QString name;
    QString type;  // "BT", "NZB", ... as reported
    // Done so far, as a fraction (0 to 1); none when the row shows no progress.
    std::optional<double> progress;
    TaskStatus status;
    ByteAmount size;
    ByteAmount downloadSpeed;   // bytes per second
    ByteAmount uploadSpeed;     // bytes per second
    uint64_t queueEntryId = 0;  // for an upload row, the queue entry it stands for
    // What the router last reported, kept while it does not answer: no speeds, no time left.
    bool stale = false;

    TaskState state() const { return status.state; }
    bool isUploadRow() const { return caption == kUploadCaption; }
    bool operator==(const TaskListRow&) const = default;
};

}  // namespace fv
