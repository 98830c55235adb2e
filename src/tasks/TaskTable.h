// The task table the refresh cycle keeps: put in place on the UI thread from each fetch's
// result (replace) and read by the list build on a worker.
//
// Threading: fetches hold fetchGate() for their whole request, so two fetches never overlap
// even when one outlasts a refresh interval. Replace, the parse and the list build hold the
// table lock, so a build never reads rows that are being rewritten.
#pragma once

#include <functional>
#include <mutex>
#include <string_view>

#include "tasks/TaskReport.h"
#include "tasks/TaskReportRow.h"

namespace fv {

class TaskTable {
  public:
    // Rewrites the table from a report; returns the row count.
    int parseReport(std::string_view body);
    // Puts a fetch's table in place; returns the row count.
    int replace(TaskReportTable&& table);

    // Runs read with the table locked; read must not call back into this table.
    void read(const std::function<void(const TaskReportTable&)>& read) const;

    int count() const;
    std::mutex& fetchGate() const { return fetchGate_; }

  private:
    mutable std::mutex mutex_;
    mutable std::mutex fetchGate_;
    TaskReportTable table_;
    TaskReport::Scratch scratch_;
};

}  // namespace fv
