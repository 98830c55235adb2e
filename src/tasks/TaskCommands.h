// The six task command buttons of the main window. Each stops the refresh, shows the
// "Sent" label and sends one command per task on a worker of its own; the worker's end
// re-arms the refresh 2 s (local connection) or 5 s (remote) later. The per-task commands act
// on the tasks they are given; the buttons give them the list's selected task, and Remove
// asks first, naming it. Remove of a queued upload deletes the file from the queue and sends
// nothing. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "form/FormState.h"
#include "form/MainControlNames.h"
#include "i18n/MessageTexts.h"
#include "platform/TaskRunner.h"
#include "platform/Timer.h"
#include "router/RouterGateway.h"
#include "tasks/QueueRowSource.h"
#include "tasks/RefreshState.h"
#include "tasks/TaskCommand.h"
#include "tasks/TaskId.h"
#include "tasks/TaskListModel.h"

namespace fv {

class TaskCommands {
  public:
    struct Deps {
        TaskListModel* model = nullptr;
        FormState* form = nullptr;  // the main window's controls
        const MessageTexts* texts = &MessageTexts::english();
        Timer* timerGetFVPage = nullptr;  // the refresh timer
        std::shared_ptr<RefreshState> state;
        std::shared_ptr<RouterGateway> gateway;
        TaskRunner* runner = nullptr;
        QueueRowSource* queue = nullptr;     // may be null until the queue exists
        std::function<void()> retryUploads;  // the queue's Retry action
        std::function<bool()> isLocalMode;   // the connection settings' "Local" choice
        std::function<void()> restoreCursor;
        // Asks the user before Remove; given the task's name, true to go on. None: no question.
        std::function<bool(const QString& taskName)> confirmRemove;
    };

    static constexpr const char* kLabelSent = main_names::kCommandSent;

    explicit TaskCommands(Deps deps);

    // How the window puts its pointer back when a command has nothing to act on.
    void setRestoreCursor(std::function<void()> restore) { d_.restoreCursor = std::move(restore); }
    // How Remove asks the user first (the window's question).
    void setConfirmRemove(std::function<bool(const QString& taskName)> confirm) {
        d_.confirmRemove = std::move(confirm);
    }

    // The buttons: the list's selected task, if any.
    void removeSelectedTask();
    void pauseSelectedTask();
    void resumeSelectedTask();
    // The commands on given tasks; nothing given, nothing done but the pointer put back.
    void removeTasks(const TaskIds& tasks);
    void pauseTasks(const TaskIds& tasks);
    void resumeTasks(const TaskIds& tasks);
    void pauseAllTasks();
    void resumeAllTasks();
    void clearCompletedTasks();

    void sendCommand(TaskCommand command, const std::string& taskId,
                     const std::string& downloadType);
    // The command's end on the UI thread: the offline flag follows whether the router answered.
    void onCommandSent(bool answered);

    // The button control and its English caption for a command.
    static QString buttonName(TaskCommand command);
    static QString defaultCaption(TaskCommand command);

  private:
    std::optional<TaskId> selectedTask() const;
    int rowOf(const TaskId& task) const;
    // Asks before Remove; false when the user declined or the task has gone meanwhile (the
    // list may have refreshed while the question showed).
    bool confirmRemove(const TaskId& task, const QString& name);
    void perTaskCommand(TaskCommand command, const TaskIds& tasks);
    void restoreCursor();
    void allCommand(TaskCommand command);
    void announce(TaskCommand command);

    Deps d_;
};

}  // namespace fv
