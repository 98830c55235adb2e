/*
 * Sends one queued torrent or .nzb file to the router and then tells the router which of the
 * torrent's files to fetch. execute() first removes copies left by earlier runs and, when SendMark
 * records an earlier attempt for the entry, asks the router whether that attempt's task exists
 * before sending again. transferFile() reads and checks the file again and writes its bytes to a
 * temporary copy with a random numeric name. It records that name with SendMark, posts the copy,
 * classifies the answer and, on an accepted upload, sends the Checked value under the copy's name.
 * A timeout is tried once more, and TempCopy removes the copy on every way out.
 */
#include "upload/FileUpload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include "platform/AppPaths.h"
#include "platform/CrashPoint.h"
#include "platform/DebugLog.h"
#include "platform/MultipartBody.h"
#include "router/StandardRequest.h"
#include "upload/BtAnswer.h"
#include "upload/RouterTaskLookup.h"
#include "upload/RouterTaskName.h"
#include "upload/SendMark.h"
#include "upload/UrlEscapePath.h"
#include "upload/WatchRules.h"
#include "upload/WatchedFile.h"

namespace fv {
namespace {

// 64 MiB (64 × 2^20 bytes); a larger file gets kTooLarge before any copy is made.
constexpr qint64 kMaxUploadBytes = 64 << 20;

// Cuts the UTF-8 bytes to maxBytes first, then strips spaces, tabs and line breaks from both ends:
// "  a b\n" gives "a b", and blanks only give an empty string.
std::string trimmedUtf8(const QString& text, size_t maxBytes) {
    std::string bytes = text.toUtf8().toStdString();
    if (bytes.size() > maxBytes)
        bytes.resize(maxBytes);
    const char* blanks = " \t\r\n";
    const size_t first = bytes.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return bytes.substr(first, bytes.find_last_not_of(blanks) - first + 1);
}

// Removes the temporary copy on every way out of an attempt.
class TempCopy {
  public:
    explicit TempCopy(QString path) : path_(std::move(path)) {}
    // An empty path, where no copy was made, removes nothing; copying is deleted so that one owner
    // alone removes the file.
    ~TempCopy() {
        if (!path_.isEmpty() && QFile::exists(path_))
            QFile::remove(path_);
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;

  private:
    QString path_;
};

}  // namespace

FileUpload::FileUpload(const RouterContext& ctx, ConnectionProfile conn, Options options)
    : ctx_(ctx), conn_(std::move(conn)), options_(std::move(options)) {
    // The trailing '/' lets tempFolder + name form a path; an empty folder stays empty, so the
    // copy is then made relative to the working directory.
    if (!options_.tempFolder.isEmpty() && !options_.tempFolder.endsWith('/'))
        options_.tempFolder += '/';
}

bool FileUpload::isNzb(const QString& path) {
    return QFileInfo(path).suffix().toLower() == "nzb";
}

// Names are 0 to 999 plus ".nzb" or 0 to 99999 plus ".torrent", the only forms removeLeftCopies()
// matches.
QString FileUpload::tempCopyName(const QString& sourcePath, unsigned random) {
    if (isNzb(sourcePath))
        return QString::number(random % 1000) + ".nzb";
    return QString::number(random % 100000) + ".torrent";
}

QString FileUpload::makeTempCopy(const QString& path, const QByteArray& bytes) {
    QString name = tempCopyName(path, options_.random());
    // A repeated attempt gets a name of its own, even if the draw repeats.
    for (int i = 0; name == lastTempName_ && i < 8; ++i)
        name = tempCopyName(path, options_.random());
    lastTempName_ = name;
    const QString temp = options_.tempFolder + name;
    // A stale file of that name is removed first, since NewOnly refuses to open a file that
    // exists.
    if (QFile::exists(temp))
        QFile::remove(temp);
    QFile copy(temp);
    // A failed open or short write leaves no partial copy; the empty result makes transferFile()
    // return kNoAnswer.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        copy.write(bytes) != bytes.size()) {
        DebugLog::write("TarnsferBT-copy fail::" + path);
        copy.remove();
        return {};
    }
    return temp;
}

FileUpload::SourceRead FileUpload::readSource(const QString& path) {
    SourceRead read;
    const WatchedRead file = readWatchedFile(QFile::encodeName(path), kMaxUploadBytes);
    switch (file.outcome) {
        case WatchedRead::Outcome::Gone:
        case WatchedRead::Outcome::Unreadable:
        case WatchedRead::Outcome::NotRegular:
            DebugLog::write("TarnsferBT-FileStream fail::" + path + " cannot be read" +
                            (file.what.isEmpty() ? QString() : " (" + file.what + ")"));
            read.result = kUnreadable;
            return read;
        case WatchedRead::Outcome::TooLarge:
            DebugLog::write("TarnsferBT-FileStream fail::file too large");
            read.result = kTooLarge;
            return read;
        case WatchedRead::Outcome::Read:
            break;
    }
    const std::string_view bytes(file.bytes.constData(), size_t(file.bytes.size()));
    // The extension alone chooses which check applies, as it chooses the copy's name and content
    // type.
    const WatchProblem problem = isNzb(path) ? nzbProblem(bytes) : torrentProblem(bytes);
    if (problem != WatchProblem::None) {
        DebugLog::write("TarnsferBT-FileStream fail::" + path +
                        " is refused: " + watchProblemText(problem));
        read.result = kNotUploadable;
        return read;
    }
    read.bytes = file.bytes;
    return read;
}

int FileUpload::execute(const UploadTransfer& info) {
    // Copies that a stopped run left behind are cleared before a new copy is made.
    removeLeftCopies();
    const QString earlier = SendMark(options_.taskFile).earlierAttempt(info);
    if (!earlier.isEmpty()) {
        // A settled result (already sent, refused or waiting) ends the call here; nullopt falls
        // through to a fresh send.
        if (const std::optional<int> settled = settleEarlierAttempt(info, earlier))
            return *settled;
    }
    // current_ lets transferFile() record the attempt with SendMark, on its retry too, and is
    // cleared so it never outlives info.
    current_ = &info;
    const int result = transferFile(info.FullPath, info.Checked, true);
    current_ = nullptr;
    return result;
}

std::optional<int> FileUpload::settleEarlierAttempt(const UploadTransfer& info,
                                                    const QString& earlierCopy) {
    const SourceRead source = readSource(info.FullPath);
    // kNoAnswer here means the bytes are usable; a file that no longer reads or passes its check
    // gets that result instead of a new attempt.
    if (source.result != kNoAnswer)
        return source.result;
    const QString name =
        routerTaskName(std::string_view(source.bytes.constData(), size_t(source.bytes.size())),
                       isNzb(info.FullPath), earlierCopy);
    // With no task name to look for, the earlier attempt cannot be checked and the file is sent
    // again.
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<bool> listed = routerListsTask(ctx_, name);
    if (!listed) {
        // Sending blind could make a second task; the queue tries again with the router.
        DebugLog::write("TarnsferBT - task list not read; " + info.FileName + " waits");
        return kNoAnswer;
    }
    if (*listed) {
        DebugLog::write("TarnsferBT - " + info.FileName + " reached the router before as " + name);
        // The choice may not have followed it: it is said again, under the copy's name.
        if (!isNzb(info.FullPath) &&
            !sendFileChoice(options_.tempFolder + earlierCopy, info.Checked))
            return kChoiceRefused;
        return kAlreadySent;
    }
    // The router does not list the task, so the earlier attempt did not reach it and the file is
    // sent anew.
    return std::nullopt;
}

void FileUpload::removeLeftCopies() const {
    // With no temp folder there is no folder of copies to sweep.
    if (options_.tempFolder.isEmpty())
        return;
    static const QRegularExpression kCopyName(
        QStringLiteral("^(\\d{1,5}\\.torrent|\\d{1,3}\\.nzb)$"));
    const QDir folder(options_.tempFolder);
    // Hidden and system entries are listed as well, so none of the copies escapes the name match.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (kCopyName.match(name).hasMatch() && QFile::remove(folder.filePath(name)))
            DebugLog::write("TarnsferBT - left copy removed: " + name);
    }
}

