/*
 * Runs one LinkIntake on a thread made for it, with an event loop of its own, and blocks the
 * caller until that loop ends on resolved or failed. A resolved file is read into memory and
 * deleted from disk.
 */
#include "app/links/BlockingLinkFetch.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <memory>

#include "app/links/LinkFailureText.h"
#include "upload/WatchRules.h"

namespace fv {
namespace {

constexpr int kStopPollMs = 100;

FetchedLink readResolved(const QString& path) {
    FetchedLink fetched;
    QFile file(path);
    // A file that cannot be opened or exceeds kWatchedFileMaxBytes gives a problem instead of
    // bytes and stays on disk.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kWatchedFileMaxBytes) {
        fetched.problem = file.errorString();
        return fetched;
    }
    fetched.bytes = file.readAll();
    fetched.fileName = QFileInfo(path).fileName();
    file.close();
    QFile::remove(path);
    return fetched;
}

}  // namespace

FetchedLink fetchLinkAndWait(LinkIntake::Options options, const QString& link,
                             const std::function<bool()>& stop) {
    // Links from this call never reach the pending-links file, so nothing is left to resume
    // afterwards.
    options.keepPending = false;
    FetchedLink fetched;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        LinkIntake links(options);
        QEventLoop loop;
        // add's own refusals come through a zero-time timer, so they reach the failed slot only
        // once exec runs and id is set.
        LinkId id = 0;
        QObject::connect(&links, &LinkIntake::resolved, &loop, [&](LinkId, const QString& file) {
            fetched = readResolved(file);
            loop.quit();
        });
        QObject::connect(&links, &LinkIntake::failed, &loop,
                         [&](LinkId, LinkFailure failure, const QString& detail) {
                             if (failure == LinkFailure::Cancelled)
                                 fetched.stopped = true;
                             else
                                 fetched.problem =
                                     linkFailureText(failure, links.displayName(id), detail);
                             loop.quit();
                         });
        QTimer poll;
        bool cancelled = false;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // cancelled keeps cancel from being called twice; cancel reports Cancelled through
            // failed, which ends the loop.
            if (!cancelled && stop && stop()) {
                cancelled = true;
                links.cancel(id);
            }
        });
        poll.start(kStopPollMs);
        id = links.add(link);
        loop.exec();
    }));
    thread->start();
    // The worker alone writes fetched, and it is read here only after the thread has finished.
    thread->wait();
    return fetched;
}

}  // namespace fv
