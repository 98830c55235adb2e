/*
 * Binds an UploadQueueMachine to the form, three timers, a transfer starter and optional hooks.
 * Each event, whether a timer tick, a user action or a finished transfer, goes to machine_, and
 * the QueueOutcome it returns passes through apply(). apply() turns the outcome into timer
 * settings, form lines, buttons, hook calls and possibly a transfer start. Callers can also wait
 * through whenOnDisk(), whose callbacks run from an apply() that finds the queue on disk.
 */
#include "upload/UploadQueue.h"

#include "platform/DebugLog.h"

namespace fv {

UploadQueue::UploadQueue(FormState& form, Timers timers, TransferStarter startTransfer, Hooks hooks)
    : form_(form),
      timers_(timers),
      startTransfer_(std::move(startTransfer)),
      hooks_(std::move(hooks)) {
    // The handlers capture this, so each tick calls into this object's machine.
    timers_.sendTask->setInterval(UploadQueueMachine::kFirstSendIntervalMs);
    timers_.taskListUpdate->setInterval(3000);
    timers_.countDown->setInterval(1000);
    timers_.sendTask->setHandler([this] { onSendTick(); });
    timers_.taskListUpdate->setHandler([this] { onListTick(); });
    timers_.countDown->setHandler([this] { onCountdownTick(); });
}

// Only the parts the outcome sets are changed; an unset interval or enabled state leaves the timer
// as it is.
void UploadQueue::applyTimer(Timer* timer, const TimerChange& change) {
    if (change.intervalMs)
        timer->setInterval(*change.intervalMs);
    if (change.enabled)
        timer->setEnabled(*change.enabled);
}

void UploadQueue::applyLine(const QString& name, const LineChange& change) {
    if (change.shown)
        form_.setVisible(name, *change.shown);
    if (change.text)
        form_.setText(name, *change.text);
}

UploadQueue::~UploadQueue() {
    // The outcome of this last save is not applied, so the form, timers and hooks are left alone
    // during destruction.
    if (machine_.writeOut() || machine_.unsavedChanges() > 0)
        (void)machine_.saveAtExit();
}

void UploadQueue::whenOnDisk(std::function<void()> then) {
    onDiskWaiters_.push_back(std::move(then));
    // Runs the callback at once if the queue is already on disk.
    runOnDiskWaiters();
}

void UploadQueue::runOnDiskWaiters() {
    if (onDiskWaiters_.empty() || !onDisk())
        return;
    std::vector<std::function<void()>> due;
    // Swapped out before the calls, so a callback that calls whenOnDisk again works on a fresh
    // list and not the one being walked.
    due.swap(onDiskWaiters_);
    for (const auto& then : due)
        then();
}

void UploadQueue::apply(const QueueOutcome& out) {
    applyTimer(timers_.sendTask, out.sendTimer);
    applyTimer(timers_.taskListUpdate, out.listTimer);
    applyTimer(timers_.countDown, out.countdownTimer);
    applyLine(kStatusLine, out.statusLine);
    applyLine(kFailureLine, out.failureLine);
    applyLine(kCountDown, out.countdownLine);
    // Shows and enables both buttons together, or hides and disables them together.
    if (out.retryEnabled) {
        // Retry and Delete stand beside the failure line while the queue is halted.
        for (const QString& button : {kRetryButton, kDeleteButton}) {
            form_.setEnabled(button, *out.retryEnabled);
            form_.setVisible(button, *out.retryEnabled);
        }
    }
    // Each hook is optional and is skipped when unset.
    if (out.queueChanged && hooks_.queueChanged)
        hooks_.queueChanged();
    if (out.resetListPosition && hooks_.resetTaskListPosition)
        hooks_.resetTaskListPosition();
    if (out.mergeOfflineRows && hooks_.mergeQueueRows)
        hooks_.mergeQueueRows();
    if (out.refreshInMs && hooks_.restartRefreshTimer)
        hooks_.restartRefreshTimer(*out.refreshInMs);
    // Waiters queued earlier run from here once onDisk() is true.
    runOnDiskWaiters();
    // Last: a runner that transfers in place reports before this returns.
    if (out.startTransfer)
        startTransfer_(*out.startTransfer, [this](int code) { onTransferEnded(code); });
}

void UploadQueue::openTaskFile(const QString& path) {
    apply(machine_.open(path));
}

void UploadQueue::reloadTaskFile() {
    apply(machine_.reload());
}

void UploadQueue::saveAtExit() {
    apply(machine_.saveAtExit());
}

void UploadQueue::addFile(const QString& fileName, const QString& checked,
                          const QString& fullPath) {
    apply(machine_.add(fileName, checked, fullPath));
}

void UploadQueue::onSendTick() {
    apply(machine_.sendTick());
}

void UploadQueue::onTransferEnded(int btResult) {
    // Taken before apply, so the halted hook fires only on the change from running to halted, not
    // on each later ending.
    const bool wasHalted = machine_.halted();
    apply(machine_.transferEnded(btResult));
    if (!wasHalted && machine_.halted() && hooks_.halted)
        hooks_.halted(machine_.failureText());
    // Called after the outcome is applied, with the transfer as the machine now holds it.
    if (transferHook_)
        transferHook_(machine_.transfer(), btResult);
}

void UploadQueue::onListTick() {
    // With no isOffline hook, the queue counts as online.
    apply(machine_.listTick(hooks_.isOffline && hooks_.isOffline(), timers_.sendTask->enabled()));
}

void UploadQueue::onCountdownTick() {
    apply(machine_.countdownTick());
}

void UploadQueue::retrySending() {
    apply(machine_.retry());
}

void UploadQueue::resumeSending() {
    apply(machine_.resume());
}

void UploadQueue::removeFailedEntry() {
    apply(machine_.removeFailedEntry());
}

void UploadQueue::setMarked(int index, bool marked) {
    // Only the mark changes; there is no outcome to apply.
    machine_.setMarked(index, marked);
}

void UploadQueue::removeMarked() {
    apply(machine_.removeMarked());
}

void UploadQueue::removeQueueRow(int index) {
    apply(machine_.removeAt(index));
}

std::vector<QueueRow> UploadQueue::queueRows() const {
    std::vector<QueueRow> rows;
    rows.reserve(entries().size());
    for (const auto& e : entries())
        rows.push_back({e.FileName, e.Status, e.id});
    return rows;
}

void UploadQueue::removeQueuedEntry(uint64_t entryId) {
    apply(machine_.removeEntry(entryId));
}

void UploadQueue::clearDone() {
    apply(machine_.clearDone());
}

void UploadQueue::slowListTicks() {
    // Ten times the usual 3000 ms; restoreListTicks puts back the constructor's value.
    timers_.taskListUpdate->setInterval(30000);
}
void UploadQueue::restoreListTicks() {
    timers_.taskListUpdate->setInterval(3000);
}

}  // namespace fv
