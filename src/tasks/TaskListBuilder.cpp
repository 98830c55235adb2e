/*
 * Builds the task list's rows from the router's parsed task table, followed by the local upload
 * queue. buildRows reaches the table through TaskTable::read and hands it to build. build converts
 * each reported row with routerRow, then appends one uploadRow per queue entry. A progress field
 * that does not parse either ends the list at that task or, under ShowBlank, shows it blank and
 * records its caption.
 */
#include "tasks/TaskListBuilder.h"

#include <algorithm>

#include "platform/DebugLog.h"
#include "tasks/RouterNumber.h"
#include "tasks/TaskTable.h"

namespace fv {
namespace {

// The byte length is passed explicitly, so the whole field is decoded as UTF-8 and does not stop
// at an embedded zero byte.
QString text8(const std::string& field) {
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
}

}  // namespace

bool TaskListBuilder::routerRow(const TaskReportRow& info, TaskListRow& row, std::string& failure) {
    const std::optional<double> progress = RouterNumber::parse(info.progress());
    // Progress is checked before any field is written, so a failing row is left as it was.
    if (!progress) {
        failure = "'" + info.progress() + "' is not a valid floating point value";
        return false;
    }
    row.caption = text8(info.id);
    row.name = info.name;
    row.type = text8(info.type());
    row.progress = *progress;
    row.status = TaskStatus::fromReport(text8(info.status()));
    row.size = ByteAmount::fromReport(text8(info.size()));
    row.downloadSpeed = ByteAmount::fromReport(text8(info.downloadSpeed()));
    row.uploadSpeed = ByteAmount::fromReport(text8(info.uploadSpeed()));
    // Set explicitly because the row may already hold values from an earlier result passed in to
    // build.
    row.queueEntryId = 0;
    row.stale = false;
    return true;
}

TaskListRow TaskListBuilder::uploadRow(const QueueRow& entry) {
    TaskListRow row = offlineUploadRow(entry);
    // Any file name containing "torrent" in lower case gets "BT"; every other name gets "NZB".
    row.type = entry.fileName.contains(QLatin1String("torrent")) ? QStringLiteral("BT")
                                                                 : QStringLiteral("NZB");
    row.progress = 0.0;
    return row;
}

TaskListRow TaskListBuilder::offlineUploadRow(const QueueRow& entry) {
    TaskListRow row;
    row.caption = TaskListRow::kUploadCaption;
    row.queueEntryId = entry.entryId;
    row.name = entry.fileName;
    row.status = TaskStatus::fromReport(entry.statusText);
    return row;
}

void TaskListBuilder::build(const TaskReportTable& table, const std::vector<QueueRow>& queue,
                            ListBuildResult& result, BadProgress badProgress) {
    result.failed = false;
    result.unreadableProgress.clear();
    // The reported count is clamped at zero and to the rows the table actually holds: for example,
    // a count of 7 with 5 rows builds 5.
    const size_t count = static_cast<size_t>(std::max(0, table.count));
    result.rows.resize(std::min(count, table.rows.size()));
    std::string failure;
    for (size_t i = 0; i < result.rows.size(); ++i) {
        if (!routerRow(table.rows[i], result.rows[i], failure)) {
            if (badProgress == BadProgress::ShowBlank) {
                TaskReportRow blank = table.rows[i];
                // The copy with a parsable "0" fills every other column; the progress is then
                // cleared so it shows blank rather than zero.
                blank.fields[2] = "0";  // the progress field
                routerRow(blank, result.rows[i], failure);
                result.rows[i].progress.reset();
                result.unreadableProgress.push_back(result.rows[i].caption);
                continue;
            }
            // Rows from the failing task onward are dropped, and the queued files are not appended
            // either.
            result.rows.resize(i);
            result.failed = true;
            DebugLog::write(
                "catch error : in ParseFVPageResultToListViewThread_Main(), E.Message = " +
                failure);
            return;
        }
    }
    for (const QueueRow& entry : queue)
        result.rows.push_back(uploadRow(entry));
}

ListBuildResult TaskListBuilder::buildRows(const TaskTable& table,
                                           const std::vector<QueueRow>& queue,
                                           BadProgress badProgress) {
    ListBuildResult result;
    table.read([&](const TaskReportTable& rows) { build(rows, queue, result, badProgress); });
    return result;
}

}  // namespace fv
