/*
 * Sums the download and upload speed of every row of a TaskRowSource, in KB/s of 1024 bytes, and
 * counts the rows that are downloading or seeding.
 */
#include "app/tray/TransferDigest.h"

namespace fv {

namespace {

constexpr double kBytesPerKB = 1024.0;

double kbps(const ByteAmount& speed) {
    return speed.bytes.value_or(0.0) / kBytesPerKB;
}

}  // namespace

TransferDigest::Totals TransferDigest::totalsKBps(const TaskRowSource& rows) {
    Totals t;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Indices without a task row are skipped.
        if (const TaskListRow* task = rows.task(r)) {
            t.down += kbps(task->downloadSpeed);
            t.up += kbps(task->uploadSpeed);
        }
    }
    return t;
}

int TransferDigest::activeCount(const TaskRowSource& rows) {
    int active = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const TaskListRow* task = rows.task(r);
        // Upload rows count toward the speed totals but never toward the active count.
        if (task && !task->isUploadRow() &&
            (task->state() == TaskState::Downloading || task->state() == TaskState::Seeding))
            ++active;
    }
    return active;
}

}  // namespace fv
