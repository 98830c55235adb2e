/*
 * Runs the task controls that a Spec row describes: its name, the router command, whether it needs
 * a task ID, and a summary. Each row in specs becomes one fvctl command. execute loads the
 * settings, and for per-task rows turns the typed ID into the router's task id and download type
 * through the fetched task list. It then sends the built command text. The result is a
 * confirmation line, or the router failure's message together with its exit code.
 */
#include "cli/ControlCommand.h"

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/TaskListFetch.h"
#include "i18n/MessageTexts.h"
#include "tasks/TaskCommandRequest.h"
#include "tasks/TaskCommands.h"

namespace fv::cli {

const std::vector<ControlCommand::Spec>& ControlCommand::specs() {
    static const std::vector<Spec> kTable = {
        {"pause", TaskCommand::Pause, true, "Pauses the task with this ID."},
        {"resume", TaskCommand::Resume, true, "Resumes the task with this ID."},
        {"remove", TaskCommand::Remove, true, "Removes the task with this ID from the router."},
        {"pause-all", TaskCommand::PauseAll, false, "Pauses every task."},
        {"resume-all", TaskCommand::ResumeAll, false, "Resumes every task."},
        {"clear", TaskCommand::ClearComplete, false, "Clears the completed tasks."},
    };
    return kTable;
}

void ControlCommand::configure(QCommandLineParser& parser) const {
    // Only per-task commands declare an ID, so the positional count check in the command table
    // expects one ID for them and none for the others.
    if (spec_.perTask)
        parser.addPositionalArgument(QStringLiteral("ID"),
                                     QStringLiteral("The task's identifier, as \"fvctl status\" "
                                                    "shows it."));
}

int ControlCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    CliSession session;
    QString error;
    if (!session.load(&error)) {
        io.error(error);
        return kExitLocalFiles;
    }
    auto& gateway = session.gateway();
    // Commands that act on all tasks send "0" as both the task and the type.
    std::string taskId = "0";
    std::string type = "0";
    if (spec_.perTask) {
        const TaskLookup found =
            TaskListFetch::findTask(gateway, parser.positionalArguments().value(0), io);
        // findTask has already reported a missing task or a failed fetch, and chosen the exit code
        // for it.
        if (!found.row)
            return found.exitCode;
        // The router command needs the task's download type as well as its id, and both come from
        // the listed row.
        const TaskId task = TaskId::of(*found.row);
        taskId = task.id.toStdString();
        type = task.downloadType.toStdString();
    }
    TaskCommandRequest worker(gateway, TaskCommandText::build(spec_.command, taskId, type));
    if (!worker.execute()) {
        // The message and the exit code both come from the gateway's last reply, in the user's
        // language.
        const RouterFailure failure = RouterFailure::of(gateway.lastReply(), io.texts());
        io.error(failure.message);
        return failure.exitCode;
    }
    io.line(QLatin1Char('"') + TaskCommands::defaultCaption(spec_.command) + QLatin1String("\" ") +
            io.texts()[Msg::FormMainMsg9]);
    return kExitOk;
}

}  // namespace fv::cli
