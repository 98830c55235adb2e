/*
 * Renders task-list rows as a column-aligned text table or as an indented JSON document, plus a
 * JSON failure document for when the router could not be read. Each row becomes one cell per
 * column: an identifier, the row's reported columns made printable, and a time-left text from
 * TimeLeft. The table goes through alignedTable for widths, so header and cells line up. In JSON a
 * queued file has a null id and "queued" true, and "online" tells a success document from a
 * failure one.
 */
#include "cli/TaskListPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

#include "cli/TextTable.h"
#include "tasks/TaskCells.h"
#include "tasks/TimeLeft.h"

namespace fv::cli {
namespace {

// The identifier, the reported columns and the time left.
constexpr int kColumns = 1 + TaskListRow::kShownColumnCount;

// Titles in the same order as cells fills them, so the header sits over the matching column; the
// array must hold exactly kColumns entries.
std::array<QString, kColumns> headers(const ClientTexts& t) {
    return {t[Ct::FvctlTitleId],       t[Ct::FvctlTitleName],   t[Ct::FvctlTitleType],
            t[Ct::FvctlTitleProgress], t[Ct::FvctlTitleStatus], t[Ct::FvctlTitleSize],
            t[Ct::FvctlTitleDown],     t[Ct::FvctlTitleUp],     t[Ct::FvctlTitleLeft]};
}

// Cell 0 is the identifier and the last cell the time left; the loop fills the reported columns in
// between, and the last slot is written after the loop so the time left always ends up there.
std::array<QString, kColumns> cells(const TaskListRow& row) {
    std::array<QString, kColumns> c;
    c[0] = printable(TaskListPrinter::identifier(row));
    for (int i = 0; i < TaskListRow::ColumnCount; ++i)
        c[size_t(i) + 1] = printable(TaskCells::text(row, i));
    c[size_t(kColumns - 1)] = TimeLeft::of(row).text();
    return c;
}

}  // namespace

// A queued file has no router ID yet, so it shows "-"; a router row shows its caption.
QString TaskListPrinter::identifier(const TaskListRow& row) {
    return row.isUploadRow() ? QStringLiteral("-") : row.caption;
}

// The titles form the first line, so column widths also cover the header texts.
QStringList TaskListPrinter::table(const std::vector<TaskListRow>& rows, const ClientTexts& texts) {
    const auto titles = headers(texts);
    std::vector<QStringList> lines{QStringList(titles.begin(), titles.end())};
    for (const auto& r : rows) {
        const auto c = cells(r);
        lines.push_back(QStringList(c.begin(), c.end()));
    }
    return alignedTable(lines);
}

QByteArray TaskListPrinter::json(const std::vector<TaskListRow>& rows) {
    QJsonArray tasks;
    for (const auto& r : rows) {
        QJsonObject o;
        // Null rather than "-" here, so a script can test for a missing ID without knowing the
        // table's placeholder.
        o["id"] = r.isUploadRow() ? QJsonValue() : QJsonValue(r.caption);
        o["queued"] = r.isUploadRow();
        o["name"] = r.name;
        o["type"] = r.type;
        o["progress"] = TaskCells::progressText(r);
        o["status"] = r.status.text();
        o["size"] = r.size.wording;
        o["downloadSpeed"] = r.downloadSpeed.wording;
        o["uploadSpeed"] = r.uploadSpeed.wording;
        // Text as the table shows it; seconds only for an estimate (null when stalled or done).
        const TimeLeft left = TimeLeft::of(r);
        o["timeLeft"] = left.text();
        // Only an estimate carries a number; stalled or finished rows get null, while timeLeft
        // still holds their text.
        o["secondsLeft"] = left.kind() == TimeLeft::Kind::Estimate
                               ? QJsonValue(static_cast<double>(left.seconds()))
                               : QJsonValue();
        tasks.append(o);
    }
    QJsonObject doc;
    doc["online"] = true;
    doc["tasks"] = tasks;
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// Same indented layout as json, but with "online" false, the error text and the exit code the
// command returns, so a script reads one shape either way.
QByteArray TaskListPrinter::jsonFailure(const QString& error, int exitCode) {
    QJsonObject doc;
    doc["online"] = false;
    doc["error"] = error;
    doc["exitCode"] = exitCode;
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

}  // namespace fv::cli
