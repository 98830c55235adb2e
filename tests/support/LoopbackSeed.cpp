/*
 * Starts the seed program as a child process with the folder, kind, port and optional private
 * flag, then reads its standard output line by line for up to thirty seconds, taking each line's
 * first word as a key. The port, torrent, infohash and magnet lines fill the fields, and a ready
 * line ends the wait. If the deadline passes or the process exits first, an error is recorded and
 * the magnet cleared, which is what ready() reports; stop() runs from the destructor.
 */
#include "LoopbackSeed.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace fv::test {
namespace {

constexpr int kStartMs = 30'000;

QString kindWord(LoopbackSeed::Kind kind) {
    switch (kind) {
        case LoopbackSeed::Kind::V2:
            return QStringLiteral("v2");
        case LoopbackSeed::Kind::Hybrid:
            return QStringLiteral("hybrid");
        case LoopbackSeed::Kind::V1:
            break;
    }
    return QStringLiteral("v1");
}

}  // namespace

QString LoopbackSeed::program() {
    return QStringLiteral(FV_TEST_SEED);
}

LoopbackSeed::LoopbackSeed(const QString& folder, Options options)
    : process_(std::make_unique<QProcess>()) {
    QStringList args{folder, QStringLiteral("--kind"), kindWord(options.kind),
                     QStringLiteral("--port"), QString::number(options.port)};
    if (options.privateTorrent)
        args << QStringLiteral("--private");
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(program(), args);
    const QDeadlineTimer deadline(kStartMs);
    // A wait that times out only loops again, so the deadline check ends it; an exited process
    // ends it too.
    while (!deadline.hasExpired() && process_->state() != QProcess::NotRunning) {
        if (!process_->canReadLine() && !process_->waitForReadyRead(int(deadline.remainingTime())))
            continue;
        while (process_->canReadLine()) {
            const QString line = QString::fromUtf8(process_->readLine()).trimmed();
            const QString word = line.section(u' ', 0, 0);
            const QString rest = line.section(u' ', 1);
            if (word == u"port")
                port_ = rest.toInt();
            else if (word == u"torrent")
                torrent_ = rest;
            else if (word == u"infohash")
                infoHash_ = rest;
            else if (word == u"magnet")
                magnet_ = rest;
            else if (word == u"ready")
                return;
        }
    }
    // Reached on timeout or early exit; a magnet already read is cleared so that ready() is false.
    error_ = QStringLiteral("the seed did not start: ") + process_->errorString();
    magnet_.clear();
}

LoopbackSeed::~LoopbackSeed() {
    stop();
}

void LoopbackSeed::stop() {
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->closeWriteChannel();
    // Closing standard input asks the seed to end; it is killed if it has not finished within five
    // seconds.
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

}  // namespace fv::test
