// A lock one process holds on a watched folder while it takes files out of it, so two
// watchers (the window and "fvctl watch", or two sessions) never queue the same file twice.
// An advisory flock(2) on a hidden file in the folder: the kernel drops it when its holder
// dies, even by SIGKILL, so a killed watcher never blocks the next one.
#pragma once

#include <QString>

namespace fv {

class FolderLock {
  public:
    static inline const QString kFileName = QStringLiteral(".ferrovane-watch.lock");

    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting; false when another holder has it or the lock file
    // cannot be made (error() says why then).
    bool tryLock();
    void unlock();
    bool held() const { return held_; }
    // Empty when the lock was only busy.
    const QString& error() const { return error_; }

  private:
    QString path_;
    int fd_ = -1;
    bool held_ = false;
    QString error_;
};

}  // namespace fv
