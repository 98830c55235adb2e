/*
 * Runs the main window's task commands. A button takes the selected task; Remove can ask first and
 * then looks the task up again. Every command stops the refresh timer, disables its button and
 * shows the Sent label. Per-task commands send one request per task, except Remove of a queued
 * upload, which deletes the queue entry and re-arms the refresh at 1000 ms. All-task commands send
 * a single request with "0" ids. Requests run on the runner, and their done callback on the UI
 * thread sets the offline flag and re-arms the refresh timer.
 */
#include "tasks/TaskCommands.h"

#include "form/MainControlNames.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"
#include "tasks/TaskCommandRequest.h"

namespace fv {

namespace {

struct CommandInfo {
    const char* button;
    const char* caption;
};

// info indexes this array by the TaskCommand value, so entry i must describe the command whose
// value is i.
constexpr CommandInfo kCommands[] = {
    {main_names::kRemoveButton, "Remove"},        {main_names::kPauseButton, "Pause"},
    {main_names::kResumeButton, "Resume"},        {main_names::kPauseAllButton, "Pause All"},
    {main_names::kResumeAllButton, "Resume All"}, {main_names::kClearButton, "Clear Complete"},
};

const CommandInfo& info(TaskCommand command) {
    return kCommands[static_cast<int>(command)];
}

}  // namespace

TaskCommands::TaskCommands(Deps deps) : d_(std::move(deps)) {}

QString TaskCommands::buttonName(TaskCommand command) {
    return QString::fromLatin1(info(command).button);
}

QString TaskCommands::defaultCaption(TaskCommand command) {
    return QString::fromLatin1(info(command).caption);
}

std::optional<TaskId> TaskCommands::selectedTask() const {
    const int r = d_.model->selectedRow();
    // Gives no task when validRow rejects the selected index, as when nothing is selected.
    if (!d_.model->validRow(r))
        return std::nullopt;
    return TaskId::of(d_.model->row(r));
}

// Looks for the row by the task's identity, not its position, because refreshes can move rows;
// gives -1 when no row names the task.
int TaskCommands::rowOf(const TaskId& task) const {
    for (int r = 0; r < d_.model->rowCount(); ++r)
        if (task.names(d_.model->row(r)))
            return r;
    return -1;
}

void TaskCommands::restoreCursor() {
    if (d_.restoreCursor)
        d_.restoreCursor();
}

void TaskCommands::removeSelectedTask() {
    const std::optional<TaskId> task = selectedTask();
    // No question is asked when nothing is selected or no confirm callback is set; an empty list
    // then only puts the cursor back in perTaskCommand.
    if (task && d_.confirmRemove &&
        !confirmRemove(*task, d_.model->row(d_.model->selectedRow()).name))
        return;
    removeTasks(task ? TaskIds{*task} : TaskIds{});
}

bool TaskCommands::confirmRemove(const TaskId& task, const QString& name) {
    if (!d_.confirmRemove(name))
        return false;
    // The question waits for the user while refreshes go on: find the same task again.
    const int row = rowOf(task);
    // The task left the list while the question was open, so nothing is sent.
    if (row < 0) {
        restoreCursor();
        return false;
    }
    // Selects the task again at its new row so the command acts on the row that was confirmed.
    if (row != d_.model->selectedRow())
        d_.model->setSelectedRow(row);
    return true;
}

void TaskCommands::pauseSelectedTask() {
    const std::optional<TaskId> task = selectedTask();
    pauseTasks(task ? TaskIds{*task} : TaskIds{});
}
void TaskCommands::resumeSelectedTask() {
    const std::optional<TaskId> task = selectedTask();
    resumeTasks(task ? TaskIds{*task} : TaskIds{});
}
void TaskCommands::removeTasks(const TaskIds& tasks) {
    perTaskCommand(TaskCommand::Remove, tasks);
}
void TaskCommands::pauseTasks(const TaskIds& tasks) {
    perTaskCommand(TaskCommand::Pause, tasks);
}
void TaskCommands::resumeTasks(const TaskIds& tasks) {
    perTaskCommand(TaskCommand::Resume, tasks);
}
void TaskCommands::pauseAllTasks() {
    allCommand(TaskCommand::PauseAll);
}
void TaskCommands::resumeAllTasks() {
    allCommand(TaskCommand::ResumeAll);
}
void TaskCommands::clearCompletedTasks() {
    allCommand(TaskCommand::ClearComplete);
}

// Stops the refresh, disables the button and shows "<caption>" Sent.
void TaskCommands::announce(TaskCommand command) {
    d_.timerGetFVPage->setEnabled(false);
    const QString button = buttonName(command);
    d_.form->setEnabled(button, false);
    // The button's current caption is preferred; the English default is used only when that
    // caption is empty.
    QString caption = d_.form->text(button);
    if (caption.isEmpty())
        caption = defaultCaption(command);
    // Pause, for example, gives "\"Pause\" " followed by the FormMainMsg9 text.
    d_.form->setText(kLabelSent, QLatin1Char('"') + caption + QLatin1String("\" ") +
                                     (*d_.texts)[Msg::FormMainMsg9]);
    d_.form->setVisible(kLabelSent, true);
}

void TaskCommands::perTaskCommand(TaskCommand command, const TaskIds& tasks) {
    if (tasks.empty()) {
        restoreCursor();
        return;
    }
    const bool remove = command == TaskCommand::Remove;
    // Setting this to zero makes the next successful fetch reset the list.
    if (remove)
        d_.state->resetPending = 0;
    announce(command);
    for (const TaskId& task : tasks) {
        // A queued upload has no router task: it is removed by its entry id, and since no worker
        // will re-arm the refresh, the timer is re-armed here at 1000 ms.
        if (remove && task.isUpload()) {
            if (d_.queue)
                d_.queue->removeQueuedEntry(task.queueEntryId);
            d_.timerGetFVPage->setInterval(1000);
            d_.timerGetFVPage->setEnabled(true);
        } else {
            sendCommand(command, task.id.toStdString(), task.downloadType.toStdString());
        }
    }
    if (remove) {
        // After Remove the three per-task buttons stay disabled; announce has already disabled
        // Remove.
        for (TaskCommand c : {TaskCommand::Remove, TaskCommand::Pause, TaskCommand::Resume})
            d_.form->setEnabled(buttonName(c), false);
    }
}

void TaskCommands::allCommand(TaskCommand command) {
    announce(command);
    // All-task commands name no task, so "0" is passed for both the id and the download type.
    sendCommand(command, "0", "0");
    if (command == TaskCommand::ClearComplete && d_.retryUploads)
        d_.retryUploads();
}

void TaskCommands::sendCommand(TaskCommand command, const std::string& taskId,
                               const std::string& downloadType) {
    // The command text is built here on the UI thread; the worker only runs the request.
    auto worker = std::make_shared<TaskCommandRequest>(
        *d_.gateway, TaskCommandText::build(command, taskId, downloadType));
    // The worker keeps the gateway alive for as long as it runs; whether the router answered
    // reaches the refresh state on the UI thread.
    auto gateway = d_.gateway;
    // The worker writes this flag and the done callback reads it; it stays false until execute
    // returns.
    auto answered = std::make_shared<bool>(false);
    d_.runner->run([worker, gateway, answered] { *answered = worker->execute(); },
                   [this, answered] { onCommandSent(*answered); });
}

void TaskCommands::onCommandSent(bool answered) {
    // A command's outcome also sets the offline flag that the refresh cycle reads.
    d_.state->offline = !answered;
    DebugLog::write("TFormMain::FVPageButtonControlThreadDone");
    // With no isLocalMode callback, the local 2 s interval is used.
    const bool local = d_.isLocalMode ? d_.isLocalMode() : true;
    d_.timerGetFVPage->setInterval(local ? 2000 : 5000);
    d_.timerGetFVPage->setEnabled(true);
}

}  // namespace fv
