// Task list rows described by the texts the user sees ("Downloading", "42%", "1.2 GB"), read
// into typed rows by the same reads the list build uses. Header only: include it from tests
// that link the task layer.
#pragma once

#include <QString>
#include <array>
#include <string>

#include "tasks/ByteAmount.h"
#include "tasks/RouterNumber.h"
#include "tasks/TaskListRow.h"
#include "tasks/TaskState.h"

namespace fv::test {

// The seven column texts in the list's order: name, type, progress, status, size, speeds.
using TaskTexts = std::array<QString, TaskListRow::ColumnCount>;

// "42%" or "42,5%" as the fraction 0.42 / 0.425; none for an empty or unreadable text.
inline std::optional<double> fractionOf(QString progress) {
    if (progress.endsWith(QLatin1Char('%')))
        progress.chop(1);
    progress.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::string ascii = progress.toStdString();
    const std::optional<double> percent = RouterNumber::parse(std::string_view(ascii));
    if (!percent)
        return std::nullopt;
    return *percent / 100.0;
}

inline TaskListRow reportedRow(const QString& caption, const TaskTexts& texts) {
    TaskListRow row;
    row.caption = caption;
    row.name = texts[TaskListRow::FileName];
    row.type = texts[TaskListRow::Type];
    row.progress = fractionOf(texts[TaskListRow::Progress]);
    row.status = TaskStatus::fromReport(texts[TaskListRow::Status]);
    row.size = ByteAmount::fromReport(texts[TaskListRow::Size]);
    row.downloadSpeed = ByteAmount::fromReport(texts[TaskListRow::DownloadSpeed]);
    row.uploadSpeed = ByteAmount::fromReport(texts[TaskListRow::UploadSpeed]);
    return row;
}

}  // namespace fv::test
