/*
 * Prints the router's task list merged with the local upload queue's rows, once or, with --watch,
 * repeatedly until a signal. readOnce fetches one list and turns it into table lines or a single
 * JSON document, sending failures and bad-progress notes to the error stream. In watch mode each
 * round reads, draws one frame, then waits on an event loop that a timer or the signal handler
 * ends. The exit code is that of the last reading.
 */
#include "cli/StatusCommand.h"

#include <unistd.h>
#include <QEventLoop>
#include <QTimer>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/LocalQueue.h"
#include "cli/TaskListFetch.h"
#include "cli/TaskListPrinter.h"
#include "cli/WatchFrame.h"
#include "platform/QuitOnSignals.h"

namespace fv::cli {
namespace {

constexpr int kMinWatchSeconds = 1;
constexpr int kMaxWatchSeconds = 3600;

// One read of the list as the lines to print (or the JSON document); the exit code it
// would end with. Failures and notes go to the error stream.
struct Reading {
    QStringList lines;
    int exitCode = kExitOk;
};

Reading readOnce(CliSession& session, bool json, CliOutput& io) {
    auto& gateway = session.gateway();
    // The local queue's rows are passed in so that pending uploads are listed beside the router's
    // tasks.
    const TaskListResult list = TaskListFetch::run(
        gateway, LocalQueue::rowsOnDisk(), [&] { return gateway.lastReply(); }, io.texts());
    Reading r;
    if (list.failure) {
        if (json)
            r.lines << QString::fromUtf8(TaskListPrinter::jsonFailure(list.failure->message,
                                                                      list.failure->exitCode))
                           .trimmed();
        io.error(list.failure->message);
        r.exitCode = list.failure->exitCode;
        return r;
    }
    if (json)
        r.lines << QString::fromUtf8(TaskListPrinter::json(list.rows)).trimmed();
    else
        r.lines = TaskListPrinter::table(list.rows, io.client());
    // These notes go to the error stream even in JSON mode, leaving the document on standard
    // output unchanged.
    for (const QString& id : list.unreadableProgress)
        io.error(QStringLiteral("task %1 reports a progress that is not a number").arg(id));
    return r;
}

}  // namespace

void StatusCommand::configure(QCommandLineParser& parser) const {
    parser.addOption({QStringLiteral("json"), QStringLiteral("Prints one JSON document.")});
    parser.addOption({QStringLiteral("watch"),
                      QStringLiteral("Reads and prints the list again every refresh interval "
                                     "until interrupted (Ctrl+C).")});
    parser.addOption({QStringLiteral("interval"),
                      QStringLiteral("With --watch: seconds between reads (1-3600) instead of the "
                                     "refresh interval of the settings."),
                      QStringLiteral("SECONDS")});
}

int StatusCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    const bool json = parser.isSet(QStringLiteral("json"));
    const bool watch = parser.isSet(QStringLiteral("watch"));
    int intervalMs = 0;
    if (parser.isSet(QStringLiteral("interval"))) {
        bool ok = false;
        const int seconds = parser.value(QStringLiteral("interval")).toInt(&ok);
        // --interval without --watch is a usage error, as are "5s", 0 and 3601; 90 becomes 90000
        // ms.
        if (!watch || !ok || seconds < kMinWatchSeconds || seconds > kMaxWatchSeconds) {
            io.error(QStringLiteral("--interval takes whole seconds from %1 to %2, with --watch")
                         .arg(kMinWatchSeconds)
                         .arg(kMaxWatchSeconds));
            return kExitUsage;
        }
        intervalMs = seconds * 1000;
    }
    CliSession session;
    QString error;
    if (!session.load(&error)) {
        if (json)
            io.out() << TaskListPrinter::jsonFailure(error, kExitLocalFiles);
        io.error(error);
        return kExitLocalFiles;
    }
    if (!watch) {
        const Reading once = readOnce(session, json, io);
        for (const QString& line : once.lines)
            json ? io.document(line) : io.line(line);
        return once.exitCode;
    }

    // Without --interval the settings' refresh interval is used, raised to at least 1000 ms, so
    // 250 becomes 1000.
    if (intervalMs == 0)
        intervalMs =
            std::max(kMinWatchSeconds * 1000, session.records().connection().RefreshIntervalMs);
    // A terminal is redrawn in place; a pipe or file gets one time-stamped list after another.
    const bool terminal = !json && isatty(STDOUT_FILENO) == 1;
    QEventLoop loop;
    bool interrupted = false;
    // The handler sets the flag before ending the wait, so the loop stops instead of reading
    // again.
    QuitOnSignals quit([&](int) {
        interrupted = true;
        loop.quit();
    });
    int code = kExitOk;
    bool first = true;
    // The signal handler ends the wait; the loop looks at its flag after each one.
    while (!interrupted) {
        const Reading reading = readOnce(session, json, io);
        // Overwritten every round; a failed reading does not stop watching, but sets the code the
        // command ends with.
        code = reading.exitCode;
        io.out() << WatchFrame::draw(reading.lines, terminal, QDateTime::currentDateTime(), first);
        first = false;
        io.flush();
        // The timer is parented to the loop object and ends the wait after the interval, unless a
        // signal ends it first.
        QTimer::singleShot(intervalMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return code;
}

}  // namespace fv::cli
