#include "cli/WatchCommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <memory>

#include "app/links/BlockingLinkFetch.h"
#include "cli/AddCommand.h"
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/LocalQueue.h"
#include "platform/AppPaths.h"
#include "platform/DebugLog.h"
#include "platform/QuitOnSignals.h"
#include "settings/WatchSettings.h"
#include "upload/FolderWatcher.h"
#include "upload/WatchPass.h"

namespace fv::cli {
namespace {

WatchSettings readSettings(CliOutput& io) {
    WatchSettings settings;
    const WatchSettingsFile file(WatchSettingsFile::defaultPath());
    if (file.load(&settings) == WatchSettingsFile::LoadResult::Damaged)
        io.error(QStringLiteral("%1 is damaged; nothing is watched until it is set again")
                     .arg(file.path()));
    return settings;
}

bool anyWaiting() {
    const auto entries = LocalQueue::entriesOnDisk();
    return std::any_of(entries.begin(), entries.end(),
                       [](const UploadQueueEntry& e) { return e.isWaiting(); });
}

// No one is there to press Retry: a file the router refuses (or that cannot be sent at all) is
// taken out of the queue and said, its watched copy put back beside where it came from, and
// the files behind it go on.
void setAside(const UploadTransfer& refused, CliOutput& io) {
    QString why;
    const QString kept = WatchPass::keepRefused(AppPaths::dataFolder() + QStringLiteral("watched/"),
                                                refused.FullPath, &why);
    if (!LocalQueue::drop(refused))
        return;
    QString text = QStringLiteral("%1: set aside, the files behind it go on").arg(refused.FileName);
    if (!kept.isEmpty())
        text += QStringLiteral("; kept as %1").arg(kept);
    else if (!why.isEmpty())
        text += QStringLiteral("; its copy could not be kept (%1)").arg(why);
    DebugLog::write("Watch: " + text);
    io.error(text);
}

// Sends what waits with a fresh session each time, so a halt of the last round (the router
// away) does not hold this one.
void sendWaiting(CliOutput& io) {
    // One round per refused file; the bound only guards against a queue that refills as fast.
    constexpr int kMaxRounds = 1000;
    for (int round = 0; round < kMaxRounds && anyWaiting(); ++round) {
        CliSession session;
        QString error;
        if (!session.load(&error)) {
            io.error(error);
            return;
        }
        std::vector<UploadTransfer> refused;
        AddCommand::sendQueue(session, nullptr, io, &refused);
        io.flush();
        if (refused.empty())
            return;
        for (const UploadTransfer& r : refused)
            setAside(r, io);
    }
}

constexpr int kLinkPollMs = 250;

int envMs(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v >= 0 ? v : fallback;
}

}  // namespace

void WatchCommand::configure(QCommandLineParser& parser) const {
    parser.addOption({QStringLiteral("once"),
                      QStringLiteral("Looks at the folders once, sends what was queued and ends "
                                     "(a file still being written is left for the next run).")});
}

int WatchCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    if (!QFileInfo::exists(AppPaths::setupFilePath())) {
        io.error(io.texts()[Msg::FormMainMsg8] + QStringLiteral(" (") + AppPaths::setupFilePath() +
                 ')');
        return kExitLocalFiles;
    }
    const bool once = parser.isSet(QStringLiteral("once"));
    FolderWatcher::Options options;
    options.pass.taskFilePath = AppPaths::taskFilePath();
    options.pass.spoolFolder = AppPaths::dataFolder() + QStringLiteral("watched/");
    // Tests shorten the waits; a person has no reason to.
    options.pass.quietMs = envMs("FV_WATCH_QUIET_MS", 1500);
    options.rescanMs = envMs("FV_WATCH_RESCAN_MS", 30000);
    // A .magnet file's link is resolved while the look waits; Ctrl+C or a stop gives up on it
    // and leaves the file for the next run.
    options.pass.fetchLink = [](const QString& link) {
        return fetchLinkAndWait({}, link, [] { return QuitOnSignals::signalled(); });
    };
    options.pass.linksInBackground = true;
    bool sendDue = true;
    const auto tell = [&](const std::vector<WatchEvent>& events, int queued) {
        for (const WatchEvent& e : events)
            (e.kind == WatchEvent::Kind::Queued ? io.line(watchEventText(e))
                                                : io.error(watchEventText(e)));
        io.flush();
        sendDue = sendDue || queued > 0;
    };

    const QString settingsPath = WatchSettingsFile::defaultPath();
    WatchSettings settings = readSettings(io);
    if (settings.active().empty())
        io.error(
            QStringLiteral("nothing is watched yet; add a folder with \"fvctl settings set "
                           "watch.add=PATH\" (or watch.downloads=1)"));
    if (once) {
        // Two looks the quiet time apart: only files that kept still between them are taken.
        // Links go on being resolved while the other files are looked at; the run ends when
        // the last one is in.
        WatchPass pass(options.pass);
        QuitOnSignals quit([](int) {});
        for (int look = 0;; ++look) {
            if (look > 0)
                QThread::msleep(ulong(look == 1 ? options.pass.quietMs : kLinkPollMs));
            for (const WatchFolder& f : settings.active()) {
                const WatchPass::Result r = pass.run(f);
                tell(r.events, r.queued);
            }
            if (look == 1)
                sendWaiting(io);  // what is in goes now, not after the slowest link
            if (look >= 1 && (!pass.linksPending() || QuitOnSignals::signalled()))
                break;
        }
        sendWaiting(io);
        return kExitOk;
    }
    FolderWatcher watcher(options, tell);
    watcher.setFolders(settings.active());
    for (const WatchFolder& f : settings.active())
        io.line(QStringLiteral("watching %1").arg(f.path));
    io.flush();

    QuitOnSignals quit([](int) { QCoreApplication::quit(); });
    // Settings changed by the window or another fvctl, and sending: what waits goes out
    // after a look queued something, and again now and then while the router was away.
    QTimer tick;
    QElapsedTimer sinceSend;
    sinceSend.start();
    QDateTime settingsStamp = QFileInfo(settingsPath).lastModified();
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        const QDateTime stamp = QFileInfo(settingsPath).lastModified();
        if (stamp != settingsStamp) {
            settingsStamp = stamp;
            const WatchSettings now = readSettings(io);
            if (now.active() != watcher.folders()) {
                for (const WatchFolder& f : now.active())
                    io.line(QStringLiteral("watching %1").arg(f.path));
                watcher.setFolders(now.active());
            }
        }
        if (sendDue || sinceSend.elapsed() >= options.rescanMs) {
            sendDue = false;
            sinceSend.restart();
            sendWaiting(io);
        }
    });
    tick.start(envMs("FV_WATCH_TICK_MS", 1000));
    QCoreApplication::exec();
    return kExitOk;
}

}  // namespace fv::cli
