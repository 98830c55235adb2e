/*
 * Keeps the sending mark in the queue file. earlierAttempt loads the file and returns the mark of
 * the entry a transfer stands for. set writes the copy's name into that entry through
 * TaskFile::update, under the file's lock. With no queue file path, neither method touches disk.
 */
#include "upload/SendMark.h"

#include <algorithm>
#include <vector>

#include "platform/DebugLog.h"
#include "upload/TaskFile.h"

namespace fv {
namespace {

using Entries = std::vector<UploadQueueEntry>;

// The entry a transfer stands for: the first waiting one of its file, as the Done mark finds it.
Entries::iterator entryOf(Entries& entries, const UploadTransfer& info) {
    // The transfer's fields are rebuilt as an entry so the same waiting-and-sameFile test that
    // marks Done can pick it.
    const UploadQueueEntry wanted{info.FileName, info.Status, info.Checked, info.FullPath};
    return std::find_if(entries.begin(), entries.end(), [&](const UploadQueueEntry& e) {
        return e.isWaiting() && e.sameFile(wanted);
    });
}

}  // namespace

QString SendMark::earlierAttempt(const UploadTransfer& info) const {
    if (taskFile_.isEmpty())
        return {};
    Entries entries;
    if (TaskFile(taskFile_).load(&entries) != TaskFile::LoadResult::Loaded)
        return {};
    const auto it = entryOf(entries, info);
    // A failed load, or no waiting entry for the file, gives an empty name, read as no earlier
    // attempt.
    return it == entries.end() ? QString() : it->sendingAs;
}

bool SendMark::set(const UploadTransfer& info, const QString& copyName) const {
    if (taskFile_.isEmpty())
        return true;
    const bool written = TaskFile(taskFile_).update({}, [&](Entries& entries) {
        const auto it = entryOf(entries, info);
        // Returning false leaves the file unwritten: there is no such entry, or it already carries
        // this mark; update reports success for both.
        if (it == entries.end() || it->sendingAs == copyName)
            return false;
        it->sendingAs = copyName;
        return true;
    });
    if (!written)
        DebugLog::write("TarnsferBT - sending mark not written for " + info.FileName);
    return written;
}

}  // namespace fv
