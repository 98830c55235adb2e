// What a watched folder takes and how it judges a file, without the folder: which names are
// taken or left alone, when a file has stopped changing, and whether its bytes are a torrent,
// an NZB document or a magnet link worth queuing, a repeat of one already queued, or damaged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace fv {

enum class WatchedKind : uint8_t {
    Torrent,
    Nzb,
    Magnet,
    Partial,  // a browser's download still in progress (.part, .crdownload, .download)
    Hidden,   // a dot file: editors' and browsers' temporary names, our own lock
    Other,    // left alone
};

// Judged by the name only, letters of either case.
WatchedKind watchedKindOf(QStringView fileName);
inline bool isTaken(WatchedKind kind) {
    return kind == WatchedKind::Torrent || kind == WatchedKind::Nzb || kind == WatchedKind::Magnet;
}

// Why a file is set aside instead of queued; the text is made where it is shown.
enum class WatchProblem : uint8_t {
    None,
    Empty,
    TooLarge,
    Unreadable,
    NotAFile,         // a device, pipe, socket or folder, or a link to one or to nothing
    TorrentCutShort,  // bencode that ends inside an item: a download that broke off
    NotBencode,
    NoInfo,  // bencode, but no "info" dictionary
    NotNzb,
    NotMagnet,
    AlreadyQueued,    // the same torrent (info-hash) or link waits in the queue already
    LinkNotResolved,  // a .magnet file's link found no metadata (the reason comes with it)
    UnsafePath,       // a torrent naming a file outside its folder (the path comes with it)
};

// The English text for a problem; fileName fills in where it names the file.
QString watchProblemText(WatchProblem problem);

// Larger watched files are damaged by definition: a torrent or NZB is far smaller.
inline constexpr qint64 kWatchedFileMaxBytes = qint64(64) << 20;

// The SHA-1 of the bencoded "info" dictionary of a complete torrent, as 40 lower-case hex
// digits; empty when the bytes are no complete torrent (see torrentProblem).
QByteArray torrentInfoHash(std::string_view bytes);
WatchProblem torrentProblem(std::string_view bytes);
// With UnsafePath: the path and its fault, control characters escaped; else empty.
QString torrentProblemDetail(std::string_view bytes);
// An NZB document: XML whose root element is "nzb" (any namespace).
WatchProblem nzbProblem(std::string_view bytes);
// The first line of a .magnet file that is a magnet link with a BitTorrent hash, trimmed;
// empty when there is none.
QString magnetLinkOf(std::string_view bytes);
// The identity of a magnet link for the duplicate test: "btih:" + hash in lower case
// (hex or base32 as written), or the whole link when it names no hash.
QByteArray magnetIdentity(const QString& link);

struct WatchVerdict {
    WatchProblem problem = WatchProblem::None;  // None: take it
    QByteArray identity;  // info-hash (torrent), magnet identity, empty for NZB
    QString detail;       // what the problem names, e.g. the unsafe path
    bool take() const { return problem == WatchProblem::None; }
};

// The verdict on a complete file's bytes. known holds the identities of what is queued.
WatchVerdict judgeWatchedFile(WatchedKind kind, std::string_view bytes,
                              const std::set<QByteArray>& known);

// A file's size and modification time as one scan saw them.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Tells when files have stopped changing: a name is settled once the same stamp has been
// seen for quietMs. Names not seen in a scan are forgotten by forgetOthers.
class SettleTracker {
  public:
    explicit SettleTracker(qint64 quietMs) : quietMs_(quietMs) {}
    // True when name kept this stamp since at least quietMs before nowMs.
    bool settled(const QString& name, FileStamp stamp, qint64 nowMs);
    void forget(const QString& name) { seen_.erase(name); }
    void forgetOthers(const std::set<QString>& present);
    qint64 quietMs() const { return quietMs_; }

  private:
    struct Seen {
        FileStamp stamp;
        qint64 sinceMs;
    };
    qint64 quietMs_;
    std::map<QString, Seen> seen_;
};

// A free name in a folder for name with suffix appended ("a.torrent" -> "a.torrent.invalid",
// then "a.torrent.invalid.1", ...); taken says whether a name is in use.
template <class Taken>
QString freeName(const QString& name, const QString& suffix, Taken taken) {
    QString candidate = name + suffix;
    for (int n = 1; taken(candidate); ++n)
        candidate = name + suffix + '.' + QString::number(n);
    return candidate;
}

}  // namespace fv
