/*
 * Checks inspectWatchedFile and readWatchedFile against anything that can stand under a watched
 * name: devices behind links, pipes, sockets, link loops, dangling links, folders, and regular
 * files at, below and past the cap. Each case rebuilds the scratch folder, creates a.torrent,
 * inspects it, runs the optional change, and then reads with a 1000-byte cap. Both calls must
 * finish within two seconds together. The type, the outcome, the text describing a non-regular
 * entry, and the size of the bytes read are then checked.
 */
#include "upload/WatchedFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "QStringPrinter.h"

namespace fv {
namespace {

// Rows at exactly kCap (Read) and kCap + 1 (TooLarge) show that the cap is inclusive.
constexpr qint64 kCap = 1000;

// ASSERT_TRUE here returns only from this helper. A failed open is recorded, but the test goes on.
void writeBytes(const QByteArray& path, qsizetype size, QIODevice::OpenMode mode) {
    QFile f(QFile::decodeName(path));
    ASSERT_TRUE(f.open(mode));
    f.write(QByteArray(size, 'x'));
}

// A socket bound at path; its descriptor stays open until the test ends.
int bindSocket(const QByteArray& path) {
    // Copying at most one byte less than sun_path keeps the last byte of the zeroed struct as the
    // terminator. The descriptor is returned so the socket stays bound until the loop closes it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Whatever stands under a watched name is looked at and read in bounded time and memory: a
// link to an endless device is never read (it was read whole, until the memory ran out), a
// pipe never blocks, and a file is never read past the cap whatever its size said.
TEST(WatchedFile, OnlyRegularFilesAreReadAndNeverPastTheCap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    // Holds the descriptor from the socket row. It is closed and reset at the end of each
    // iteration.
    int socket = -1;
    using Type = WatchedFile::Type;
    using Outcome = WatchedRead::Outcome;
    // afterInspect runs between inspecting and reading. In the "grows" row, 10 bytes are inspected
    // and then 1000 are appended, giving 1010. TooLarge there shows the read does not trust the
    // inspected size. For /proc/self/maps, stat reports size 0, yet TooLarge is expected because
    // the bytes actually read are counted.
    const struct {
        const char* what;
        std::function<void(const QByteArray& path)> make;
        Type type;
        Outcome outcome;
        const char* told;  // in what either says
        std::function<void(const QByteArray& path)> afterInspect = {};
    } cases[] = {
        {"link to /dev/zero", [](auto& p) { ::symlink("/dev/zero", p.constData()); },
         Type::NotRegular, Outcome::NotRegular, "device"},
        {"link to /dev/urandom", [](auto& p) { ::symlink("/dev/urandom", p.constData()); },
         Type::NotRegular, Outcome::NotRegular, "device"},
        {"pipe", [](auto& p) { ::mkfifo(p.constData(), 0600); }, Type::NotRegular,
         Outcome::NotRegular, "pipe"},
        {"link to a pipe",
         [&](auto& p) {
             ::mkfifo((root + "fifo").constData(), 0600);
             ::symlink((root + "fifo").constData(), p.constData());
         },
         Type::NotRegular, Outcome::NotRegular, "pipe"},
        {"socket", [&](auto& p) { socket = bindSocket(p); }, Type::NotRegular, Outcome::NotRegular,
         "socket"},
        {"link to itself", [](auto& p) { ::symlink(p.constData(), p.constData()); },
         Type::NotRegular, Outcome::NotRegular, "loop"},
        {"link to nothing",
         [&](auto& p) { ::symlink((root + "nowhere").constData(), p.constData()); },
         Type::NotRegular, Outcome::NotRegular, "nothing"},
        {"folder", [](auto& p) { ::mkdir(p.constData(), 0700); }, Type::NotRegular,
         Outcome::NotRegular, "folder"},
        {"link to a folder", [&](auto& p) { ::symlink(root.constData(), p.constData()); },
         Type::NotRegular, Outcome::NotRegular, "folder"},
        {"file", [](auto& p) { writeBytes(p, 10, QIODevice::WriteOnly); }, Type::Regular,
         Outcome::Read, ""},
        {"file of the cap", [](auto& p) { writeBytes(p, kCap, QIODevice::WriteOnly); },
         Type::Regular, Outcome::Read, ""},
        {"link to a file",
         [&](auto& p) {
             // The link target sits beside a.torrent under another name. The link is followed, so
             // the entry counts as Regular and is read.
             writeBytes(root + "real", 10, QIODevice::WriteOnly);
             ::symlink((root + "real").constData(), p.constData());
         },
         Type::Regular, Outcome::Read, ""},
        {"file past the cap", [](auto& p) { writeBytes(p, kCap + 1, QIODevice::WriteOnly); },
         Type::Regular, Outcome::TooLarge, ""},
        {"file that grows past the cap once looked at",
         [](auto& p) { writeBytes(p, 10, QIODevice::WriteOnly); }, Type::Regular, Outcome::TooLarge,
         "", [](auto& p) { writeBytes(p, kCap, QIODevice::Append); }},
        {"file that says it is empty and is not",
         [](auto& p) { ::symlink("/proc/self/maps", p.constData()); }, Type::Regular,
         Outcome::TooLarge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiping and recreating the folder removes the previous row's fifo, "real" file or folder
        // before names are reused.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QByteArray path = root + "a.torrent";
        c.make(path);
        QElapsedTimer clock;
        clock.start();
        const WatchedFile file = inspectWatchedFile(path);
        EXPECT_EQ(file.type, c.type);
        if (c.afterInspect)
            c.afterInspect(path);
        const WatchedRead read = readWatchedFile(path, kCap);
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(read.outcome, c.outcome);
        if (c.type == Type::NotRegular) {
            EXPECT_TRUE(file.what.contains(QLatin1String(c.told))) << file.what.toStdString();
        }
        // Bytes are returned only on Read, and then they match the inspected size exactly. Every
        // other outcome returns none.
        EXPECT_EQ(read.bytes.size(), read.outcome == Outcome::Read ? file.size : 0);
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

}  // namespace
}  // namespace fv
