/*
 * Orders task list rows by one column in either direction. compare treats any pair with a row that
 * takesPart rejects as equal, and negates compareAscending when descending. compareAscending picks
 * a rule per column: locale collation for names, ASCII case folding for type and status, and
 * numeric keys for progress, sizes, speeds and time left. apply sorts only the rows that take part
 * and writes them back into the positions those rows held, so the other rows stay put.
 */
#include "tasks/TaskOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "tasks/TimeLeft.h"

namespace fv {
namespace {

// Ordinal comparison after folding a-z to A-Z (other letters keep their case).
int compareTextAsciiNoCase(const QString& a, const QString& b) {
    // Compares code unit by code unit over the shorter length; when those all match, the shorter
    // text sorts first, so "bt" comes before "BTx".
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Only ASCII lowercase is shifted by 32 to its capital; any other character compares by
        // its raw code unit.
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

template <typename T>
int compareValues(T a, T b) {
    // Needs only operator< and returns 0 when neither value is below the other.
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// Names as a person reads them: "Ep. 2" before "ep. 10", accents beside their letters. The
// C locale (a session without one, or a service's) compares code units and ignores the
// numeric mode, so it takes the common root order instead.
const QCollator& nameCollator() {
    // Built once on first use and shared by every later comparison, so the user locale is read
    // only at that moment.
    static const QCollator kCollator = [] {
        const QLocale user;
        QCollator c(user.language() == QLocale::C ? QLocale(QLocale::English) : user);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return kCollator;
}

int compareAscending(const TaskListRow& row1, const TaskListRow& row2, int column) {
    switch (column) {
        case TaskListRow::FileName:
            return nameCollator().compare(row1.name, row2.name);
        case TaskListRow::Type:
            return compareTextAsciiNoCase(row1.type, row2.type);
        case TaskListRow::Status:
            return compareTextAsciiNoCase(row1.status.text(), row2.status.text());
        case TaskListRow::Progress:
            // A row without progress orders as none done.
            return compareValues(row1.progress.value_or(0.0), row2.progress.value_or(0.0));
        case TaskListRow::Size:
            return compareValues(row1.size.sortKey(), row2.size.sortKey());
        case TaskListRow::DownloadSpeed:
            return compareValues(row1.downloadSpeed.sortKey(), row2.downloadSpeed.sortKey());
        case TaskListRow::UploadSpeed:
            return compareValues(row1.uploadSpeed.sortKey(), row2.uploadSpeed.sortKey());
        case TaskListRow::kTimeLeftColumn:
            return compareValues(TimeLeft::of(row1).sortKey(), TimeLeft::of(row2).sortKey());
        // An unknown column makes every pair compare equal, so the stable sort in apply leaves the
        // order unchanged.
        default:
            return 0;
    }
}

}  // namespace

bool TaskOrder::takesPart(const TaskListRow& row) {
    const TaskStatus& status = row.status;
    switch (status.state) {
        case TaskState::None:
            return false;
        case TaskState::Sending:
        case TaskState::Sent:
            // A Sending or Sent status with an empty word takes no part, just as None does.
            return !status.word.isEmpty();  // only the exact words keep their places
        default:
            return true;
    }
}

int TaskOrder::compare(const TaskListRow& row1, const TaskListRow& row2, int column,
                       bool descending) {
    // If either row takes no part, the pair is equal whatever the column, which keeps apply's
    // stable sort from moving it.
    if (!takesPart(row1) || !takesPart(row2))
        return 0;
    const int result = compareAscending(row1, row2, column);
    return descending ? -result : result;
}

void TaskOrder::apply(std::vector<TaskListRow>& rows) const {
    std::vector<size_t> places;
    std::vector<TaskListRow> ordered;
    // For example, rows taking part at 0 and 2 around a queued row at 1 give places {0, 2}. After
    // sorting, the first sorted row goes back to 0 and the second to 2, and row 1 never moves. The
    // moved-from entries are overwritten in that loop.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (takesPart(rows[i])) {
            places.push_back(i);
            ordered.push_back(std::move(rows[i]));
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [this](const TaskListRow& a, const TaskListRow& b) {
                         return compare(a, b, column, descending) < 0;
                     });
    for (size_t k = 0; k < places.size(); ++k)
        rows[places[k]] = std::move(ordered[k]);
}

}  // namespace fv
