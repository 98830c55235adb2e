// A lock one process holds on a watched folder while it takes files out of it, so two
// watchers (the window and "fvctl watch", or two sessions) never queue the same file twice.
// An advisory flock(2) on a file in the data folder's lock folder, named after the watched
// folder's canonical path: the watched folder is never written to just for watching it (a
// watch of "/" made a file there), and two spellings of one folder share a lock. The kernel
// drops the lock when its holder dies, even by SIGKILL, so a killed watcher never blocks the
// next one.
#pragma once

#include <QString>

namespace fv {

class FolderLock {
  public:
    // lockFolder is made (for its owner only) when it is missing.
    FolderLock(const QString& folder, const QString& lockFolder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The lock file of a folder: "watch-" and a hash of its canonical path.
    static QString lockPath(const QString& folder, const QString& lockFolder);

    // Takes the lock without waiting; false when another holder has it or the lock file
    // cannot be made (error() says why then).
    bool tryLock();
    void unlock();
    bool held() const { return held_; }
    // Empty when the lock was only busy.
    const QString& error() const { return error_; }

  private:
    QString folder_;
    QString lockFolder_;
    int fd_ = -1;
    bool held_ = false;
    QString error_;
};

}  // namespace fv
