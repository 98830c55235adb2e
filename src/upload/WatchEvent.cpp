/*
 * Turns a WatchEvent into the English line told for it. watchSetAsideReason joins the problem's
 * text from watchProblemText with the event's detail, and watchEventText picks a template by kind
 * and fills it from the event's file name, folder, new path, reason or detail. Both functions only
 * read the event.
 */
#include "upload/WatchEvent.h"

namespace fv {

QString watchSetAsideReason(const WatchEvent& e) {
    const QString problem = watchProblemText(e.problem);
    if (e.detail.isEmpty())
        return problem;
    // An unsafe path's detail follows a colon, as in "problem: detail". Any other problem puts its
    // detail in parentheses, as in "problem (detail)".
    if (e.problem == WatchProblem::UnsafePath)
        return problem + QStringLiteral(": ") + e.detail;
    return problem + QStringLiteral(" (") + e.detail + u')';
}

QString watchEventText(const WatchEvent& e) {
    using Kind = WatchEvent::Kind;
    switch (e.kind) {
        case Kind::Queued:
            // An empty movedTo on a queued file means it was deleted, so the line names the folder
            // it left instead of a new path.
            return e.movedTo.isEmpty()
                       ? QStringLiteral("%1: queued; deleted from %2").arg(e.fileName, e.folder)
                       : QStringLiteral("%1: queued; moved to %2").arg(e.fileName, e.movedTo);
        case Kind::SetAside:
            // A set-aside file has three wordings: renamed to movedTo, left with no rename reason,
            // or left because the rename failed for the reason in notRenamed.
            if (!e.movedTo.isEmpty())
                return QStringLiteral("%1: not queued, %2; renamed to %3")
                    .arg(e.fileName, watchSetAsideReason(e), e.movedTo);
            return e.notRenamed.isEmpty()
                       ? QStringLiteral("%1: not queued, %2; it stays in the folder")
                             .arg(e.fileName, watchSetAsideReason(e))
                       : QStringLiteral(
                             "%1: not queued, %2; it cannot be renamed (%3) and stays in the "
                             "folder")
                             .arg(e.fileName, watchSetAsideReason(e), e.notRenamed);
        case Kind::FolderMissing:
            return QStringLiteral("%1: the folder is missing; watching again once it is back")
                .arg(e.folder);
        case Kind::FolderUnreadable:
            // WatchPass::run reports a folder whose lock fails with an error as FolderUnreadable,
            // with the lock's error in detail; that case takes the second wording.
            return e.detail.isEmpty()
                       ? QStringLiteral("%1: the folder cannot be read").arg(e.folder)
                       : QStringLiteral("%1: files cannot be taken from the folder (%2)")
                             .arg(e.folder, e.detail);
        case Kind::FolderBack:
            return QStringLiteral("%1: watching the folder again").arg(e.folder);
        case Kind::QueueNotWritten:
            return QStringLiteral(
                       "%1: not queued, the queue file cannot be written (%2); the "
                       "file stays in the folder")
                .arg(e.fileName, e.detail);
        case Kind::LeaveFailed:
            return QStringLiteral("%1: queued, but it cannot leave the folder (%2)")
                .arg(e.fileName, e.detail);
        case Kind::WaitsForLinks:
            return QStringLiteral(
                       "%1: magnet links are not resolved here; the file stays in the "
                       "folder")
                .arg(e.fileName);
        case Kind::ResolvingLink:
            return QStringLiteral(
                       "%1: resolving its magnet link; the folder's other files go on meanwhile")
                .arg(e.fileName);
        case Kind::ChoiceNeeded:
            return QStringLiteral("%1: choose the files to download").arg(e.fileName);
    }
    // This is reached only when kind holds a value outside the enumerators; the result is then an
    // empty string.
    return {};
}

}  // namespace fv