int FileUpload::transferFile(const QString& path, const QString& checked, bool allowRetry) {
    // Told apart before any copy is made, so the user reads what is wrong with the file
    // instead of a connection failure. The queue file is ours but can be edited, and the
    // file behind an entry can be replaced after it was queued: what goes out is checked
    // again here, from the very bytes that are sent.
    const SourceRead source = readSource(path);
    // kNoAnswer is the usable case; any other result is the reason the file is refused.
    if (source.result != kNoAnswer) {
        DebugLog::write("TarnsferBT()-end");
        return source.result;
    }
    int result = kNoAnswer;
    const QString tempPath = makeTempCopy(path, source.bytes);
    // Made before the empty check; an empty path makes its destructor do nothing.
    TempCopy cleanup(tempPath);
    if (tempPath.isEmpty()) {
        DebugLog::write("TarnsferBT()-end");
        return kNoAnswer;
    }
    // The copy's name is recorded before the post, so if the run stops between sending and
    // answering, the next execute() can look for a task under that name.
    if (current_)
        SendMark(options_.taskFile).set(*current_, QFileInfo(tempPath).fileName());
    crashPoint("send-marked");
    const QByteArray& data = source.bytes;

    MultipartBody body;
    // The router receives the copy's name, not the original's, which is why later look-ups and the
    // choice use the copy's name.
    body.addFile("filename", QFileInfo(tempPath).fileName().toStdString(),
                 isNzb(path) ? "application/NZB" : "application/x-bittorrent", data.toStdString(),
                 "binary");
    HttpRequest req = prepareStandardRequest(ctx_, conn_, request_kind::kUploadFile);
    req.url += "/ferrovane/fv_uploadbt.cgi";
    req.method = HttpRequest::Method::Post;
    req.setHeader("Content-Encoding", "deflate");
    req.body = body.bytes();
    req.contentType = body.contentType();
    const HttpResponse res = ctx_.transport->perform(req);
    std::string reply = res.body;
    if (!res.ok) {
        DebugLog::write("TarnsferBT - E.Message = " + res.failureText());
        // The failure text is appended so that classifyUploadAnswer() judges it along with
        // whatever body came back.
        reply += "\r\n" + res.failureText();
    }
    result = classifyUploadAnswer(reply);
    // A reply that came back but matched no known answer is told apart from no reply at all, which
    // stays kNoAnswer.
    if (result == kNoAnswer && res.ok)
        result = kUnknownAnswer;
    crashPoint("send-answered");

    if (result == kBtAckSuccess) {
        // Only an accepted upload has a task to take the choice, which is sent under the full copy
        // path.
        if (!sendFileChoice(tempPath, checked))
            result = kChoiceRefused;
        crashPoint("send-chosen");
    }
    // allowRetry is false on the second try, so one call sends the file at most twice, 4000 ms
    // apart.
    if (result == kTimeout && allowRetry) {
        DebugLog::write("TarnsferBT - TryOne");
        options_.sleep(4000);
        return transferFile(path, checked, false);  // this attempt's copy goes with cleanup
    }
    DebugLog::write("TarnsferBT()-end");
    return result;
}

