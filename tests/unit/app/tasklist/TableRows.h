// A task list for tests: rows of {caption, seven texts}, read into typed rows as the list build
// reads a report.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "ReportedTask.h"
#include "app/tasklist/TaskRowSource.h"

namespace fv::test {

struct TableRow {
    QString caption;
    TaskTexts texts;
};

class TableRows : public TaskRowSource {
  public:
    std::vector<TableRow> rows;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    // Read afresh on every call, so a test may change the texts between reads.
    const TaskListRow* task(int row) const override {
        if (!valid(row))
            return nullptr;
        read_.resize(rows.size());
        read_[size_t(row)] = reportedRow(rows[size_t(row)].caption, rows[size_t(row)].texts);
        return &read_[size_t(row)];
    }

    // n rows named "task<i>" with status "Downloading" and progress "<i>%".
    static TableRows numbered(int n) {
        TableRows t;
        for (int i = 0; i < n; ++i) {
            const QString s = QString::number(i);
            t.rows.push_back(
                {"id" + s, {"task" + s, "BT", s + "%", "Downloading", "1 MB", "1 KBps", "0 KBps"}});
        }
        return t;
    }

  private:
    bool valid(int row) const { return row >= 0 && row < rowCount(); }
    mutable std::vector<TaskListRow> read_;
};

}  // namespace fv::test
