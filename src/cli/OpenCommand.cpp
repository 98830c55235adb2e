/*
 * Runs the open command: it finds the named task on the router's list, reads the router's general
 * settings into the core's records, then asks the core's task view to open the task's file or,
 * with --folder, its download folder. The view's own notices are silenced, so the outcome callback
 * reports exactly once, and the opener blocks on the desktop handler because nothing runs an event
 * loop. The exit code starts as not-opened and becomes OK only on an Opened outcome.
 */
#include "cli/OpenCommand.h"

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/TaskListFetch.h"
#include "share/TaskView.h"
#include "tasks/GeneralSettingsRead.h"

namespace fv::cli {

void OpenCommand::configure(QCommandLineParser& parser) const {
    parser.addPositionalArgument(QStringLiteral("ID"),
                                 QStringLiteral("The task's identifier, as \"fvctl status\" "
                                                "shows it."));
    parser.addOption({QStringLiteral("folder"),
                      QStringLiteral("Opens the download folder instead of the file (\"Open "
                                     "Directory\" of the task menu).")});
}

int OpenCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    CliSession session;
    QString error;
    if (!session.load(&error)) {
        io.error(error);
        return kExitLocalFiles;
    }
    auto& gateway = session.gateway();
    const TaskLookup found =
        TaskListFetch::findTask(gateway, parser.positionalArguments().value(0), io);
    if (!found.row)
        return found.exitCode;
    // The pointer targets the row inside found, which lives until the function returns, so it
    // stays valid for the viewTask call below.
    const TaskListRow* row = &*found.row;
    ClientCore& core = session.core();
    const GeneralSettingsRead::Result read = GeneralSettingsRead(gateway, core.records()).execute();
    // The general settings are applied to the records before the answer is checked; the task is
    // viewed only when the router answered.
    GeneralSettingsRead::apply(read, core.records(), core.generalSettings());
    if (!read.answered) {
        const RouterFailure failure = RouterFailure::of(gateway.lastReply(), io.texts());
        io.error(failure.message);
        return failure.exitCode;
    }
    TaskView& view = core.taskView();
    view.setOpensFolder(parser.isSet(QStringLiteral("folder")));
    view.setInform([](const QString&, const QString&) {});  // reported below, once
    // No event loop here: the handler's answer is waited for.
    view.setOpener([](const QString& url, const DesktopOpener::Done& done) {
        done(DesktopOpener::openAndWait(url));
    });
    int code = kExitNotOpened;
    // The session's runner runs the look-ups in place, so the outcome is known on return.
    view.viewTask(row->name, row->state(), [&](const TaskView::Outcome& outcome) {
        if (outcome.kind == TaskView::Outcome::Kind::Opened) {
            io.line(outcome.url);
            code = kExitOk;
        } else if (!outcome.text.isEmpty()) {
            io.error(outcome.text);
        }
    });
    return code;
}

}  // namespace fv::cli
