/*
 * Chooses the task menu's entries from the connection mode, the task and the share check's result,
 * and places the menu relative to the clicked line.
 */
#include "app/tasklist/TaskMenuPlan.h"

namespace fv {

namespace {
const QString kOpenDirectory = QStringLiteral("Open Directory");
const QString kPlay = QStringLiteral("Play");
}  // namespace

// Only a local, named task that is finished or seeding has a file to look for; remote and
// unfinished tasks get a fixed menu.
bool TaskMenuPlan::needsShareCheck(bool remote, const QString& fileName, TaskState state) {
    return !remote && !fileName.isEmpty() && finishedOrSeeding(state);
}

TaskMenuPlan TaskMenuPlan::make(bool remote, const QString& fileName, TaskState state,
                                std::optional<ShareEntryKind> kind) {
    TaskMenuPlan plan;
    if (remote) {
        plan.entries_ = {{QStringLiteral("Open Directory via Veyra"), true}};
        return plan;
    }
    if (!needsShareCheck(remote, fileName, state)) {
        plan.entries_ = {{kOpenDirectory, true}};
        return plan;
    }
    // While the check still runs, both entries are shown but disabled until a kind arrives.
    if (!kind) {
        plan.entries_ = {{kOpenDirectory, false}, {kPlay, false}};
        return plan;
    }
    switch (*kind) {
        case ShareEntryKind::File:
            plan.entries_ = {{kOpenDirectory, true}, {kPlay, true}};
            break;
        case ShareEntryKind::Missing:
            plan.entries_ = {{kOpenDirectory, false}, {kPlay, false}};
            break;
        // A folder has nothing to play, so only the directory entry is offered.
        case ShareEntryKind::Folder:
            plan.entries_ = {{kOpenDirectory, true}};
            break;
    }
    return plan;
}

int TaskMenuPlan::top(int lineNumber, int line1Top, int line2Top) {
    if (lineNumber <= 1)
        return line1Top + kEntryHeight;
    return line2Top + (lineNumber - 2) * kEntryHeight;
}

}  // namespace fv
