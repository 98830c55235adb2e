// What a watched folder did with a file, or what keeps it from watching: told to the window's
// status line and notifications and printed by "fvctl watch". Texts are made where shown.
#pragma once

#include <QString>

#include "upload/WatchRules.h"

namespace fv {

struct WatchEvent {
    enum class Kind : uint8_t {
        Queued,         // the file waits in the queue now; movedTo says where it went
        SetAside,       // renamed to movedTo for problem, or left in place (told once)
        FolderMissing,  // the folder is gone (told once until it is back)
        FolderUnreadable,
        FolderBack,
        QueueNotWritten,  // the queue file could not take the entry; the file stays
        LeaveFailed,      // queued, but the file could not be moved or deleted (detail)
        WaitsForLinks,    // a .magnet file stays: this watcher resolves no links
        ResolvingLink,    // a .magnet file's link is being resolved; the other files go on
        ChoiceNeeded,     // the file choice opens for spoolPath (a folder of "choose")
    };
    WatchEvent(Kind kind, QString folder, QString fileName = {},
               WatchProblem problem = WatchProblem::None)
        : kind(kind), folder(std::move(folder)), fileName(std::move(fileName)), problem(problem) {}

    Kind kind;
    QString folder;
    QString fileName;
    WatchProblem problem;
    QString movedTo;     // the file's new full path, empty when deleted or still in place
    QString detail;      // the system's own reason, where there is one
    QString spoolPath;   // the queued copy (Queued, ChoiceNeeded)
    QString notRenamed;  // SetAside: why the file could not be renamed, and so stays
};

// Why a file was set aside, with the detail where there is one (why a link could not be
// resolved, what stands there instead of a file).
QString watchSetAsideReason(const WatchEvent& event);
// The English line for an event, as "fvctl watch" prints it.
QString watchEventText(const WatchEvent& event);

}  // namespace fv
