/*
 * Maps each list column to its cell text. Name, type, size and speed cells return the stored
 * wording; the status cell returns its status text. Progress goes through RouterNumber with the
 * user's separator, time left is worked out by TimeLeft from the whole row, and any unknown column
 * gives an empty string.
 */
#include "tasks/TaskCells.h"

#include "tasks/RouterNumber.h"
#include "tasks/TimeLeft.h"

namespace fv {

QString TaskCells::progressText(const TaskListRow& row) {
    // A row without progress shows an empty cell, not "0%".
    return row.progress ? RouterNumber::progressText(*row.progress) : QString();
}

QString TaskCells::text(const TaskListRow& row, int column) {
    switch (column) {
        case TaskListRow::FileName:
            return row.name;
        case TaskListRow::Type:
            return row.type;
        case TaskListRow::Progress:
            return progressText(row);
        case TaskListRow::Status:
            return row.status.text();
        case TaskListRow::Size:
            return row.size.wording;
        case TaskListRow::DownloadSpeed:
            return row.downloadSpeed.wording;
        case TaskListRow::UploadSpeed:
            return row.uploadSpeed.wording;
        case TaskListRow::kTimeLeftColumn:
            return TimeLeft::of(row).text();
        default:
            return {};
    }
}

}  // namespace fv
