// The watched folders in the running window: a FolderWatcher on a thread of its own (its looks
// read files and wait for the queue file's lock, never on the UI thread), the settings kept in
// FVWatch.json, and what the looks did told on the UI thread: the queue rereads its file and
// sends, the upload status line and a notice say that a watched file was queued, sent or set
// aside, and a torrent of a "choose" folder opens the file choice.
//
// UI thread only (except the watcher, which it owns on its thread).
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <set>

#include "i18n/ClientTexts.h"
#include "settings/WatchSettings.h"
#include "upload/FolderWatcher.h"
#include "upload/UploadTransfer.h"

namespace fv {

class ClientCore;

class WatchService {
  public:
    struct Hooks {
        std::function<void(const QString& text)> status;  // the upload status line
        std::function<void(const QString& text)> notice;  // a desktop notice
        // A torrent of a "choose" folder, copied into the data folder: the file choice opens
        // for it and its OK queues it.
        std::function<void(const QString& spoolPath)> chooseFiles;
    };

    WatchService(ClientCore& core, Hooks hooks,
                 QString settingsPath = WatchSettingsFile::defaultPath());
    ~WatchService();
    WatchService(const WatchService&) = delete;
    WatchService& operator=(const WatchService&) = delete;

    const WatchSettings& settings() const { return settings_; }
    // Saved first; the folders are watched as they say from now on. False (and why) when the
    // file cannot be written: nothing changes then.
    bool apply(const WatchSettings& settings, QString* error = nullptr);
    void setTexts(const ClientTexts& texts) { texts_ = texts; }
    // The file choice of a "choose" folder's torrent was left without queuing.
    void declineChoice(const QString& spoolPath);
    // Its OK queued it: the next look moves or deletes the watched file now, not at the rescan.
    void choiceQueued();
    // Every transfer's end, from the queue.
    void transferEnded(const UploadTransfer& sent, int btResult);
    // Where the watched files' copies are kept (data folder's "watched/").
    static QString spoolFolder();
    // For tests: the watcher's timing.
    static FolderWatcher::Options defaultOptions();

  private:
    void onLook(const std::vector<WatchEvent>& events, int queued);
    void tell(const QString& text);
    void onWatcher(std::function<void(FolderWatcher&)> step);

    ClientCore& core_;
    Hooks hooks_;
    QString settingsPath_;
    WatchSettings settings_;
    ClientTexts texts_;
    std::set<QString> waitingToBeSent_;  // copies queued by a watched folder
    // Set first when the service ends: a magnet being resolved in a look gives up at once.
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    QObject uiContext_;
    QThread thread_;
    QObject* threadContext_ = nullptr;
    FolderWatcher* watcher_ = nullptr;  // lives on thread_
};

}  // namespace fv