bool FileUpload::sendFileChoice(const QString& tempPath, const QString& checked) {
    HttpRequest req = prepareStandardRequest(ctx_, conn_, request_kind::kUploadQuery);
    // The copy path is cut to 1023 bytes and trimmed as choiceFits() measures it; checked goes in
    // as it is, so its whole length counts.
    req.url +=
        "//ferrovane//fv_uploadbt.cgi?filename=" + urlEscapePath(trimmedUtf8(tempPath, 1023)) +
        "&download_type=" + checked.toStdString() + "&D_type=3" + makeCacheBreaker();
    const HttpResponse res = ctx_.transport->perform(req);
    if (!res.ok)
        DebugLog::write("TarnsferBtSelectHttpGet - http connect fault!; E.Message = " +
                        res.failureText());
    DebugLog::write("TMainForm::TarnsferSelectHttpGet()-end\r\n");
    // Only the router's web server refusing the request counts (a bare 500 for a request line
    // over its limit, or 414): a choice lost on the way was always left unsaid, and a reply
    // whose status line a proxy or the router's login rewrote still carried it.
    const bool refused =
        res.replied && (res.statusCode == 414 || (res.statusCode >= 500 && res.statusCode < 600));
    return !refused;
}

// Adds up the request that sendFileChoice() would send at its longest for this Checked value and
// compares it with kMaxRequestLine; with no folder given it measures the default data folder.
bool FileUpload::choiceFits(const QString& checked, const QString& tempFolder) {
    const QString folder = tempFolder.isEmpty() ? AppPaths::dataFolder() : tempFolder;
    // The longest copy name and cache breaker the request can carry.
    const std::string copy = trimmedUtf8(folder + QStringLiteral("/99999.torrent"), 1023);
    const qsizetype line =
        qsizetype(std::string_view("GET //ferrovane//fv_uploadbt.cgi?filename=").size() +
                  urlEscapePath(copy).size() + std::string_view("&download_type=").size()) +
        checked.size() + qsizetype(std::string_view("&D_type=3&t=99999999999 HTTP/1.1").size());
    return line <= kMaxRequestLine;
}

FileUpload::Options FileUpload::defaultOptions() {
    Options o;
    o.tempFolder = AppPaths::dataFolder();
    o.taskFile = AppPaths::taskFilePath();
    // Sleeping and the random draw are functions in Options, so the wait and the copy names can be
    // replaced without changing FileUpload.
    o.sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    o.random = [] { return unsigned(QRandomGenerator::global()->generate()); };
    return o;
}

}  // namespace fv
