// fvctl add FILE|LINK [--files all|0,2,5 | --only PATTERN ...]: the file, or what a magnet or
// web link resolves to, goes into the upload queue with the choice the selection window would
// make (or the given one) and is sent at once; when the router does not take it, it stays
// queued for the next send by fvctl or the window.
#pragma once

#include <vector>

#include <QString>

#include "cli/CliCommand.h"
#include "upload/UploadQueueEntry.h"
#include "upload/UploadTransfer.h"

namespace fv::cli {

class CliSession;
class LocalQueue;

class AddCommand final : public CliCommand {
  public:
    QString name() const override { return QStringLiteral("add"); }
    QString summary() const override {
        return QStringLiteral("Queues a .torrent or .nzb file and sends it to the router.");
    }
    void configure(QCommandLineParser& parser) const override;
    int positionalCount() const override { return 1; }
    int execute(const QCommandLineParser& parser, CliOutput& io) override;

    // Sends waiting entries up to `own` (every waiting one when null) and reports them;
    // shared with "fvctl queue --send".
    // refused: when given, the entries whose file was refused are put there instead of being
    // said to stay queued (a watcher sets them aside).
    static QString choiceSummary(const QString& checked);
    static int sendQueue(CliSession& session, const UploadQueueEntry* own, CliOutput& io,
                         std::vector<UploadTransfer>* refused = nullptr);

  private:
    static void dropSentCopy(CliSession& session, const QString& path);
    static int reportUnsent(const LocalQueue& queue, const UploadQueueEntry& own, int exitCode,
                            CliOutput& io);
    static int chooseEntry(const QCommandLineParser& parser, const QString& path,
                           UploadQueueEntry& entry, CliOutput& io);
};

}  // namespace fv::cli
