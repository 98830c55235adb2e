// A file in a watched folder, looked at and read by its name's bytes. Whoever can write into
// the folder decides what stands there: a link to /dev/zero or /dev/urandom, a pipe no one
// writes, a socket, a folder, a link to nowhere or to itself. Only regular files (through a
// link too) are read, and never more than a cap, whatever their size says.
#pragma once

#include <QByteArray>
#include <QString>

namespace fv {

struct WatchedFile {
    enum class Type : uint8_t {
        Regular,
        NotRegular,  // what says what it is
        Gone,        // left the folder meanwhile
        Unreadable,  // what holds the system's reason
    };
    Type type = Type::Gone;
    QString what;
    qint64 size = 0;
    qint64 modifiedMs = 0;
    qint64 changedMs = 0;  // metadata change (a rename, a new link count)
};

// What stands at path; a link is followed to a regular file only.
WatchedFile inspectWatchedFile(const QByteArray& path);

struct WatchedRead {
    enum class Outcome : uint8_t { Read, NotRegular, TooLarge, Unreadable, Gone };
    Outcome outcome = Outcome::Gone;
    QByteArray bytes;  // Read: the whole file
    QString what;      // NotRegular: what it is; Unreadable: the system's reason
};

// The bytes of the regular file at path, at most maxBytes (one more is read to tell a larger
// file, however small its size claims to be). Nothing else is opened in a way that could
// block (a pipe) or that follows a link swapped in after it was looked at.
WatchedRead readWatchedFile(const QByteArray& path, qint64 maxBytes);

}  // namespace fv
