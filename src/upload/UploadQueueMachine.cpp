/*
 * Keeps the upload queue as three lists: saved_, what FVTask.xml held at the last read or write;
 * unsaved_, the changes made here since; and entries_, saved_ with unsaved_ applied and ids
 * carried over, which is what every event looks at. Each event method returns a QueueOutcome and
 * changes the queue only through commit, which appends to unsaved_ and flushes, either in place or
 * through startWrite on the runner's worker. A worker write fills a shared PendingWrite, and
 * writeEnded (or awaitWrite, which blocks for it) takes the result and rebuilds entries_. sendTick
 * takes the ".send" lock and asks for one transfer; transferEnded releases it, then either halts
 * the queue through fail or marks the entry Done and starts the count-down to the next send.
 */
#include "upload/UploadQueueMachine.h"

#include <QFile>
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"
#include "platform/LockFiles.h"
#include "upload/BtAnswer.h"

namespace fv {
namespace {

// saveAtExit waits at least this long for another process's lock, since it is the last chance to
// write.
constexpr int kExitLockWaitMs = 5000;
// The count-down timer fires once a second, and each tick lowers the shown seconds by one.
constexpr int kCountdownStepMs = 1000;
// The interval sendTick gives the count-down timer while switching it off, ready for the next time
// it is enabled.
constexpr int kCountdownFirstMs = 100;

// Drives the "sending" animation, the re-arming of the send timer and whether transferEnded starts
// a count-down.
bool anyWaiting(const std::vector<UploadQueueEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [](const UploadQueueEntry& e) { return e.isWaiting(); });
}

// listTick commits a clearDone change whenever this finds a Done entry.
bool anyDone(const std::vector<UploadQueueEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [](const UploadQueueEntry& e) { return e.isDone(); });
}

// Carries each entry's id (and so the rows that name it) over to the newly read list: the
// same file in the same state first, then the same file; anything new gets a fresh id.
void carryIds(const std::vector<UploadQueueEntry>& before, std::vector<UploadQueueEntry>& after,
              uint64_t& nextId) {
    // Each old entry can lend its id only once, so two identical queued files keep two distinct
    // ids. Example: before is [A waiting id 5, A Done id 6] and after is [A Done, A waiting]; the
    // first pass gives them 6 and 5.
    std::vector<bool> taken(before.size(), false);
    auto match = [&](const UploadQueueEntry& e, bool sameStatus) -> uint64_t {
        for (size_t i = 0; i < before.size(); ++i) {
            if (taken[i] || !before[i].sameFile(e) || (sameStatus && before[i].Status != e.Status))
                continue;
            taken[i] = true;
            return before[i].id;
        }
        return 0;
    };
    // The exact pass runs over the whole list first, so an entry whose state changed cannot take
    // the id of an unchanged twin. Example: before [A waiting id 5] and after [A Done]; this pass
    // finds nothing, the next one gives 5.
    for (auto& e : after)
        e.id = match(e, true);
    for (auto& e : after) {
        if (e.id == 0)
            e.id = match(e, false);
        if (e.id == 0)
            e.id = nextId++;
    }
}

}  // namespace

// One write on the worker: what it carries, and its result once the worker has it.
struct UploadQueueMachine::PendingWrite {
    // Set on the UI thread before the worker starts; the other fields below are written by the
    // worker under the mutex.
    size_t changes = 0;  // the first this many of unsaved_
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    // Stays WriteFailed unless the worker stores a result.
    TaskFile::UpdateResult result = TaskFile::UpdateResult::WriteFailed;
    std::vector<UploadQueueEntry> written;
    QString why;
};

void UploadQueueMachine::setWriteRunner(WriteRunner runner,
                                        std::function<void(const QueueOutcome&)> late) {
    writeRunner_ = std::move(runner);
    lateOutcome_ = std::move(late);
}

QString UploadQueueMachine::notSavedText(const QString& why) {
    return QStringLiteral("Queue not saved (%1); kept until you quit.").arg(why);
}

