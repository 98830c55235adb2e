/*
 * Runs one web link fetch on a worker thread and turns its result into a saved file or a typed
 * failure. The constructor starts the fetch and a 500 ms progress timer. The fetch reads the
 * cancel flag and writes the byte count through pointers into the shared state. onFetched, back on
 * the job's thread, checks the bytes, names the file and writes it. ended_ makes the first of
 * cancel, failure or success final, so no later tick or result reaches the callbacks.
 */
#include "app/links/WebJob.h"

#include <QFile>
#include <QSaveFile>

#include "app/links/LinkContent.h"
#include "app/links/ResolvedFileName.h"
#include "platform/WorkerThread.h"

namespace fv {
namespace {

constexpr int kTickMs = 500;

// Tries the Content-Disposition name, then the last URL segment after redirects, then the link as
// given; the result is empty only when all three give nothing.
QString nameFor(const WebFetchResult& fetched, const QString& url) {
    QString name = contentDispositionName(fetched.contentDisposition);
    if (name.isEmpty())
        name = urlFileName(fetched.finalUrl);
    if (name.isEmpty())
        name = urlFileName(url);
    return name;
}

}  // namespace

WebJob::WebJob(Start start, Callbacks callbacks)
    : start_(std::move(start)), callbacks_(std::move(callbacks)) {
    WebFetchRequest request;
    request.url = start_.url;
    request.caFile = start_.caFile;
    request.deadline = start_.deadline;
    // The fetch gets raw pointers into shared_, which the worker lambda holds by value, so these
    // atomics stay valid even if this job is destroyed mid-fetch.
    request.cancelled = &shared_->cancelled;
    request.received = &shared_->received;
    connect(&tick_, &QTimer::timeout, this, &WebJob::onTick);
    elapsed_.start();
    tick_.start(kTickMs);
    // The worker keeps the shared state alive; its end is dropped when this job has gone.
    WorkerThread::start(
        this, [shared = shared_, request] { shared->result = fetchWebLink(request); },
        [this] { onFetched(); });
}

WebJob::~WebJob() {
    // Stops a fetch that is still running: the fetch's progress callback sees the flag and aborts
    // the transfer.
    shared_->cancelled = true;
}

void WebJob::cancel() {
    ended_ = true;
    tick_.stop();
    shared_->cancelled = true;
}

void WebJob::onTick() {
    if (ended_ || !callbacks_.progressed)
        return;
    LinkProgress progress;
    progress.elapsed = std::chrono::milliseconds(elapsed_.elapsed());
    progress.bytesReceived = shared_->received.load();
    callbacks_.progressed(progress);
}

void WebJob::onFetched() {
    // After cancel, a finished fetch is ignored, so no file is written.
    if (ended_)
        return;
    const WebFetchResult& fetched = shared_->result;
    if (!fetched.ok) {
        finishFailed(fetched.failure, fetched.detail);
        return;
    }
    const LinkContent content = linkContentOf(fetched.body);
    if (content == LinkContent::Other) {
        // The detail carries the name the file would have had.
        finishFailed(LinkFailure::NotTorrentOrNzb, nameFor(fetched, start_.url));
        return;
    }
    const QString extension =
        content == LinkContent::Torrent ? QStringLiteral("torrent") : QStringLiteral("nzb");
    const QString target = freeFileName(start_.folder, nameFor(fetched, start_.url), extension);
    QSaveFile file(target);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(fetched.body) == fetched.body.size() && file.commit();
    if (!written) {
        // A resource error on the save file is reported as a full disk; any other failure, a short
        // write included, is reported as CannotWrite.
        finishFailed(file.error() == QFileDevice::ResourceError ? LinkFailure::DiskFull
                                                                : LinkFailure::CannotWrite,
                     target + ": " + file.errorString());
        return;
    }
    // Only the owner may read or write the saved file.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    ended_ = true;
    tick_.stop();
    if (callbacks_.resolved)
        callbacks_.resolved(target);
}

void WebJob::finishFailed(LinkFailure failure, const QString& detail) {
    ended_ = true;
    tick_.stop();
    if (callbacks_.failed)
        callbacks_.failed(failure, detail);
}

}  // namespace fv
