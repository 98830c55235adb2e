/*
 * Drives WatchPass runs from two timers and a directory watcher. Change notices and setFolders ask
 * for a look through lookSoon, which can only bring the single-shot look timer forward, never push
 * it back. The rescan timer re-adds returning folders and looks on a fixed interval. Each look
 * runs the pass over every folder and gathers events and counts. It schedules a follow-up when a
 * folder was unsettled or locked, sweeps the spool at most once per sweepEveryMs, and calls the
 * sink only when something happened.
 */
#include "upload/FolderWatcher.h"

#include <QDateTime>
#include <QFileInfo>

namespace fv {

FolderWatcher::FolderWatcher(Options options, Sink sink)
    : options_(std::move(options)), sink_(std::move(sink)), pass_(options_.pass) {
    lookTimer_.setSingleShot(true);
    QObject::connect(&lookTimer_, &QTimer::timeout, &lookTimer_, [this] { look(); });
    rescanTimer_.setInterval(options_.rescanMs);
    QObject::connect(&rescanTimer_, &QTimer::timeout, &rescanTimer_, [this] {
        rewatch();
        look();
    });
    QObject::connect(&notices_, &QFileSystemWatcher::directoryChanged, &lookTimer_,
                     [this] { lookSoon(options_.afterChangeMs); });
}

void FolderWatcher::setFolders(std::vector<WatchFolder> folders) {
    folders_ = std::move(folders);
    // All old paths are dropped first so folders no longer listed stop sending notices; rewatch
    // then adds the current ones that exist.
    if (!notices_.directories().isEmpty())
        notices_.removePaths(notices_.directories());
    rewatch();
    if (folders_.empty()) {
        rescanTimer_.stop();
        lookTimer_.stop();
        return;
    }
    rescanTimer_.start();
    lookSoon(0);
}

void FolderWatcher::rewatch() {
    // A folder that was missing is watched again once it is back; one that vanished has left
    // the watcher's list by itself.
    const QStringList watched = notices_.directories();
    for (const WatchFolder& f : folders_)
        if (!watched.contains(f.path) && QFileInfo(f.path).isDir())
            notices_.addPath(f.path);
}

void FolderWatcher::lookSoon(int ms) {
    // A look due in 150 ms stays put for lookSoon(200) but restarts at once for lookSoon(0).
    if (!lookTimer_.isActive() || lookTimer_.remainingTime() > ms)
        lookTimer_.start(ms);
}

void FolderWatcher::look() {
    std::vector<WatchEvent> events;
    int queued = 0;
    int again = -1;
    for (const WatchFolder& folder : folders_) {
        WatchPass::Result r = pass_.run(folder);
        events.insert(events.end(), r.events.begin(), r.events.end());
        queued += r.queued;
        // An unsettled folder overrides a locked one's retry: quietMs 2000 gives a look after 1050
        // ms, while lockedRetryMs applies only when nothing else set a time.
        if (r.unsettled)
            again = int(options_.pass.quietMs / 2) + 50;
        else if (r.locked && again < 0)
            again = options_.lockedRetryMs;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // lastSweepMs_ starts at 0, so the first look always sweeps.
    if (now - lastSweepMs_ >= options_.sweepEveryMs) {
        lastSweepMs_ = now;
        pass_.sweepSpool();
    }
    if (again >= 0)
        lookSoon(again);
    if ((!events.empty() || queued > 0) && sink_)
        sink_(events, queued);
}

}  // namespace fv
