/*
 * Decides whether a task list row passes the status choice and the name text, and maps each status
 * to and from the key text the layout file stores. Both key and fromKey index kKeys by the enum's
 * integer value, so that table must list the keys in the order of Status.
 */
#include "tasks/TaskFilter.h"

#include <array>

namespace fv {
namespace {

// Indexed by the Status value, from All = 0 through Queued = 4.
constexpr std::array<const char*, TaskFilter::kStatusCount> kKeys = {
    "all", "downloading", "finished", "paused", "queued"};

}  // namespace

bool TaskFilter::matches(const TaskListRow& row) const {
    const bool queued = row.isUploadRow();
    const TaskState state = row.state();
    bool shown = true;
    switch (status) {
        case Status::All:
            break;
        case Status::Downloading:
            shown = !queued && !finishedOrSeeding(state) && state != TaskState::Paused;
            break;
        case Status::Finished:
            shown = !queued && finishedOrSeeding(state);
            break;
        case Status::Paused:
            shown = !queued && state == TaskState::Paused;
            break;
        // Upload queue rows show only under Queued, and every other status except All leaves them
        // out.
        case Status::Queued:
            shown = queued;
            break;
    }
    const QString wanted = text.trimmed();
    // The text is trimmed first, so blanks alone filter nothing; otherwise any case-insensitive
    // piece of the name matches.
    return shown && (wanted.isEmpty() || row.name.contains(wanted, Qt::CaseInsensitive));
}

QString TaskFilter::key(Status s) {
    const int i = static_cast<int>(s);
    // A value outside 0 to kStatusCount - 1 yields an empty string; fromKey matches keys exactly,
    // case included.
    return i >= 0 && i < kStatusCount ? QString::fromLatin1(kKeys[size_t(i)]) : QString();
}

std::optional<TaskFilter::Status> TaskFilter::fromKey(const QString& key) {
    for (int i = 0; i < kStatusCount; ++i)
        if (key == QLatin1String(kKeys[size_t(i)]))
            return static_cast<Status>(i);
    return std::nullopt;
}

}  // namespace fv