QString UploadQueueMachine::failureTextFor(int btResult, const QString& fileName,
                                           const MessageTexts& texts) {
    // The first four codes return an empty text, which transferEnded reads as success; every code
    // not listed here gets the generic no-connection text.
    switch (btResult) {
        case kBtAckSuccess:
        case kAckSuccess:
        case kBtExist:
        case kAlreadySent:
            return QString();
        case kLightFull:
        case kHeavyFull:
        case kNntpFull:
        case kTotalFull:
        case kDiskFull:
            return texts[Msg::FormMainMsg3];
        case kAckFail:
            return texts[Msg::FormMainUploadRefused].arg(fileName);
        case kUnknownAnswer:
            return texts[Msg::FormMainUploadNotUnderstood].arg(fileName);
        case kTooLarge:
            return texts[Msg::FormMainUploadTooLarge].arg(fileName);
        case kUnreadable:
            return texts[Msg::FormMainUploadUnreadable].arg(fileName);
        case kNotUploadable:
            return texts[Msg::FormMainUploadNotTorrent].arg(fileName);
        case kChoiceRefused:
            return texts[Msg::FormMainUploadChoiceRefused].arg(fileName);
        default:  // no connection, or a time-out that stayed
            return texts[Msg::FormMainMsg4];
    }
}

bool UploadQueueMachine::loadFile(std::vector<UploadQueueEntry>* entries,
                                  const char* caller) const {
    // Both failure cases return false so that callers keep the list they already have.
    switch (file_.load(entries)) {
        case TaskFile::LoadResult::Missing:
            DebugLog::write(std::string(caller) + ":Load XML file failed!");
            return false;
        case TaskFile::LoadResult::Damaged:
            DebugLog::write("Load XML Document from file failed!");
            return false;
        case TaskFile::LoadResult::Loaded:
            break;
    }
    return true;
}

void UploadQueueMachine::rebuildEntries() {
    // Rebuilt from scratch on every call, so each unsaved change is applied to saved_ exactly
    // once.
    std::vector<UploadQueueEntry> view = saved_;
    for (const QueueChange& c : unsaved_)
        c.applyTo(view);
    for (auto& e : view)
        e.marked = false;  // marks are lost, as with any reload
    carryIds(entries_, view, nextId_);
    entries_ = std::move(view);
}

bool UploadQueueMachine::rereadFile(const char* caller) {
    // The file may hold some of unsaved_ already; the write's end brings what it holds.
    if (pending_)
        return true;
    std::vector<UploadQueueEntry> loaded;
    if (!loadFile(&loaded, caller))
        return false;
    saved_ = std::move(loaded);
    rebuildEntries();
    return true;
}

void UploadQueueMachine::setSaveProblem(const QString& why, QueueOutcome& out) {
    // Only a change of problem is reported, so an unchanged failure does not log again on every
    // tick.
    if (saveProblem_ == why)
        return;
    saveProblem_ = why;
    if (why.isEmpty()) {
        // An empty text with shown left alone clears the status line once the file can be written
        // again.
        out.statusLine.text = QString();
        return;
    }
    DebugLog::write("UploadQueue: task file not written; E.Message = " + why);
    out.statusLine.text = notSavedText(why);
    out.statusLine.shown = true;
}

bool UploadQueueMachine::flush(int lockWaitMs, QueueOutcome& out, bool inPlace) {
    if (unsaved_.empty())
        return true;
    // With a runner the write goes to the worker and the caller learns nothing yet; inPlace
    // (saveAtExit) writes on this thread even when a runner is set.
    if (writeRunner_ && !inPlace) {
        startWrite(lockWaitMs);
        return false;
    }
    std::vector<UploadQueueEntry> written;
    QString why;
    // saved_ is passed as the base and the callback applies every unsaved change to the list it is
    // handed.
    const auto result = file_.write(
        saved_,
        [this](std::vector<UploadQueueEntry>& onDisk) {
            for (const QueueChange& c : unsaved_)
                c.applyTo(onDisk);
            return true;
        },
        &written, lockWaitMs, &why);
    return takeWriteResult(result, std::move(written), why, unsaved_.size(), out);
}

