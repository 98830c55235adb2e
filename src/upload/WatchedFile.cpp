/*
 * Looks at and reads a watched folder's entries without trusting what they are: inspectWatchedFile
 * classifies a name with lstat, following a link only by stat, and readWatchedFile reads only a
 * regular file, to a cap. Reading re-checks the name, opens it without blocking and without
 * following a link that was not one when looked at, then re-checks the opened descriptor, so a
 * name swapped between look and open is caught. A vanished name ends as Gone, the default, in
 * both.
 */
#include "upload/WatchedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fv {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString typeName(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

qint64 ms(const timespec& t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

WatchedFile inspectWatchedFile(const QByteArray& path) {
    WatchedFile file;
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        // A missing name keeps the default type Gone; any other failure is Unreadable with the
        // system's reason.
        if (errno != ENOENT) {
            file.type = WatchedFile::Type::Unreadable;
            file.what = systemReason(errno);
        }
        return file;
    }
    struct stat target = entry;
    const bool link = S_ISLNK(entry.st_mode);
    // Only a link is followed; stat failing on it tells a loop (ELOOP) or a dangling link (ENOENT)
    // apart.
    if (link && ::stat(path.constData(), &target) != 0) {
        file.type = WatchedFile::Type::NotRegular;
        file.what =
            errno == ELOOP ? QStringLiteral("a link that leads round in a loop")
            : errno == ENOENT
                ? QStringLiteral("a link to nothing")
                : QStringLiteral("a link that cannot be followed (%1)").arg(systemReason(errno));
        return file;
    }
    if (!S_ISREG(target.st_mode)) {
        file.type = WatchedFile::Type::NotRegular;
        file.what = (link ? QStringLiteral("a link to ") : QString()) + typeName(target.st_mode);
        return file;
    }
    file.type = WatchedFile::Type::Regular;
    file.size = target.st_size;
    file.modifiedMs = ms(target.st_mtim);
    // A link's own change counts as well: the same name may point elsewhere now.
    file.changedMs = std::max(ms(target.st_ctim), ms(entry.st_ctim));
    return file;
}

WatchedRead readWatchedFile(const QByteArray& path, qint64 maxBytes) {
    WatchedRead read;
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        if (errno != ENOENT) {
            read.outcome = WatchedRead::Outcome::Unreadable;
            read.what = systemReason(errno);
        }
        return read;
    }
    // A name that was no link when looked at must not turn into one before it is opened.
    const int noFollow = S_ISLNK(entry.st_mode) ? 0 : O_NOFOLLOW;
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (fd < 0) {
        const int error = errno;
        const bool link = S_ISLNK(entry.st_mode);
        // A plain name that vanished between lstat and open is Gone, not an error.
        if (error == ENOENT && !link)
            return read;
        const bool notRegular = error == ELOOP || error == ENXIO || error == ENOENT;
        read.outcome =
            notRegular ? WatchedRead::Outcome::NotRegular : WatchedRead::Outcome::Unreadable;
        read.what = error == ELOOP    ? QStringLiteral("a link")
                    : error == ENXIO  ? QStringLiteral("a socket or device")
                    : error == ENOENT ? QStringLiteral("a link to nothing")
                                      : systemReason(error);
        return read;
    }
    struct stat opened {};
    // The descriptor itself is checked, so whatever was opened must be a regular file; when fstat
    // fails, opened stays zeroed and is told as no regular file.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        read.outcome = WatchedRead::Outcome::NotRegular;
        read.what = typeName(opened.st_mode);
        ::close(fd);
        return read;
    }
    // The size only guides the first buffer: a file may grow, and some say 0 and hold more.
    const qint64 limit = maxBytes + 1;
    // The first buffer holds the claimed size plus one, kept between 1 and limit, so a false size
    // cannot make it huge.
    read.bytes.reserve(qsizetype(std::clamp<qint64>(opened.st_size + 1, 1, limit)));
    char chunk[64 * 1024];
    read.outcome = WatchedRead::Outcome::Read;
    // Reads at most limit bytes in all: one past maxBytes is enough to tell a larger file, e.g.
    // with 64 MiB one more byte makes it TooLarge.
    while (read.bytes.size() < limit) {
        const size_t want =
            size_t(std::min<qint64>(qint64(sizeof chunk), limit - read.bytes.size()));
        const ssize_t got = ::read(fd, chunk, want);
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.outcome = WatchedRead::Outcome::Unreadable;
            read.what = systemReason(errno);
            break;
        }
        if (got == 0)
            break;
        read.bytes.append(chunk, qsizetype(got));
    }
    ::close(fd);
    if (read.outcome == WatchedRead::Outcome::Read && read.bytes.size() > maxBytes)
        read.outcome = WatchedRead::Outcome::TooLarge;
    // Bytes are kept only on a full Read; any other outcome returns none, never a partial file.
    if (read.outcome != WatchedRead::Outcome::Read)
        read.bytes.clear();
    return read;
}

}  // namespace fv
