/*
 * Runs one update check and fills a single VersionCheckResult that every step writes into: the
 * version info, then the release note, then the package, each through UpdateTransfer with the
 * job's CA file, cancel flag and stall rule. Short texts are capped at 1 MiB and the text
 * deadline, and a signature "<url>.sig" at 4 KiB, where a Status or TooLarge answer counts as no
 * signature rather than as a network failure. The package streams into a QSaveFile while SHA-256
 * and SHA-512 are computed over the same chunks. It is committed only after the SHA-256 matches
 * the published checksum and the signature over the SHA-512 verifies. start wraps run for a worker
 * thread and throttles progress onto the application thread.
 */
#include "update/VersionCheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>

#include "platform/DebugLog.h"
#include "platform/WorkerThread.h"
#include "update/PackageChecksum.h"

namespace fv {
namespace {

void logFailure(const std::string& text) {
    DebugLog::write(QStringLiteral("TCheckVersionThread::Execute() E.Message = ") +
                    QString::fromStdString(text));
}

// Settings common to every request come from the job: the CA file, the shared cancel flag (so one
// cancel stops whichever transfer is running) and the stall rule. The caller supplies the URL, the
// size cap and the deadline, and connectTimeoutMs keeps UpdateFetch's default.
UpdateFetch fetchOf(const VersionCheckJob& job, const std::string& url, std::int64_t maxBytes,
                    int deadlineMs) {
    UpdateFetch f;
    f.url = url;
    f.extraCaFile = job.extraCaFile;
    f.maxBytes = maxBytes;
    f.cancel = job.cancel;
    f.deadlineMs = deadlineMs;
    f.stallTimeoutMs = job.stallTimeoutMs;
    return f;
}

// Every failed download clears online and overwrites failure and its limit, so after several steps
// the result holds the kind of the last failure only.
void noteFailure(const TransferOutcome& outcome, VersionCheckResult& result) {
    logFailure(outcome.failureText);
    result.online = false;
    result.failure = outcome.failure;
    result.failureLimitSeconds = outcome.limitSeconds;
}

// The body is capped at 1 MiB. On failure out is left untouched and the failure is recorded in
// result; only the version-info and checksum callers act on the false return.
bool fetchText(const VersionCheckJob& job, const std::string& url, QByteArray* out,
               VersionCheckResult& result) {
    std::string body;
    const TransferOutcome outcome =
        UpdateTransfer::fetch(fetchOf(job, url, 1 << 20, job.textDeadlineMs), &body);
    if (!outcome.ok()) {
        noteFailure(outcome, result);
        return false;
    }
    *out = QByteArray::fromStdString(body);
    return true;
}

QString lastSegment(const std::string& url) {
    return QString::fromStdString(url.substr(url.rfind('/') + 1));
}

// "<url>.sig"; a server that answers without it publishes no signature, which is not a
// network failure. False only when the network failed.
bool fetchSignature(const VersionCheckJob& job, const std::string& url, std::string* text,
                    VersionCheckResult& result) {
    const TransferOutcome outcome = UpdateTransfer::fetch(
        fetchOf(job, url + ".sig", std::int64_t{4} * 1024, job.textDeadlineMs), text);
    if (outcome.ok())
        return true;
    // A failed transfer may have written part of a body; clearing it keeps a fragment from being
    // verified as a signature.
    text->clear();
    // Status means the server answered but not with the file, and TooLarge means what came is no 4
    // KiB signature: both leave text empty and return true, while any other failure is recorded
    // and stops the caller.
    if (outcome.failure == TransferFailure::Status || outcome.failure == TransferFailure::TooLarge)
        return true;
    noteFailure(outcome, result);
    return false;
}

SignatureCheck checkSignature(const VersionCheckJob& job, const std::string& signature,
                              const QString& fileName, const QByteArray& sha512) {
    // The signature must cover the statement built from the file's name and its SHA-512 digest,
    // not the raw bytes. Anything but Valid is logged, Missing as unsigned and every other answer
    // as forged.
    const SignatureCheck check = UpdateSignature::verify(
        signature, UpdateSignature::statement(fileName, sha512), job.publicKey);
    if (check != SignatureCheck::Valid)
        logFailure(fileName.toStdString() + (check == SignatureCheck::Missing
                                                 ? " is not signed"
                                                 : " has a forged signature"));
    return check;
}

void fetchVersionInfo(const VersionCheckJob& job, VersionCheckResult& result) {
    QByteArray info;
    if (!fetchText(job, job.versionInfoUrl, &info, result))
        return;
    // Online is set as soon as the text arrives, before its signature is known; a network failure
    // while fetching the signature clears it again through noteFailure.
    result.online = true;
    std::string signature;
    if (!fetchSignature(job, job.versionInfoUrl, &signature, result))
        return;
    result.versionInfoSignature =
        checkSignature(job, signature, lastSegment(job.versionInfoUrl),
                       QCryptographicHash::hash(info, QCryptographicHash::Sha512));
    // An unsigned or badly signed version info leaves versionInfo empty, so no version is read
    // from it.
    if (result.versionInfoSignature == SignatureCheck::Valid)
        result.versionInfo = info;
}

// The package under a temporary name beside its final one, renamed only once it matches.
void fetchPackage(const VersionCheckJob& job, const VersionCheck::Progress& progress,
                  VersionCheckResult& result) {
    QByteArray checksumText;
    // The checksum and the signature, both small, come before the package so a download that could
    // never be kept is not started.
    if (!fetchText(job, job.checksumUrl, &checksumText, result)) {
        // A server that answers without the file publishes no checksum for it.
        result.package = result.failure == TransferFailure::Status ? PackageOutcome::NoChecksum
                                                                   : PackageOutcome::Failed;
        return;
    }
    // The checksum entry and the signature statement are looked up by the local file name from
    // packagePath, not by the URL's last segment.
    const QString fileName = QFileInfo(job.packagePath).fileName();
    const QString expected = publishedSha256(checksumText.toStdString(), fileName);
    if (expected.isEmpty()) {
        logFailure("no checksum published for " + fileName.toStdString());
        result.package = PackageOutcome::NoChecksum;
        return;
    }
    std::string signature;
    if (!fetchSignature(job, job.packageUrl, &signature, result)) {
        result.package = PackageOutcome::Failed;
        return;
    }
    if (signature.empty()) {  // not worth downloading what would not be kept
        logFailure(fileName.toStdString() + " is not signed");
        result.package = PackageOutcome::NoSignature;
        return;
    }
    // QSaveFile writes to a temporary file next to packagePath; cancelWriting discards it, and
    // only commit puts it under the final name.
    QSaveFile file(job.packagePath);
    if (!file.open(QIODevice::WriteOnly)) {
        logFailure("cannot write " + job.packagePath.toStdString() + ": " +
                   file.errorString().toStdString());
        result.package = PackageOutcome::Failed;
        // A local write failure is reported with the Sink kind, like a refused chunk, and leaves
        // online as it was.
        result.failure = TransferFailure::Sink;
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QCryptographicHash signedHash(QCryptographicHash::Sha512);
    // One pass feeds both digests and the file, so the package is never read back; a short write
    // returns false, which stops the stream with a Sink failure.
    const UpdateTransfer::Sink sink = [&](const char* data, std::size_t size) {
        hash.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
        signedHash.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
        return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    };
    // The package gets the 512 MiB cap and the long package deadline instead of the text limits;
    // stalls are still ended by the job's stall rule.
    const TransferOutcome outcome = UpdateTransfer::stream(
        fetchOf(job, job.packageUrl, VersionCheck::kMaxPackageBytes, job.packageDeadlineMs), sink,
        progress);
    if (!outcome.ok()) {
        file.cancelWriting();
        noteFailure(outcome, result);
        result.package = PackageOutcome::Failed;
        return;
    }
    // toHex yields lowercase hex and the comparison is case-sensitive, so a checksum published in
    // uppercase never matches.
    if (QString::fromLatin1(hash.result().toHex()) != expected) {
        file.cancelWriting();
        logFailure("the checksum of " + fileName.toStdString() + " does not match");
        // A checksum mismatch is not a transfer failure: online and failure keep the values the
        // downloads left.
        result.package = PackageOutcome::ChecksumMismatch;
        return;
    }
    const SignatureCheck signatureCheck =
        checkSignature(job, signature, fileName, signedHash.result());
    if (signatureCheck != SignatureCheck::Valid) {
        file.cancelWriting();
        result.package = signatureCheck == SignatureCheck::Missing
                             ? PackageOutcome::NoSignature
                             : PackageOutcome::ForgedSignature;
        return;
    }
    // commit performs the rename; if it fails, the temporary file is not kept and the step ends
    // Failed with the Sink kind.
    if (!file.commit()) {
        logFailure("cannot keep " + job.packagePath.toStdString() + ": " +
                   file.errorString().toStdString());
        result.package = PackageOutcome::Failed;
        result.failure = TransferFailure::Sink;
        return;
    }
    result.package = PackageOutcome::Saved;
}

}  // namespace

// onlineBefore is the starting value, and only the steps' successes and failures change it; a job
// with every URL empty returns it unchanged with package NotAsked.
VersionCheckResult VersionCheck::run(const VersionCheckJob& job, bool onlineBefore,
                                     const Progress& progress) {
    VersionCheckResult result;
    result.online = onlineBefore;
    if (!job.versionInfoUrl.empty())
        fetchVersionInfo(job, result);
    if (!job.releaseNoteUrl.empty())
        fetchText(job, job.releaseNoteUrl, &result.releaseNote, result);
    if (!job.packageUrl.empty())
        fetchPackage(job, progress, result);
    return result;
}

void VersionCheck::start(QObject* receiver, VersionCheckJob job, bool onlineBefore,
                         Progress progress, Done done) {
    QPointer<QObject> target(receiver);
    // Progress crosses to the UI thread through the application object, which outlives every
    // window; whether the receiver still exists is asked there, never on the worker. Steps
    // under 64 KiB are not sent, so a large package does not flood the event queue.
    auto last = std::make_shared<std::int64_t>(-1);
    Progress forward = [target, progress = std::move(progress), last](std::int64_t got,
                                                                      std::int64_t total) {
        if (!progress || got == *last)
            return;
        // With last at 0 and 1,000,000 expected, 40,000 received is dropped because the step is
        // under 65,536, while 70,000 is sent. The final report, where got equals total, is always
        // sent.
        if (*last >= 0 && got != total && got - *last < std::int64_t{64} * 1024)
            return;
        *last = got;
        // Queued to the application object, the lambda runs on that object's thread, and the
        // QPointer check there drops the report once the receiver is destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, progress, got, total] {
                if (target)
                    progress(got, total);
            },
            Qt::QueuedConnection);
    };
    // The job is moved into the worker's lambda, so the worker works on its own copy and shares
    // only the cancel flag and the throttling state.
    WorkerThread::run<VersionCheckResult>(
        receiver,
        [job = std::move(job), onlineBefore, forward] { return run(job, onlineBefore, forward); },
        std::move(done));
}

}  // namespace fv
