// The upload queue's decisions, with no timers, controls or threads of its own: it takes the
// queue's events (a file added, a tick of one of its timers, the end of a transfer, a
// removal, Retry) and answers each with a QueueOutcome that the window's timers and status
// lines, or fvctl's direct calls, carry out. It keeps the queue in FVTask.xml and the lock
// that keeps two processes from sending at once.
//
// What the user does to the queue is kept as changes until FVTask.xml takes them (see
// QueueChange): a caller on the UI thread never waits for another process's lock, and a file
// that cannot be written keeps the queue in memory and says so on the status line. With a
// write runner (the window's) each write, lock, read, replace and sync alike, runs on a
// worker: one at a time, carrying the changes made so far; changes made meanwhile go with the
// next one, and the file is not reread while a write is out, so no change is applied twice.
#pragma once

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "i18n/MessageTexts.h"
#include "upload/QueueChange.h"
#include "upload/QueueOutcome.h"
#include "upload/TaskFile.h"
#include "upload/UploadQueueEntry.h"
#include "upload/UploadTransfer.h"

namespace fv {

class UploadQueueMachine {
  public:
    static constexpr int kFirstSendIntervalMs = 500;
    static constexpr int kSendAfterSuccessMs = 3000;
    // An added file waits this long for fvctl's lock (held for one read and write of the file)
    // rather than only in memory until the next tick: a window that dies meanwhile would
    // lose what the user just added.
    static constexpr int kAddLockWaitMs = 200;
    // A write on the worker may wait this long for another process's lock; it tries again
    // while the lock stays busy.
    static constexpr int kWorkerLockWaitMs = 2000;

    // The texts the queue shows for what only this client reports.
    static QString notSavedText(const QString& why);
    // The failure line's text for a transfer's answer code; empty for one that is no failure.
    static QString failureTextFor(int btResult, const QString& fileName,
                                  const MessageTexts& texts = MessageTexts::english());

    void setLockWaitMs(int ms) { lockWaitMs_ = ms; }
    // Runs work on another thread, then done on this one. Without a runner (fvctl) the task
    // file is written in place.
    using WriteRunner = std::function<void(std::function<void()> work, std::function<void()> done)>;
    // late: takes the outcome of a write that ends after the event that started it.
    void setWriteRunner(WriteRunner runner, std::function<void(const QueueOutcome&)> late);
    bool writeOut() const { return pending_ != nullptr; }
    // The texts the status and failure lines show; English until a language is applied.
    void setTexts(const MessageTexts& texts) { texts_ = &texts; }

    // The queue file: read now (when it exists), kept for every later event.
    QueueOutcome open(const QString& path);
    // Writes what waits and rereads the file (another process may have changed it).
    QueueOutcome reload();
    // The program ends: the last chance to write, allowed to wait a little.
    QueueOutcome saveAtExit();

    QueueOutcome add(const QString& fileName, const QString& checked, const QString& fullPath);
    QueueOutcome sendTick();
    QueueOutcome transferEnded(int btResult);
    // sendTimerRunning: whether TimerSendTask is on right now (others may switch it).
    QueueOutcome listTick(bool offline, bool sendTimerRunning);
    QueueOutcome countdownTick();
    // The user's Retry: sends again whatever halted the queue.
    QueueOutcome retry();
    // The client's own restarts (a file added, the router back, Clear Complete): like Retry,
    // except that a file the router refused or that cannot be sent waits for the user's
    // Retry or removal instead of being sent again and again.
    QueueOutcome resume();
    QueueOutcome removeMarked();
    QueueOutcome removeAt(int index);
    QueueOutcome removeEntry(uint64_t entryId);
    // The failure line's removal: the entry whose transfer halted the queue.
    QueueOutcome removeFailedEntry();
    QueueOutcome clearDone();
    void setMarked(int index, bool marked);

    const std::vector<UploadQueueEntry>& entries() const { return entries_; }
    const UploadTransfer& transfer() const { return info_; }
    bool halted() const { return halted_; }
    bool transferInFlight() const { return inFlight_; }
    bool otherSenderBusy() const { return otherSenderBusy_; }
    uint64_t transfersFinished() const { return transfersFinished_; }
    QString failureText() const { return halted_ ? failureText_ : QString(); }
    // The entry whose transfer halted the queue (0 while it is not halted).
    uint64_t failedEntry() const { return halted_ ? failedEntry_ : 0; }
    // Halted by the file itself (refused, unreadable, too large), not by the connection.
    bool fileRefused() const { return halted_ && fileRefused_; }
    int countdown() const { return countdown_; }
    size_t unsavedChanges() const { return unsaved_.size(); }
    QString saveProblem() const { return saveProblem_; }
    QString path() const { return file_.path(); }

  private:
    struct PendingWrite;

    bool loadFile(std::vector<UploadQueueEntry>* entries, const char* caller) const;
    bool rereadFile(const char* caller);
    // lockWaitMs: how long to wait for another process's lock (-1: the machine's own wait).
    QueueOutcome commit(std::vector<QueueChange> changes, int lockWaitMs = -1);
    // True when the changes are on disk now; a write started on the worker answers false.
    bool flush(int lockWaitMs, QueueOutcome& out, bool inPlace = false);
    bool takeWriteResult(TaskFile::UpdateResult result, std::vector<UploadQueueEntry> written,
                         const QString& why, size_t changes, QueueOutcome& out);
    void startWrite(int lockWaitMs);
    QueueOutcome writeEnded(const std::shared_ptr<PendingWrite>& write, bool followUp);
    // Waits for the write that is out and takes its result (the program ends, or the file
    // changes).
    QueueOutcome awaitWrite();
    void rebuildEntries();
    void setSaveProblem(const QString& why, QueueOutcome& out);
    QueueOutcome statusLine(const QString& text) const;
    QueueOutcome fail(const QString& message, bool fileRefused);
    // The failed entry left the queue (removed here or by another program): the line goes
    // and the rest of the queue is sent at once.
    QueueOutcome failedEntryGone();
    bool failedEntryQueued() const;
    QueueOutcome sendTimer(bool on, std::optional<int> intervalMs = std::nullopt);

    TaskFile file_{QString()};
    std::vector<UploadQueueEntry> saved_;    // what the task file held when last read or written
    std::vector<QueueChange> unsaved_;       // done here, not in the file yet
    std::vector<UploadQueueEntry> entries_;  // saved_ with unsaved_ applied: the queue
    uint64_t nextId_ = 1;
    int lockWaitMs_ = 0;
    const MessageTexts* texts_ = &MessageTexts::english();
    QString saveProblem_;
    WriteRunner writeRunner_;
    std::function<void(const QueueOutcome&)> lateOutcome_;
    std::shared_ptr<PendingWrite> pending_;  // the write on the worker, if one is out

    UploadTransfer info_;
    std::unique_ptr<QLockFile> sendLock_;  // held while our transfer runs
    bool inFlight_ = false;
    bool halted_ = false;
    QString failureText_;
    uint64_t failedEntry_ = 0;
    bool fileRefused_ = false;
    bool otherSenderBusy_ = false;
    uint64_t transfersFinished_ = 0;
    int animation_ = 0;
    int countdown_ = 0;
    int sendIntervalMs_ = kFirstSendIntervalMs;
};

}  // namespace fv
