#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace fv {

FolderLock::FolderLock(const QString& folder, const QString& lockFolder)
    : folder_(folder), lockFolder_(lockFolder) {}

FolderLock::~FolderLock() {
    unlock();
}

QString FolderLock::lockPath(const QString& folder, const QString& lockFolder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path =
        canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex();
    return QDir(lockFolder)
        .filePath(QStringLiteral("watch-") + QString::fromLatin1(hash.left(32)) +
                  QStringLiteral(".lock"));
}

bool FolderLock::tryLock() {
    error_.clear();
    if (held_)
        return true;
    if (fd_ < 0) {
        if (!QFileInfo(lockFolder_).isDir()) {
            if (!QDir().mkpath(lockFolder_)) {
                error_ = QStringLiteral("cannot create ") + lockFolder_;
                return false;
            }
            QFile::setPermissions(lockFolder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        }
        const QByteArray path = QFile::encodeName(lockPath(folder_, lockFolder_));
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    held_ = true;
    return true;
}

void FolderLock::unlock() {
    if (fd_ >= 0) {
        if (held_)
            ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    held_ = false;
}

}  // namespace fv