bool UploadQueueMachine::takeWriteResult(TaskFile::UpdateResult result,
                                         std::vector<UploadQueueEntry> written, const QString& why,
                                         size_t changes, QueueOutcome& out) {
    switch (result) {
        case TaskFile::UpdateResult::Written:
        case TaskFile::UpdateResult::Unchanged:
            saved_ = std::move(written);
            // Only the changes this write carried are dropped. Example: a write carried 3 changes
            // and 2 came meanwhile, so unsaved_ holds 5, the first 3 go and 2 wait for the next
            // write; min guards a list that shrank in between.
            unsaved_.erase(unsaved_.begin(),
                           unsaved_.begin() + std::ptrdiff_t(std::min(changes, unsaved_.size())));
            setSaveProblem(QString(), out);
            return true;
        // All changes stay in unsaved_ and no save problem is shown, since a busy lock is not a
        // failure.
        case TaskFile::UpdateResult::LockBusy:
            // fvctl holds the file for a moment; the next tick writes.
            return false;
        case TaskFile::UpdateResult::WriteFailed:
            setSaveProblem(why, out);
            return false;
    }
    return false;
}

void UploadQueueMachine::startWrite(int lockWaitMs) {
    // Only one write is ever out; writeEnded starts the next one.
    if (pending_)
        return;  // its end starts the next one with whatever came meanwhile
    auto write = std::make_shared<PendingWrite>();
    write->changes = unsaved_.size();
    pending_ = write;
    // A worker may wait longer than the UI thread's own setting (2000 ms at least), because no
    // frame waits on it.
    lockWaitMs = std::max(lockWaitMs, kWorkerLockWaitMs);
    writeRunner_(
        [write, file = file_, base = saved_, changes = unsaved_, lockWaitMs] {
            std::vector<UploadQueueEntry> written;
            QString why;
            const auto result = file.write(
                base,
                [&changes](std::vector<UploadQueueEntry>& onDisk) {
                    for (const QueueChange& c : changes)
                        c.applyTo(onDisk);
                    return true;
                },
                &written, lockWaitMs, &why);
            // finished and the result are set under the mutex and then notified, so awaitWrite
            // cannot miss the end or read half of it.
            const std::lock_guard lock(write->mutex);
            write->result = result;
            write->written = std::move(written);
            write->why = why;
            write->finished = true;
            write->ended.notify_all();
        },
        [this, write] {
            // awaitWrite may have taken this write already and reset pending_; taking it twice
            // would drop changes a second time.
            if (write != pending_)
                return;  // already taken while the program ended
            const QueueOutcome out = writeEnded(write, true);
            if (lateOutcome_)
                lateOutcome_(out);
        });
}

QueueOutcome UploadQueueMachine::writeEnded(const std::shared_ptr<PendingWrite>& write,
                                            bool followUp) {
    // Reset first, so that rebuildEntries and startWrite below see no write out.
    pending_.reset();
    QueueOutcome out;
    const bool written =
        takeWriteResult(write->result, std::move(write->written), write->why, write->changes, out);
    rebuildEntries();
    out.queueChanged = true;
    // What came meanwhile, or what another process's lock kept out, goes now.
    const bool again = written || write->result == TaskFile::UpdateResult::LockBusy;
    // followUp is false from awaitWrite, whose callers are about to switch files or write in place
    // themselves.
    if (again && followUp && !unsaved_.empty())
        startWrite(lockWaitMs_);
    return out;
}

QueueOutcome UploadQueueMachine::awaitWrite() {
    if (!pending_)
        return {};
    const std::shared_ptr<PendingWrite> write = pending_;
    {
        std::unique_lock lock(write->mutex);
        // The predicate also covers a worker that finished before the wait began.
        write->ended.wait(lock, [&] { return write->finished; });
    }
    return writeEnded(write, false);
}

QueueOutcome UploadQueueMachine::commit(std::vector<QueueChange> changes, int lockWaitMs) {
    QueueOutcome out;
    for (QueueChange& c : changes)
        unsaved_.push_back(std::move(c));
    // A negative wait means the machine's own lockWaitMs_.
    flush(lockWaitMs < 0 ? lockWaitMs_ : lockWaitMs, out);
    // Rebuilt whether or not the write went through, so the queue shows the change at once.
    rebuildEntries();
    out.queueChanged = true;
    return out;
}

