// The task-list fetch: one GET of the status report, parsed into a table of its own. Runs on a
// worker thread and writes nothing shared: the caller puts the table in place on its own thread
// (TaskTable::replace) and decides online or offline from the result.
#pragma once

#include "router/RouterGateway.h"
#include "tasks/TaskReportRow.h"
#include "tasks/TaskTable.h"

namespace fv {

class TaskReportFetch {
  public:
    static constexpr int kTimeoutMs = 4000;
    static constexpr const char* kPath = "/ferrovane/fv_print_status.cgi?action_mode=All";

    struct Result {
        bool read = false;  // a task report was read: the router is online
        // The router answered, but not with a task report.
        bool answeredWithoutReport = false;
        TaskReportTable table;  // the report's rows when read
    };

    // The table's fetch gate is held for the whole request, so two fetches never overlap; the
    // table itself is neither read nor written.
    TaskReportFetch(RouterGateway& gateway, const TaskTable& gate)
        : gateway_(gateway), gate_(gate) {}

    Result execute();

  private:
    RouterGateway& gateway_;
    const TaskTable& gate_;
};

}  // namespace fv
