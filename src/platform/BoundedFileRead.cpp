#include "platform/BoundedFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace fv {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads until the end or one byte past the cap, whichever comes first; false on an error.
bool readUpTo(int fd, qint64 cap, QByteArray& out) {
    constexpr qint64 kChunk = 1 << 16;
    while (out.size() <= cap) {
        const qint64 want = std::min(kChunk, cap + 1 - out.size());
        const qsizetype at = out.size();
        out.resize(at + qsizetype(want));
        const ssize_t got = ::read(fd, out.data() + at, size_t(want));
        if (got < 0 && errno == EINTR) {
            out.resize(at);
            continue;
        }
        if (got < 0)
            return false;
        out.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    return true;
}

}  // namespace

BoundedFileRead readRegularFile(const QString& path, qint64 maxBytes) {
    BoundedFileRead result;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Opening a device can do something of its own (a tape rewinds), so one is never opened;
    // the second look, on what was opened, closes the gap in which the name could change.
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        result.status = BoundedFileRead::Status::NotRegular;
        return result;
    }
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return result;
    if (::fstat(fd.get(), &st) != 0)
        return result;
    if (!S_ISREG(st.st_mode)) {
        result.status = BoundedFileRead::Status::NotRegular;
        return result;
    }
    if (st.st_size > maxBytes) {
        result.status = BoundedFileRead::Status::TooLarge;
        return result;
    }
    // The size is only a hint: the file can grow while it is read.
    if (!readUpTo(fd.get(), maxBytes, result.bytes)) {
        result.bytes.clear();
        return result;
    }
    if (result.bytes.size() > maxBytes) {
        result.bytes.clear();
        result.status = BoundedFileRead::Status::TooLarge;
        return result;
    }
    result.status = BoundedFileRead::Status::Read;
    return result;
}

}  // namespace fv
