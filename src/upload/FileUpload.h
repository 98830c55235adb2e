// The transfer worker: uploads one queued file to the router as a multipart POST from a
// temporary copy, turns the reply into BtResult and, for an accepted torrent, sends the file
// choice with a GET. A "Timeout" reply is repeated once after 4 s.
//
// Runs on a worker thread started through the client's runner; touches nothing of the
// window.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "router/RouterContext.h"
#include "router/SettingsRecords.h"
#include "upload/BtAnswer.h"
#include "upload/UploadTransfer.h"

namespace fv {

class FileUpload {
  public:
    struct Options {
        QString tempFolder;                 // where temporary copies go; private to the user
        std::function<void(int ms)> sleep;  // the 4 s wait before the repetition
        std::function<unsigned()> random;   // source of temporary names
        // The queue file whose entries carry the sending mark; empty: no marks.
        QString taskFile;
    };

    FileUpload(const RouterContext& ctx, ConnectionProfile conn, Options options);

    // Runs transferFile(FullPath, Checked, true) and returns BtResult. An entry that was being
    // sent when its sender died is first looked for in the router's task list, and not sent
    // again when it is there (kAlreadySent). Copies left by such a sender are removed first:
    // the caller holds the send lock, so no other transfer is using one.
    int execute(const UploadTransfer& info);

    int transferFile(const QString& path, const QString& checked, bool allowRetry);
    // False when the router refused the request (a request line over its web server's limit).
    bool sendFileChoice(const QString& tempPath, const QString& checked);

    // "<n>.torrent" (n < 100000), or "<n>.nzb" (n < 1000) when the extension is .nzb in any
    // case.
    static QString tempCopyName(const QString& sourcePath, unsigned random);
    static bool isNzb(const QString& path);

    static Options defaultOptions();

    // The router's web server takes request lines of this many bytes at most.
    static constexpr qsizetype kMaxRequestLine = 8192;
    // Whether the request that carries this choice of files fits in one request line, with
    // copies made in tempFolder (the data folder by default).
    static bool choiceFits(const QString& checked, const QString& tempFolder = {});

  private:
    struct SourceRead {
        int result = kNoAnswer;  // kNoAnswer: read and fit to send; else why not
        QByteArray bytes;
    };
    static SourceRead readSource(const QString& path);
    // The transfer's result when the earlier attempt settles it (it reached the router, or
    // the router cannot tell now); empty when the file is to be sent.
    std::optional<int> settleEarlierAttempt(const UploadTransfer& info, const QString& earlierCopy);
    void removeLeftCopies() const;
    // Empty when the copy cannot be written.
    QString makeTempCopy(const QString& path, const QByteArray& bytes);

    RouterContext ctx_;
    ConnectionProfile conn_;
    Options options_;
    QString lastTempName_;
    const UploadTransfer* current_ = nullptr;  // the entry execute() is sending
};

}  // namespace fv