QueueOutcome UploadQueueMachine::statusLine(const QString& text) const {
    // Progress can wait; that the queue is not on disk must stay in view.
    QueueOutcome out;
    // While the file cannot be written, the not-saved text replaces any progress text.
    out.statusLine.text = saveProblem_.isEmpty() ? text : notSavedText(saveProblem_);
    return out;
}

QueueOutcome UploadQueueMachine::sendTimer(bool on, std::optional<int> intervalMs) {
    QueueOutcome out;
    // The interval is remembered, because transferEnded derives the count-down from it.
    if (intervalMs)
        sendIntervalMs_ = *intervalMs;
    out.sendTimer.intervalMs = intervalMs;
    out.sendTimer.enabled = on;
    return out;
}

QueueOutcome UploadQueueMachine::open(const QString& path) {
    // Any write to the old file ends and is taken before its state is dropped here.
    awaitWrite();
    file_ = TaskFile(path);
    saved_.clear();
    unsaved_.clear();
    entries_.clear();
    info_ = UploadTransfer{};
    // A path with no file yet gives an empty queue and an empty outcome.
    if (!QFile::exists(path))
        return {};
    return reload();
}

QueueOutcome UploadQueueMachine::reload() {
    QueueOutcome out;
    flush(lockWaitMs_, out);
    // queueChanged is set only when the file was read, or a write is out whose end will rebuild
    // the list.
    if (rereadFile("LoadTaskXMLToListView"))
        out.queueChanged = true;
    return out;
}

QueueOutcome UploadQueueMachine::saveAtExit() {
    QueueOutcome out = awaitWrite();
    // Blocks for any worker write first, then writes in place, waiting at least 5000 ms for
    // another process's lock.
    if (!flush(std::max(lockWaitMs_, kExitLockWaitMs), out, true))
        DebugLog::write("SaveTaskFile: changes not written");
    else if (!QFile::exists(file_.path()))
        file_.save(saved_);
    return out;
}

QueueOutcome UploadQueueMachine::add(const QString& fileName, const QString& checked,
                                     const QString& fullPath) {
    QueueOutcome out =
        commit({QueueChange::append({fileName, UploadQueueEntry::kWaiting, checked, fullPath})},
               std::max(lockWaitMs_, kAddLockWaitMs));
    // When the write did not go through, the added entry lives only in memory until a later flush.
    if (!unsaved_.empty())
        DebugLog::write("AppendQueueEntry: task file not written, entry kept in memory");
    return out;
}

QueueOutcome UploadQueueMachine::sendTick() {
    DebugLog::write("TimerSendTaskTimer()");
    // The send timer stays off for the whole step; transferEnded or listTick switches it on again.
    QueueOutcome out = sendTimer(false);
    out.countdownTimer = {kCountdownFirstMs, false};
    out.countdownLine.shown = false;
    out.failureLine.shown = false;
    out.statusLine.shown = true;

    otherSenderBusy_ = false;
    flush(lockWaitMs_, out);
    // Entries not yet on disk are sent from memory like the others.
    if (!rereadFile("TimerSendTaskTimer") && entries_.empty())
        return out;
    if (inFlight_) {
        // The one transfer record is busy; its end restarts the loop.
        DebugLog::write("TimerSendTaskTimer:transfer in flight");
        return out;
    }
    const auto waiting = std::find_if(entries_.begin(), entries_.end(),
                                      [](const UploadQueueEntry& e) { return e.isWaiting(); });
    if (waiting != entries_.end()) {
        // This lock beside the task file keeps a second process from sending at the same time; it
        // is kept in sendLock_ until transferEnded.
        auto lock = std::make_unique<QLockFile>(file_.path() + ".send");
        lock->setStaleLockTime(120000);  // a dead holder is detected at once by its pid
        // A wait of 0: a busy lock makes this tick give up at once rather than block the caller.
        if (!LockFiles::take(*lock, file_.path() + ".send", 0)) {
            otherSenderBusy_ = true;
            DebugLog::write("TimerSendTaskTimer:another process is sending");
            return out;  // the next list-update tick re-arms sending
        }
        sendLock_ = std::move(lock);
        // The transfer record starts with kNoAnswer until transferEnded stores the real code.
        info_ = {waiting->FileName, waiting->Status, waiting->Checked, waiting->FullPath,
                 kNoAnswer};
        inFlight_ = true;
        out.merge(statusLine((*texts_)[Msg::FormMainMsg2] + "..."));
        out.startTransfer = info_;
    } else if (!entries_.empty()) {
        out.merge(statusLine((*texts_)[Msg::FormMainMsg1]));
        // Nothing waits but entries remain, so the task list is asked to go back to its start.
        out.resetListPosition = true;
    } else {
        out.merge(statusLine(QString()));
    }
    DebugLog::write("TimerSendTaskTimer()-end");
    return out;
}

