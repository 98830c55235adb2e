/*
 * Performs one GET of the status report while holding the table's fetch gate, and sorts the reply
 * into three outcomes: no answer (both flags false), an answer that is not a report
 * (answeredWithoutReport), or a parsed table with read set.
 */
#include "tasks/TaskReportFetch.h"

#include <mutex>

#include "platform/DebugLog.h"
#include "tasks/TaskReport.h"

namespace fv {

TaskReportFetch::Result TaskReportFetch::execute() {
    // The lock is released only on return, so a second fetch on another thread waits until this
    // request and its parse are done.
    std::lock_guard gate(gate_.fetchGate());
    RouterRequest request;
    request.pathAndQuery = std::string(kPath) + gateway_.cacheBreaker();
    request.connectTimeoutMs = kTimeoutMs;
    request.readTimeoutMs = kTimeoutMs;
    request.loginFirst = true;
    request.expectsReport = true;
    const RouterReply reply = gateway_.get(request);
    Result result;
    // A connection fault returns with both flags false.
    if (!reply.ok) {
        DebugLog::write("FVPageHttpGet - http connect fault!; E.Message = " + reply.failureText);
        return result;
    }
    if (reply.kind == FailureKind::NotAReport) {
        result.answeredWithoutReport = true;
        return result;
    }
    if (!TaskReport::isReport(reply.body)) {
        // Garbage read as a list of no tasks would empty the list while the router is fine.
        DebugLog::write("FVPageHttpGet - the reply is not a task report");
        result.answeredWithoutReport = true;
        return result;
    }
    TaskReport::Scratch scratch;
    TaskReport::parse(reply.body, result.table, scratch);
    result.read = true;
    return result;
}

}  // namespace fv
