// What a task is doing, read once from the status word the router's report (or the local
// upload queue) gives it. The list, the filter, the time left, the tray and the share target
// all decide on the state; the word itself is made again only where a row is shown.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace fv {

enum class TaskState : uint8_t {
    None,         // no status word at all
    Downloading,  // "Downloading"
    Paused,       // "Paused" in any case
    Seeding,      // "Seeding": finished, still uploading to peers
    Finished,     // "Finished"
    Waiting,      // "Waiting": queued on the router
    FormatError,  // "Vfat4G" (or any word naming the disk format): files over 4 GB do not fit
    Error,        // a word that reports an error
    Sending,      // "in progress": a local file not yet taken by the router
    Sent,         // "Done": the router has taken the local file
    Other,        // a word this client does not know
};

// The one rule for "the task's file is complete": finished, or seeding after it finished.
bool finishedOrSeeding(TaskState state);

struct TaskStatus {
    TaskState state = TaskState::None;
    // The reported word where the state's own word would not show it (an unknown word, a
    // variant spelling); empty otherwise.
    QString word;

    // Reads a status word; any text gives a state (an unknown one gives Other).
    static TaskStatus fromReport(QStringView text);
    // The English word the list shows ("Format Error" for "Vfat4G"); translated on screen.
    QString text() const;

    bool operator==(const TaskStatus&) const = default;
};

}  // namespace fv
