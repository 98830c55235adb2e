/*
 * Runs the magnet helper for one link and turns its output into the LinkJob callbacks. The
 * constructor starts the process with its options on the command line and the link on standard
 * input. onOutput parses each complete line, a half-second timer reports elapsed time and enforces
 * the time-out, and onFinished covers a helper that exits without a verdict. ended_ is the single
 * latch: finishResolved and finishFailed set it, and once it is set no further callback fires;
 * stopHelper kills the helper and removes its part files.
 */
#include "app/links/MagnetJob.h"

#include <QCoreApplication>
#include <QFile>

#include "app/links/HelperLine.h"
#include "app/links/ResolvedFileName.h"

namespace fv {
namespace {

// Progress is reported every 500 ms even while the helper is silent.
constexpr int kTickMs = 500;
// The helper keeps its own time-out; this is how long it may overstay before it is killed.
constexpr qint64 kOverstayMs = 10'000;

QStringList helperArguments(const MagnetJob::Start& s, const QString& out) {
    // Example: a 120 s time-out, port 0 and the DHT off give "--out <part> --timeout 120 --port 0
    // --no-dht", then any extra arguments, then "-".
    QStringList args{QStringLiteral("--out"),     out,
                     QStringLiteral("--timeout"), QString::number(s.settings.timeout.count()),
                     QStringLiteral("--port"),    QString::number(s.settings.listenPort)};
    if (!s.settings.useDht)
        args << QStringLiteral("--no-dht");
    // The link goes on standard input: one argument may hold at most 128 KB, and a longer
    // link would make the start fail as if the helper were missing.
    args << s.extraArguments << QStringLiteral("-");
    return args;
}

}  // namespace

MagnetJob::MagnetJob(Start start, Callbacks callbacks)
    : start_(std::move(start)), callbacks_(std::move(callbacks)) {
    // Unique to this job: the same magnet may be resolving twice, in two programs.
    static int serial = 0;
    partPath_ =
        start_.folder + start_.hashText +
        QStringLiteral(".%1-%2.resolving").arg(QCoreApplication::applicationPid()).arg(++serial);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // The helper's standard error is discarded; only lines on standard output are read.
    process_.setStandardErrorFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, &MagnetJob::onOutput);
    connect(&process_, &QProcess::finished, this, &MagnetJob::onFinished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Other process errors are left to the finished signal.
        if (e == QProcess::FailedToStart)
            finishFailed(LinkFailure::HelperMissing, start_.helper);
    });
    connect(&tick_, &QTimer::timeout, this, &MagnetJob::onTick);
    elapsed_.start();
    tick_.start(kTickMs);
    process_.start(start_.helper, helperArguments(start_, partPath_));
    // The channel is closed after the link, so the helper sees the end of its input.
    process_.write(start_.link.toUtf8());
    process_.closeWriteChannel();
}

MagnetJob::~MagnetJob() {
    // Set before stopping, so nothing reaches the callbacks once destruction has begun.
    ended_ = true;
    stopHelper();
}

void MagnetJob::cancel() {
    ended_ = true;
    stopHelper();
}

void MagnetJob::stopHelper() {
    tick_.stop();
    // Disconnecting first keeps the finished signal caused by kill() from reaching onFinished.
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits at most two seconds for the killed process.
        process_.waitForFinished(2000);
    }
    // Both the part file and its ".part" sibling are removed; after a successful rename the part
    // file no longer exists and that removal does nothing.
    QFile::remove(partPath_);
    QFile::remove(partPath_ + ".part");
}

void MagnetJob::onOutput() {
    // ended_ is checked for each line, so parsing stops right after a Saved or Failed line and any
    // later lines are left unread.
    while (!ended_ && process_.canReadLine()) {
        const HelperLine line = parseHelperLine(process_.readLine());
        switch (line.kind) {
            case HelperLine::Kind::Peers:
                progress_.peersFound = line.peers;
                // Peer counts and metadata are reported at once instead of waiting for the next
                // tick.
                onTick();
                break;
            case HelperLine::Kind::Name:
                name_ = line.text;
                break;
            case HelperLine::Kind::Metadata:
                progress_.metadataReceived = true;
                onTick();
                break;
            case HelperLine::Kind::Saved:
                finishResolved();
                break;
            case HelperLine::Kind::Failed:
                finishFailed(line.failure, line.text);
                break;
            case HelperLine::Kind::Ignored:
                break;
        }
    }
}

void MagnetJob::onFinished() {
    // Lines still buffered at exit are read first, so a Saved or Failed line written just before
    // exiting wins over the crash report.
    onOutput();
    // An exit without a verdict fails as HelperCrashed, with "crashed" or the exit code as detail,
    // even when the exit code is 0.
    if (!ended_)
        finishFailed(LinkFailure::HelperCrashed, process_.exitStatus() == QProcess::CrashExit
                                                     ? QStringLiteral("crashed")
                                                     : QString::number(process_.exitCode()));
}

void MagnetJob::onTick() {
    if (ended_)
        return;
    progress_.elapsed = std::chrono::milliseconds(elapsed_.elapsed());
    // Example: with a 120 s time-out, the job fails with NoPeers once more than 130 000 ms have
    // passed.
    if (progress_.elapsed.count() > qint64(start_.settings.timeout.count()) * 1000 + kOverstayMs) {
        finishFailed(LinkFailure::NoPeers, QString::number(start_.settings.timeout.count()));
        return;
    }
    if (callbacks_.progressed)
        callbacks_.progressed(progress_);
}

void MagnetJob::finishResolved() {
    // The name from the helper's Name line, when one came; otherwise the dn= or the hash from
    // Start.
    const QString base = name_.isEmpty() ? start_.fallbackName : name_;
    const QString target = freeFileName(start_.folder, base, QStringLiteral("torrent"));
    // A failed rename goes through finishFailed, which still runs because ended_ is not yet set,
    // and which kills the helper and removes the part file.
    if (!QFile::rename(partPath_, target)) {
        finishFailed(LinkFailure::CannotWrite, target);
        return;
    }
    // The helper is not killed here; its later exit is ignored because ended_ is set, and cancel
    // or the destructor kills it if it is still running.
    ended_ = true;
    tick_.stop();
    if (callbacks_.resolved)
        callbacks_.resolved(target);
}

void MagnetJob::finishFailed(LinkFailure failure, const QString& detail) {
    // Only the first verdict counts; later failures, ticks and exits are dropped.
    if (ended_)
        return;
    ended_ = true;
    stopHelper();
    if (callbacks_.failed)
        callbacks_.failed(failure, detail);
}

}  // namespace fv