QueueOutcome UploadQueueMachine::fail(const QString& message, bool fileRefused) {
    QueueOutcome out = sendTimer(false);
    out.failureLine = {message, true};
    out.statusLine.shown = false;
    out.retryEnabled = true;
    halted_ = true;
    failureText_ = message;
    fileRefused_ = fileRefused;
    // Stays 0 when no waiting entry matches the sent file, which means it was removed while being
    // sent.
    failedEntry_ = 0;
    const UploadQueueEntry sent{info_.FileName, info_.Status, info_.Checked, info_.FullPath};
    for (const auto& e : entries_) {
        if (e.isWaiting() && e.sameFile(sent)) {
            failedEntry_ = e.id;
            break;
        }
    }
    animation_ = 0;
    return out;
}

bool UploadQueueMachine::failedEntryQueued() const {
    return std::any_of(entries_.begin(), entries_.end(), [this](const UploadQueueEntry& e) {
        return e.id == failedEntry_ && e.isWaiting();
    });
}

QueueOutcome UploadQueueMachine::failedEntryGone() {
    DebugLog::write("UploadQueue: the entry that halted the queue is gone; sending goes on");
    // Clears the halt and starts sending again after kFirstSendIntervalMs (500 ms).
    QueueOutcome out = retry();
    out.merge(sendTimer(true, kFirstSendIntervalMs));
    return out;
}

QueueOutcome UploadQueueMachine::transferEnded(int btResult) {
    inFlight_ = false;
    ++transfersFinished_;
    // The send lock goes before anything else, so another process may send even when this transfer
    // failed.
    sendLock_.reset();
    info_.BtResult = btResult;
    DebugLog::write("SendBtTaskThreadDone()-uploadBtTaskInfo.BtResult:" + std::to_string(btResult));
    if (btResult == kTimeout)
        DebugLog::write("HTTP_TIMEOUT");
    QueueOutcome out;
    const QString failure = failureTextFor(btResult, info_.FileName, *texts_);
    if (!failure.isEmpty()) {
        // Nothing is counted down: nothing is sent until the user or the router's return
        // restarts the queue.
        const bool refused = refusesTheFile(btResult);
        out.merge(fail(failure, refused));
        out.countdownTimer.enabled = false;
        out.countdownLine.shown = false;
        // Removed while it was being sent: nothing of it is left to hold the others back.
        if (refused && failedEntry_ == 0)
            out.merge(failedEntryGone());
        return out;
    }
    if (btResult == kBtExist)
        out.failureLine = {(*texts_)[Msg::FormMainMsg10], true};
    else
        out.failureLine.shown = false;
    out.merge(commit(
        {QueueChange::markDone({info_.FileName, info_.Status, info_.Checked, info_.FullPath})}));
    out.merge(sendTimer(true, kSendAfterSuccessMs));
    halted_ = false;
    // The count-down tells when the next file goes; with none waiting there is none to tell.
    if (anyWaiting(entries_)) {
        // Example: kSendAfterSuccessMs is 3000 ms, so countdown_ becomes 2, and the ticks show "2
        // Sec", "1 Sec", "0 Sec" before the send step is due.
        countdown_ = sendIntervalMs_ / 1000 - 1;
        out.countdownTimer = {kCountdownStepMs, true};
    }
    return out;
}

