// Watches folders for files to queue: the kernel's change notices (QFileSystemWatcher, inotify
// underneath) start a look soon after a change, and a slow rescan finds what the notices miss
// (files written over a network mount, a folder that came back, files that landed while no
// watcher ran). Each look is a WatchPass over every folder.
//
// Lives on the thread that made it and needs its event loop; the window makes it on a worker
// thread of its own, "fvctl watch" on its main thread. Told events go to the sink on that
// thread.
#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <functional>
#include <vector>

#include "settings/WatchSettings.h"
#include "upload/WatchPass.h"

namespace fv {

class FolderWatcher {
  public:
    struct Options {
        WatchPass::Options pass;
        int rescanMs = 30000;
        int afterChangeMs = 200;   // notices come in bursts: one look after the burst
        int lockedRetryMs = 1000;  // another watcher held a folder
        int sweepEveryMs = 10 * 60 * 1000;
    };
    // What one look did: its events, and how many files it queued.
    using Sink = std::function<void(const std::vector<WatchEvent>& events, int queued)>;

    FolderWatcher(Options options, Sink sink);
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // The folders to watch from now on (none: watching stops). Looks at them at once.
    void setFolders(std::vector<WatchFolder> folders);
    const std::vector<WatchFolder>& folders() const { return folders_; }
    void lookSoon(int ms = 0);
    // A file of a "choose" folder whose file choice was left without queuing.
    void declineChoice(const QString& spoolPath) { pass_.declineChoice(spoolPath); }

  private:
    void look();
    void rewatch();

    Options options_;
    Sink sink_;
    WatchPass pass_;
    std::vector<WatchFolder> folders_;
    QFileSystemWatcher notices_;
    QTimer lookTimer_;
    QTimer rescanTimer_;
    qint64 lastSweepMs_ = 0;
};

}  // namespace fv
