/*
 * Implements the add command: a file or link becomes one queue entry and the queue is sent.
 * execute() loads the session and resolves a link to a local file. chooseEntry() checks the
 * options and builds the entry, and LocalQueue appends it. sendQueue() then sends, reporting each
 * sent entry and choosing the exit code, and reportUnsent() explains an own entry that did not go
 * out. A resolved copy is removed once nothing waits for it: at once when nothing was queued,
 * otherwise through dropSentCopy().
 */
#include "cli/AddCommand.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/links/LinkIntake.h"
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/FileChoice.h"
#include "cli/LinkWait.h"
#include "cli/LocalQueue.h"
#include "cli/UploadAnswer.h"
#include "platform/AppPaths.h"
#include "upload/BtAnswer.h"
#include "upload/FileSelectionModel.h"
#include "upload/FileUpload.h"

namespace fv::cli {

void AddCommand::configure(QCommandLineParser& parser) const {
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A .torrent or .nzb file, a magnet link or an http(s) link to a .torrent "
                       "or .nzb. A link is first turned into a file on this PC (progress on "
                       "stderr); a magnet's file list comes from the torrent's peers."));
    // Takes a value, so "--files 0,2,5" passes its text to FileChoice::parse.
    parser.addOption({QStringLiteral("files"),
                      QStringLiteral("Files of the torrent to download: \"all\" or IDs as "
                                     "\"fvctl torrent\" lists them, e.g. 0,2,5. Default: the "
                                     "media files, or the only file."),
                      QStringLiteral("choice")});
    parser.addOption({QStringLiteral("only"),
                      QStringLiteral("Download only the files whose path inside the torrent "
                                     "matches PATTERN, a shell pattern (*, ?, [...]; letters of "
                                     "either case; * also crosses folders), e.g. "
                                     "\"Season 2/*.mkv\". Repeat for more patterns."),
                      QStringLiteral("PATTERN")});
}

// Checks run in a fixed order and the first failure returns its exit code: the file exists and
// parses, --only and --files are not both set, the chosen patterns or IDs match, something is
// checked, and the choice fits one request. entry is written only on success.
int AddCommand::chooseEntry(const QCommandLineParser& parser, const QString& path,
                            UploadQueueEntry& entry, CliOutput& io) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        io.error(QStringLiteral("no such file: %1").arg(file.filePath()));
        return kExitBadInput;
    }
    FileSelectionModel model = FileSelectionModel::open(file.absoluteFilePath());
    if (model.formatError()) {
        io.error(model.title());
        return kExitBadInput;
    }
    const QStringList patterns = parser.values(QStringLiteral("only"));
    // The two options would overwrite each other's choice on the model, so both together is a
    // usage error.
    if (!patterns.isEmpty() && parser.isSet(QStringLiteral("files"))) {
        io.error(QStringLiteral("--files and --only cannot be given together"));
        return kExitUsage;
    }
    if (!patterns.isEmpty()) {
        // An empty match is refused here, before the model is touched.
        const FileChoice choice = FileChoice::matching(patterns, model);
        if (choice.ids.empty()) {
            io.error(QStringLiteral("no file of the torrent matches %1; see \"fvctl torrent\"")
                         .arg(patterns.join(QStringLiteral(", "))));
            return kExitBadInput;
        }
        choice.applyTo(model);
    }
    if (parser.isSet(QStringLiteral("files"))) {
        const auto choice = FileChoice::parse(parser.value(QStringLiteral("files")));
        if (!choice) {
            io.error(QStringLiteral("--files takes \"all\" or IDs joined by commas, e.g. 0,2,5"));
            return kExitUsage;
        }
        // applyTo returns the IDs the model lacks; only the first is reported.
        const std::vector<int> unknown = choice->applyTo(model);
        if (!unknown.empty()) {
            io.error(QStringLiteral("the file has no entry with ID %1; see \"fvctl torrent\"")
                         .arg(unknown.front()));
            return kExitBadInput;
        }
    }
    // None when no file is checked, such as after a pattern choice that unchecks everything the
    // default chose.
    const auto checked = model.checkedValue();
    if (!checked) {
        io.error(QStringLiteral("no file of the torrent is chosen; choose with --files"));
        return kExitBadInput;
    }
    // The checked text must fit the router's request size; a long list of scattered IDs can fail
    // where "all" fits.
    if (!FileUpload::choiceFits(*checked)) {
        io.error(QStringLiteral("%1: a choice of %2 files is more than the router takes in one "
                                "request (8 KB); choose all (--files all) or fewer (--only)")
                     .arg(model.fileName())
                     .arg(model.chosenCount()));
        return kExitBadInput;
    }
    // The entry starts waiting, with the model's name and path, so the queue sends it like any
    // other.
    entry =
        UploadQueueEntry{model.fileName(), UploadQueueEntry::kWaiting, *checked, model.fullPath()};
    return kExitOk;
}

// A choice of thousands of IDs is said by its size and ends, not printed whole.
QString AddCommand::choiceSummary(const QString& checked) {
    // A value of 60 characters or fewer is printed as it is. 1000 IDs "0,1,...,999" print as "1000
    // files: 0, 1, ... 999".
    constexpr qsizetype kShownWhole = 60;
    if (checked.size() <= kShownWhole)
        return checked;
    const QStringList ids = checked.split(u',');
    return QStringLiteral("%1 files: %2, %3, ... %4")
        .arg(QString::number(ids.size()), ids.value(0), ids.value(1), ids.value(ids.size() - 1));
}

int AddCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    CliSession session;
    QString error;
    // The message text names the setup file's path, so a failed load points to the file concerned.
    if (!session.load(&error, io.texts()[Msg::FormMainMsg8] + QStringLiteral(" (") +
                                  AppPaths::setupFilePath() + ')')) {
        io.error(error);
        return kExitLocalFiles;
    }
    QString path = parser.positionalArguments().value(0);
    // An existing file of that name wins over treating the argument as a link.
    const bool link = LinkIntake::isLink(path) && !QFileInfo::exists(path);
    if (link) {
        const LinkWaitResult resolved = waitForLink(session.core().links(), path, io);
        if (resolved.exitCode != kExitOk)
            return resolved.exitCode;
        path = resolved.file;
    }
    UploadQueueEntry entry;
    if (const int code = chooseEntry(parser, path, entry, io); code != kExitOk) {
        // Nothing was queued: the resolved copy has no use.
        if (link)
            QFile::remove(path);
        return code;
    }
    // The link's copy is removed before the error, since no entry refers to it.
    if (!LocalQueue(session.core()).append(entry)) {
        if (link)
            QFile::remove(path);
        io.error(
            QStringLiteral("the queue file cannot be written: %1").arg(AppPaths::taskFilePath()));
        return kExitLocalFiles;
    }
    io.line(QStringLiteral("%1: queued (%2)").arg(entry.FileName, choiceSummary(entry.Checked)));
    // Sends the whole queue, not only this entry; own lets sendQueue() find and report this
    // entry's result.
    const int sent = sendQueue(session, &entry, io);
    if (link)
        dropSentCopy(session, path);
    return sent;
}

// A link's resolved file is this PC's copy: once no queue entry waits for it, it goes.
void AddCommand::dropSentCopy(CliSession& session, const QString& path) {
    // The queue is read again after sending, so an entry still waiting for the copy keeps it for a
    // later send.
    const auto entries = LocalQueue(session.core()).entries();
    const bool waiting =
        std::any_of(entries.begin(), entries.end(),
                    [&](const UploadQueueEntry& e) { return e.isWaiting() && e.FullPath == path; });
    if (!waiting)
        QFile::remove(path);
}

// Another fvctl may have sent the entry while this one waited for the send lock.
int AddCommand::reportUnsent(const LocalQueue& queue, const UploadQueueEntry& own, int exitCode,
                             CliOutput& io) {
    const auto entries = queue.entries();
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const UploadQueueEntry& e) { return e.sameFile(own); });
    // A done entry and a missing one are reported alike, with the exit code kept as it was.
    if (same == entries.end() || same->isDone()) {
        // The window drops done entries, so a missing one went out as well (or was deleted).
        io.line(QStringLiteral("%1: sent by another process").arg(own.FileName));
        return exitCode;
    }
    io.line(QStringLiteral("%1: not sent yet (still queued for the next send)").arg(own.FileName));
    // An exit code that is still OK becomes kExitOffline, so a caller sees that the file did not
    // go out.
    return exitCode == kExitOk ? kExitOffline : exitCode;
}

int AddCommand::sendQueue(CliSession& session, const UploadQueueEntry* own, CliOutput& io,
                          std::vector<UploadTransfer>* refused) {
    LocalQueue queue(session.core());
    int exitCode = kExitOk;
    bool ownSent = false;
    // One answer per entry this run sent; it can include other waiting entries besides own.
    for (const SentEntry& s : queue.send(own)) {
        const UploadAnswer answer = UploadAnswer::of(
            s.info.BtResult, !QFileInfo::exists(s.info.FullPath), io.texts(), s.info.FileName);
        QString text = QStringLiteral("%1: %2").arg(s.info.FileName, answer.word);
        if (!answer.message.isEmpty())
            text += QStringLiteral(" - ") + answer.message;
        // Refused entries go to the caller's list without the "still queued" remark; without a
        // list they are reported like other unsent ones.
        const bool setAside = refused && refusesTheFile(s.info.BtResult);
        if (setAside)
            refused->push_back(s.info);
        else if (!answer.sent)
            text += QStringLiteral(" (still queued for the next send)");
        io.line(text);
        // The sent info is rebuilt as a queue entry so sameFile() can compare it with own.
        const bool isOwn =
            own && UploadQueueEntry{s.info.FileName, s.info.Status, s.info.Checked, s.info.FullPath}
                       .sameFile(*own);
        ownSent = ownSent || isOwn;
        // The own entry's answer always sets the code; any other entry sets it only when it
        // failed, so the last such failure or the own answer is returned.
        if (isOwn || answer.exitCode != kExitOk)
            exitCode = answer.exitCode;
    }
    // Busy only counts when own did not go out; a sent own entry returns its own code.
    if (!ownSent && queue.otherSenderBusy()) {
        const QString what = own ? own->FileName : QStringLiteral("queue");
        io.line(QStringLiteral("%1: not sent yet: another process is sending the queue; what "
                               "waits stays queued and goes out after it")
                    .arg(what));
        return kExitSenderBusy;
    }
    // Own was neither sent here nor held up by another sender, so the queue file decides how to
    // report it.
    if (own && !ownSent)
        return reportUnsent(queue, *own, exitCode, io);
    return exitCode;
}

}  // namespace fv::cli