QueueOutcome UploadQueueMachine::listTick(bool offline, bool sendTimerRunning) {
    QueueOutcome out = reload();
    // Another program may have removed the entry that halted the queue; sending then goes on.
    if (halted_ && failedEntry_ != 0 && !failedEntryQueued())
        out.merge(failedEntryGone());  // another program removed it
    else if (halted_)
        out.failureLine = {failureText_, true};  // a halted queue never goes out of sight
    if (anyWaiting(entries_)) {
        static const char* const kDots[] = {".", "....", "........"};
        // The dots cycle through three lengths, one step per list tick.
        out.merge(statusLine((*texts_)[Msg::FormMainMsg2] + kDots[animation_ % 3]));
        ++animation_;
        // This re-arms a send step that found another sender busy or was switched off elsewhere,
        // but never while halted or a transfer is out.
        if (!sendTimerRunning && !halted_ && !inFlight_)
            out.merge(sendTimer(true));
    }
    if (!saveProblem_.isEmpty())
        out.statusLine.shown = true;
    if (anyDone(entries_))
        out.merge(clearDone());
    out.mergeOfflineRows = offline;
    return out;
}

QueueOutcome UploadQueueMachine::countdownTick() {
    DebugLog::write("TimerCountDownTimer()");
    QueueOutcome out;
    // After "0 Sec" countdown_ is -1, so this tick switches the timer off and hides the line.
    if (countdown_ < 0) {
        // Counted out: the send step is due; a lasting "0 Sec" would tell of nothing.
        out.countdownTimer.enabled = false;
        out.countdownLine.shown = false;
        return out;
    }
    out.countdownLine = {QString::number(countdown_) + " Sec", true};
    --countdown_;
    return out;
}

QueueOutcome UploadQueueMachine::retry() {
    // No interval is given, so the send timer keeps the interval it last had.
    QueueOutcome out = sendTimer(true);
    if (halted_)
        out.failureLine.shown = false;
    out.retryEnabled = false;
    halted_ = false;
    failedEntry_ = 0;
    fileRefused_ = false;
    animation_ = 0;
    return out;
}

QueueOutcome UploadQueueMachine::resume() {
    // Only a file-caused halt is held back here; a connection failure is retried like the user's
    // Retry.
    if (halted_ && fileRefused_) {
        DebugLog::write("BtnUploadBt_MainClick: the refused file waits for the user");
        return {};
    }
    return retry();
}

void UploadQueueMachine::setMarked(int index, bool marked) {
    // A position outside the queue is ignored.
    if (index >= 0 && size_t(index) < entries_.size())
        entries_[size_t(index)].marked = marked;
}

QueueOutcome UploadQueueMachine::removeMarked() {
    // An empty queue commits nothing and asks for no refresh.
    if (entries_.empty())
        return {};
    std::vector<QueueChange> removals;
    for (const auto& e : entries_)
        if (e.marked)
            removals.push_back(QueueChange::remove(e));
    QueueOutcome out = commit(std::move(removals));
    // The task list is refreshed 1000 ms later.
    out.refreshInMs = 1000;
    // The removal may have taken the entry that halted the queue; sending then goes on.
    if (halted_ && failedEntry_ != 0 && !failedEntryQueued())
        out.merge(failedEntryGone());
    return out;
}

QueueOutcome UploadQueueMachine::removeAt(int index) {
    if (index < 0 || size_t(index) >= entries_.size())
        return {};
    // All other marks are cleared first, so removeMarked removes exactly this one entry.
    for (auto& e : entries_)
        e.marked = false;
    entries_[size_t(index)].marked = true;
    return removeMarked();
}

QueueOutcome UploadQueueMachine::removeEntry(uint64_t entryId) {
    // Ids survive reloads, so a row still finds its entry after the list moved; a vanished id
    // removes nothing.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const UploadQueueEntry& e) { return e.id == entryId; });
    if (it == entries_.end()) {
        DebugLog::write("removeQueuedEntry: the entry is no longer queued");
        return {};
    }
    return removeAt(int(it - entries_.begin()));
}

QueueOutcome UploadQueueMachine::removeFailedEntry() {
    // With no halt, or when the failed entry was already gone at the time of failure, nothing is
    // removed.
    if (!halted_ || failedEntry_ == 0)
        return {};
    return removeEntry(failedEntry_);
}

QueueOutcome UploadQueueMachine::clearDone() {
    // Goes through commit like every other change, so it is written and the list rebuilt in the
    // same way.
    return commit({QueueChange::clearDone()});
}

}  // namespace fv
