// Reads a file that came from outside (a queued file, a dropped one) whole, but never more than
// a cap and never from anything but a regular file: a link to /dev/zero reports a size of 0
// and then never ends, and a FIFO would hold the reader until someone writes to it.
#pragma once

#include <QByteArray>
#include <QString>

namespace fv {

struct BoundedFileRead {
    enum class Status {
        Read,
        NotRegular,  // a device, FIFO, socket or folder, whatever its name says
        Unreadable,  // missing, no permission, a dangling link or a loop of links
        TooLarge,    // more than the cap, however small stat said it was
    };
    Status status = Status::Unreadable;
    QByteArray bytes;  // only when Read
};

// Follows symbolic links to what they name; opens without blocking, so a FIFO is reported
// instead of waited on.
BoundedFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace fv
