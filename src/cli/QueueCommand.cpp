/*
 * Runs the queue command: it can delete one entry, then send the waiting files, and always ends by
 * rereading the queue file and listing what it holds, as text or JSON. Because the read comes
 * last, the listing shows the queue after both the removal and the send. The exit code is the
 * send's when --send was given, unless the file turns out unreadable.
 */
#include "cli/QueueCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/AddCommand.h"
#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/LocalQueue.h"
#include "platform/AppPaths.h"

namespace fv::cli {
namespace {

// Each entry becomes one object with four fields, all inside a single top-level "queue" array.
QByteArray asJson(const std::vector<UploadQueueEntry>& entries) {
    QJsonArray list;
    for (const auto& e : entries) {
        QJsonObject o;
        o["fileName"] = e.FileName;
        o["status"] = e.Status;
        o["checked"] = e.Checked;
        o["fullPath"] = e.FullPath;
        list.append(o);
    }
    return QJsonDocument(QJsonObject{{"queue", list}}).toJson(QJsonDocument::Indented);
}

void asText(const std::vector<UploadQueueEntry>& entries, CliOutput& io) {
    if (entries.empty()) {
        io.line(QStringLiteral("The upload queue is empty."));
        return;
    }
    // The printed position is the index into entriesOnDisk(), the same index --remove takes;
    // position 0 prints as "  0", with the status padded to 12 columns and the choice summary to
    // 8.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        io.line(QStringLiteral("%1  %2  %3  %4  %5")
                    .arg(QString::number(i).rightJustified(3), e.Status.leftJustified(12),
                         AddCommand::choiceSummary(e.Checked).leftJustified(8), e.FileName,
                         e.FullPath));
    }
}

}  // namespace

void QueueCommand::configure(QCommandLineParser& parser) const {
    parser.addOption({QStringLiteral("json"), QStringLiteral("Prints one JSON document.")});
    parser.addOption({QStringLiteral("remove"),
                      QStringLiteral("Deletes the entry at this position of the list (the "
                                     "window's Delete), e.g. a file the router cannot take."),
                      QStringLiteral("position")});
    parser.addOption(
        {QStringLiteral("send"), QStringLiteral("Sends the waiting files to the router first.")});
}

int QueueCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    int exitCode = kExitOk;
    if (parser.isSet(QStringLiteral("remove"))) {
        bool number = false;
        // toInt leaves number false for text such as "abc", so that case and a position with no
        // entry share one message.
        const int position = parser.value(QStringLiteral("remove")).toInt(&number);
        CliSession session;  // the queue alone: no settings needed
        if (!number || !LocalQueue(session.core()).remove(position)) {
            io.error(QStringLiteral("the queue has no entry at position \"%1\"")
                         .arg(parser.value(QStringLiteral("remove"))));
            return kExitBadInput;
        }
    }
    if (parser.isSet(QStringLiteral("send"))) {
        CliSession session;
        QString error;
        if (!session.load(&error)) {
            io.error(error);
            return kExitLocalFiles;
        }
        // A null target means no particular entry ends the send; its exit code becomes the
        // command's unless the reread below fails.
        exitCode = AddCommand::sendQueue(session, nullptr, io);
    }
    bool damaged = false;
    // Read fresh from disk, so entries removed or sent above no longer appear.
    const auto entries = LocalQueue::entriesOnDisk(&damaged);
    if (damaged) {
        io.error(QStringLiteral("the queue file cannot be read: %1").arg(AppPaths::taskFilePath()));
        return kExitLocalFiles;
    }
    if (parser.isSet(QStringLiteral("json")))
        io.out() << asJson(entries);
    else
        asText(entries, io);
    return exitCode;
}

}  // namespace fv::cli
