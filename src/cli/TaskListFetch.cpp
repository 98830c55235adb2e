/*
 * Fetches the router's task report into a TaskTable and turns it into list rows merged with the
 * given queue rows, or into a RouterFailure when no report arrives. findTask builds on it without
 * queue rows and picks one router task by its caption, printing any failure itself.
 */
#include "cli/TaskListFetch.h"

#include <algorithm>

#include "cli/CliExit.h"

#include "tasks/TaskListBuilder.h"
#include "tasks/TaskReportFetch.h"
#include "tasks/TaskTable.h"

namespace fv::cli {

TaskListResult TaskListFetch::run(RouterGateway& gateway, const std::vector<QueueRow>& queue,
                                  const std::function<RouterReply()>& lastReply,
                                  const MessageTexts& texts) {
    TaskListResult result;
    TaskTable table;
    TaskReportFetch::Result fetched = TaskReportFetch(gateway, table).execute();
    // A router that answered without a report is told apart from one with no usable reply; with no
    // lastReply function a default reply is judged.
    if (!fetched.read) {
        result.failure = fetched.answeredWithoutReport
                             ? RouterFailure::forKind(FailureKind::NotAReport, texts)
                             : RouterFailure::of(lastReply ? lastReply() : RouterReply{}, texts);
        return result;
    }
    table.replace(std::move(fetched.table));
    // One broken task must not hide the ones after it from a listing.
    ListBuildResult built = TaskListBuilder::buildRows(table, queue, BadProgress::ShowBlank);
    result.rows = std::move(built.rows);
    result.unreadableProgress = std::move(built.unreadableProgress);
    return result;
}

TaskLookup TaskListFetch::findTask(StandardRouterGateway& gateway, const QString& id,
                                   CliOutput& io) {
    // No queue rows are passed, so only the router's tasks can match.
    const TaskListResult list = run(
        gateway, {}, [&] { return gateway.lastReply(); }, io.texts());
    if (list.failure) {
        io.error(list.failure->message);
        return {std::nullopt, list.failure->exitCode};
    }
    // The match ignores case, so "abc" finds "ABC"; upload rows are skipped and the first match
    // wins.
    const auto row = std::find_if(list.rows.begin(), list.rows.end(), [&](const TaskListRow& r) {
        return !r.isUploadRow() && r.caption.compare(id, Qt::CaseInsensitive) == 0;
    });
    if (row == list.rows.end()) {
        io.error(QStringLiteral("the router has no task with ID \"%1\"").arg(id));
        return {std::nullopt, kExitBadInput};
    }
    return {*row, kExitOk};
}

}  // namespace fv::cli
