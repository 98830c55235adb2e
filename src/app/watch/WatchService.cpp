/*
 * Runs the watched folders from the UI thread while a FolderWatcher does its looks on a thread of
 * its own. The constructor loads the settings, starts the thread and creates the watcher there.
 * Each later change reaches it through onWatcher() as a call queued on that thread. Each look's
 * events come back to onLook() on the UI thread through uiContext_, and onLook() reports them and
 * asks the queue to reload and send. transferEnded() matches finished transfers against
 * waitingToBeSent_ to announce sent files. The destructor sets stopping_, deletes the watcher on
 * its thread and joins the thread.
 */
#include "app/watch/WatchService.h"

#include "app/core/ClientCore.h"
#include "app/links/BlockingLinkFetch.h"
#include "platform/AppPaths.h"
#include "platform/DebugLog.h"
#include "upload/BtAnswer.h"

namespace fv {

QString WatchService::spoolFolder() {
    return AppPaths::dataFolder() + QStringLiteral("watched/");
}

FolderWatcher::Options WatchService::defaultOptions() {
    FolderWatcher::Options options;
    options.pass.taskFilePath = AppPaths::taskFilePath();
    options.pass.spoolFolder = spoolFolder();
    options.pass.interactiveChoice = true;
    bool ok = false;
    // Tests shorten the waits; a person has no reason to.
    if (const int quiet = qEnvironmentVariableIntValue("FV_WATCH_QUIET_MS", &ok); ok)
        options.pass.quietMs = quiet;
    if (const int rescan = qEnvironmentVariableIntValue("FV_WATCH_RESCAN_MS", &ok);
        ok && rescan > 0)
        options.rescanMs = rescan;
    return options;
}

WatchService::WatchService(ClientCore& core, Hooks hooks, QString settingsPath)
    : core_(core), hooks_(std::move(hooks)), settingsPath_(std::move(settingsPath)) {
    // A damaged file leaves settings_ as load left it; the service still starts.
    if (WatchSettingsFile(settingsPath_).load(&settings_) == WatchSettingsFile::LoadResult::Damaged)
        DebugLog::write("Watch: " + settingsPath_ + " is damaged; nothing is watched");
    // Created without a parent, since it moves to another thread; calls invoked on it run on
    // thread_.
    threadContext_ = new QObject;
    threadContext_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("WatchFolders"));
    thread_.start(QThread::LowPriority);
    FolderWatcher::Options options = defaultOptions();
    // A .magnet file's link is resolved as the window resolves links (its helper, its
    // settings), though by an intake of the look's own.
    options.pass.fetchLink = [links = core_.links().options(),
                              stopping = stopping_](const QString& link) {
        return fetchLinkAndWait(links, link, [stopping] { return stopping->load(); });
    };
    options.pass.linksInBackground = true;
    const std::vector<WatchFolder> folders = settings_.active();
    // Queued onto thread_, so the watcher is created there before any later onWatcher() step,
    // which queues behind it.
    QMetaObject::invokeMethod(threadContext_, [this, options, folders] {
        watcher_ =
            new FolderWatcher(options, [this](const std::vector<WatchEvent>& events, int queued) {
                // uiContext_ lives on the UI thread, so onLook() runs there; events and queued are
                // captured by value across the threads.
                QMetaObject::invokeMethod(
                    &uiContext_, [this, events, queued] { onLook(events, queued); },
                    Qt::QueuedConnection);
            });
        watcher_->setFolders(folders);
    });
}

WatchService::~WatchService() {
    // The flag is set first because the delete below queues behind any look still running; an
    // unfinished magnet fetch would otherwise keep this call blocked.
    stopping_->store(true);
    QMetaObject::invokeMethod(
        threadContext_, [this] { delete watcher_; }, Qt::BlockingQueuedConnection);
    // quit() comes only after the watcher is gone, so its deletion still has a running event loop.
    thread_.quit();
    thread_.wait();
    delete threadContext_;
}

void WatchService::onWatcher(std::function<void(FolderWatcher&)> step) {
    // Runs later on the watcher thread; a step queued after the watcher is created finds it set.
    QMetaObject::invokeMethod(threadContext_, [this, step = std::move(step)] {
        if (watcher_)
            step(*watcher_);
    });
}

bool WatchService::apply(const WatchSettings& settings, QString* error) {
    // Nothing in memory or on the watcher changes when the save fails.
    if (!WatchSettingsFile(settingsPath_).save(settings, error))
        return false;
    settings_ = settings;
    onWatcher([folders = settings.active()](FolderWatcher& w) { w.setFolders(folders); });
    return true;
}

void WatchService::declineChoice(const QString& spoolPath) {
    onWatcher([spoolPath](FolderWatcher& w) { w.declineChoice(spoolPath); });
}

void WatchService::choiceQueued() {
    onWatcher([](FolderWatcher& w) { w.lookSoon(); });
}

void WatchService::tell(const QString& text) {
    if (hooks_.status)
        hooks_.status(text);
    if (hooks_.notice)
        hooks_.notice(text);
}

void WatchService::onLook(const std::vector<WatchEvent>& events, int queued) {
    using Kind = WatchEvent::Kind;
    for (const WatchEvent& e : events) {
        DebugLog::write("Watch: " + watchEventText(e));
        switch (e.kind) {
            case Kind::Queued:
                // Remembered so transferEnded() announces the send of this copy only.
                waitingToBeSent_.insert(e.spoolPath);
                tell(texts_[Ct::WatchQueued].arg(e.fileName));
                break;
            case Kind::SetAside:
                tell(texts_[Ct::WatchSetAside].arg(e.fileName, watchSetAsideReason(e)));
                break;
            case Kind::FolderMissing:
            case Kind::FolderUnreadable:
                tell(texts_[Ct::WatchFolderProblem].arg(e.folder));
                break;
            case Kind::ChoiceNeeded:
                if (hooks_.chooseFiles)
                    hooks_.chooseFiles(e.spoolPath);
                break;
            case Kind::FolderBack:
                break;
            case Kind::QueueNotWritten:
            case Kind::LeaveFailed:
            case Kind::WaitsForLinks:
            case Kind::ResolvingLink:
                if (hooks_.status)
                    hooks_.status(watchEventText(e));
                break;
        }
    }
    // queued counts entries the watcher wrote to the task file during this look; zero leaves the
    // queue alone.
    if (queued > 0) {
        // The entries are in the file already; the queue reads them and sends.
        core_.queue().reloadTaskFile();
        core_.resumeSending();
    }
}

void WatchService::transferEnded(const UploadTransfer& sent, int btResult) {
    // Successes and answers meaning the router already has the file both count as taken.
    const bool taken = btResult == kBtAckSuccess || btResult == kAckSuccess ||
                       btResult == kBtExist || btResult == kAlreadySent;
    // erase() also stops a second notice for the same copy, since the path is gone after the
    // first.
    if (!taken || waitingToBeSent_.erase(sent.FullPath) == 0)
        return;
    tell(texts_[Ct::WatchSent].arg(sent.FileName));
}

}  // namespace fv
