/*
 * Decides, from a file's name and bytes alone, whether a watched file is taken and what is wrong
 * with it when it is not. A small bencode walker (stringEnd and itemEnd, driven by infoValue)
 * finds the raw bytes of the top-level "info" dictionary, which both the torrent check and the
 * info-hash rely on. judgeWatchedFile ties the checks together: size cap first, then the check for
 * the file's kind, then the duplicate test against identities already queued. SettleTracker keeps
 * per-name stamps across looks, so a file is read only after its size and time stayed unchanged
 * for the quiet time.
 */
#include "upload/WatchRules.h"

#include <QCryptographicHash>
#include <QUrlQuery>
#include <pugixml.hpp>

#include "upload/TorrentReader.h"

namespace fv {
namespace {

bool endsWith(QStringView name, QStringView suffix) {
    return name.endsWith(suffix, Qt::CaseInsensitive);
}

constexpr size_t kNone = std::string_view::npos;

// The end of the bencoded string whose length starts at pos, or kNone.
size_t stringEnd(std::string_view b, size_t pos) {
    // Parses the decimal length prefix; e.g. "4:info" at pos 0 gives len 4, ':' at 1, and returns
    // 6, just past the string.
    size_t len = 0;
    size_t i = pos;
    for (; i < b.size() && b[i] >= '0' && b[i] <= '9'; ++i) {
        // Once the length already exceeds the whole buffer no string can fit, so parsing stops
        // here, before further digits could overflow len.
        if (len > b.size())
            return kNone;
        len = len * 10 + size_t(b[i] - '0');
    }
    // Needs at least one digit, a ':' inside the buffer, and len bytes after it; the subtraction
    // cannot wrap because i < b.size() was checked first.
    if (i == pos || i >= b.size() || b[i] != ':' || len > b.size() - i - 1)
        return kNone;
    return i + 1 + len;
}

// The end of the item starting at pos, or kNone. Nesting is counted, not recursed into.
size_t itemEnd(std::string_view b, size_t pos) {
    // depth counts open 'd' and 'l' items; the item ends when depth falls back to zero, e.g.
    // "li1e3:abce" ends just past its last 'e'.
    size_t depth = 0;
    while (pos < b.size()) {
        const char c = b[pos];
        if (c == 'd' || c == 'l') {
            ++depth;
            ++pos;
            continue;
        }
        if (c == 'e') {
            // An 'e' with nothing open is no item start.
            if (depth == 0)
                return kNone;
            --depth;
            ++pos;
        } else if (c == 'i') {
            // An integer runs to the next 'e'; its digits are not checked here.
            const size_t e = b.find('e', pos);
            if (e == kNone)
                return kNone;
            pos = e + 1;
        } else {
            // Any other byte must start a string; a letter or stray byte makes stringEnd fail.
            pos = stringEnd(b, pos);
            if (pos == kNone)
                return kNone;
        }
        if (depth == 0)
            return pos;
    }
    return kNone;
}

// The bytes of the top-level dictionary's "info" value; empty when there is none.
std::string_view infoValue(std::string_view b) {
    if (b.empty() || b[0] != 'd')
        return {};
    size_t pos = 1;
    // Walks key/value pairs of the top-level dictionary until its closing 'e'; each key must be a
    // string.
    while (pos < b.size() && b[pos] != 'e') {
        const size_t keyEnd = stringEnd(b, pos);
        if (keyEnd == kNone)
            return {};
        // The key slice includes its length prefix, which is why it is compared with "4:info" and
        // not "info".
        const std::string_view key = b.substr(pos, keyEnd - pos);
        const size_t valueEnd = itemEnd(b, keyEnd);
        if (valueEnd == kNone)
            return {};
        // Only a dictionary counts as info; an "info" key with another kind of value is skipped
        // and the walk goes on. b[keyEnd] is in range because itemEnd succeeded from there.
        if (key == "4:info" && b[keyEnd] == 'd')
            return b.substr(keyEnd, valueEnd - keyEnd);
        pos = valueEnd;
    }
    return {};
}

}  // namespace

WatchedKind watchedKindOf(QStringView name) {
    // Order matters: a dot name is hidden whatever its extension, and a download suffix wins over
    // a taken extension, so "a.torrent.part" is Partial.
    if (name.startsWith(u'.'))
        return WatchedKind::Hidden;
    for (QStringView partial : {u".part", u".crdownload", u".download", u".partial"})
        if (endsWith(name, partial))
            return WatchedKind::Partial;
    if (endsWith(name, u".torrent"))
        return name.size() > 8 ? WatchedKind::Torrent : WatchedKind::Other;
    if (endsWith(name, u".nzb"))
        return name.size() > 4 ? WatchedKind::Nzb : WatchedKind::Other;
    if (endsWith(name, u".magnet"))
        return name.size() > 7 ? WatchedKind::Magnet : WatchedKind::Other;
    return WatchedKind::Other;
}

QString watchProblemText(WatchProblem problem) {
    switch (problem) {
        case WatchProblem::None:
            return {};
        case WatchProblem::Empty:
            return QStringLiteral("the file is empty");
        case WatchProblem::TooLarge:
            // The size in this text matches kWatchedFileMaxBytes (64 << 20); changing one needs
            // the other.
            return QStringLiteral("the file is larger than 64 MB");
        case WatchProblem::Unreadable:
            return QStringLiteral("the file cannot be read");
        case WatchProblem::NotAFile:
            return QStringLiteral("it is no regular file");
        case WatchProblem::TorrentCutShort:
            return QStringLiteral("the torrent is cut short (its download broke off)");
        case WatchProblem::NotBencode:
            return QStringLiteral("the file is no torrent");
        case WatchProblem::NoInfo:
            return QStringLiteral("the torrent holds no file information");
        case WatchProblem::NotNzb:
            return QStringLiteral("the file is no NZB document");
        case WatchProblem::NotMagnet:
            return QStringLiteral("the file holds no magnet link");
        case WatchProblem::AlreadyQueued:
            return QStringLiteral("the same torrent is queued already");
        case WatchProblem::LinkNotResolved:
            return QStringLiteral("its magnet link could not be resolved");
        case WatchProblem::UnsafePath:
            return QLatin1String(kUnsafePathText);
    }
    return {};
}

WatchProblem torrentProblem(std::string_view bytes) {
    if (bytes.empty())
        return WatchProblem::Empty;
    switch (checkTorrentStructure(bytes)) {
        case TorrentStructure::Torrent:
            // Even a structure the reader accepts must yield a non-empty info dictionary from this
            // file's own walker, since torrentInfoHash hashes exactly that slice.
            return infoValue(bytes).empty() ? WatchProblem::NoInfo : WatchProblem::None;
        case TorrentStructure::Truncated:
            return WatchProblem::TorrentCutShort;
        case TorrentStructure::NotBencode:
            return WatchProblem::NotBencode;
        case TorrentStructure::NotTorrent:
        case TorrentStructure::BadInfo:
            return WatchProblem::NoInfo;
        case TorrentStructure::UnsafePath:
            return WatchProblem::UnsafePath;
    }
    // Reached only for a value outside the enumeration.
    return WatchProblem::NotBencode;
}

QString torrentProblemDetail(std::string_view bytes) {
    const TorrentReadResult read = scanTorrentBytes(bytes);
    return read.unsafePath ? QString::fromStdString(unsafePathDetail(*read.unsafePath)) : QString();
}

QByteArray torrentInfoHash(std::string_view bytes) {
    // The check is repeated so a caller with arbitrary bytes gets an empty hash instead of the
    // hash of a bad slice.
    if (torrentProblem(bytes) != WatchProblem::None)
        return {};
    const std::string_view info = infoValue(bytes);
    // Hashes the info bytes exactly as they stand in the file, so re-encoding cannot change the
    // identity; toHex gives lower-case digits.
    return QCryptographicHash::hash(QByteArrayView(info.data(), qsizetype(info.size())),
                                    QCryptographicHash::Sha1)
        .toHex();
}

WatchProblem nzbProblem(std::string_view bytes) {
    if (bytes.empty())
        return WatchProblem::Empty;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        return WatchProblem::NotNzb;
    const pugi::xml_node root = doc.document_element();
    const std::string_view name = root.name();
    // A root named "nzb" or with any prefix ending ":nzb" is taken; every other root gives NotNzb.
    return name == "nzb" || name.ends_with(":nzb") ? WatchProblem::None : WatchProblem::NotNzb;
}

QString magnetLinkOf(std::string_view bytes) {
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Splitting on '\n' and trimming also strips a trailing '\r', so files with CRLF line ends
    // work.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (trimmed.startsWith(QStringLiteral("magnet:?"), Qt::CaseInsensitive) &&
            trimmed.contains(QStringLiteral("xt=urn:bt"), Qt::CaseInsensitive))
            return trimmed;
    }
    return {};
}

QByteArray magnetIdentity(const QString& link) {
    // With no '?' indexOf gives -1, so the whole link is parsed as the query.
    const QUrlQuery query(link.mid(link.indexOf(u'?') + 1));
    for (const auto& [key, value] : query.queryItems()) {
        if (key != QLatin1String("xt"))
            continue;
        // The first xt value with a BitTorrent hash prefix wins; e.g. "urn:btih:ABCD" gives
        // "btih:abcd", and a btmh hash gives "btmh:" the same way.
        for (QStringView prefix : {u"urn:btih:", u"urn:btmh:"})
            if (value.startsWith(prefix, Qt::CaseInsensitive))
                return (prefix.mid(4).toString() + value.mid(prefix.size()).toLower()).toUtf8();
    }
    // A link naming no such hash is its own identity, so only the identical link counts as a
    // repeat.
    return link.toUtf8();
}

WatchVerdict judgeWatchedFile(WatchedKind kind, std::string_view bytes,
                              const std::set<QByteArray>& known) {
    // The cap is tested before any parsing, so no parser sees more than kWatchedFileMaxBytes.
    if (bytes.size() > size_t(kWatchedFileMaxBytes))
        return {WatchProblem::TooLarge, {}, {}};
    WatchVerdict verdict;
    switch (kind) {
        case WatchedKind::Torrent:
            verdict.problem = torrentProblem(bytes);
            // A torrent gets an identity only when it passes; UnsafePath alone reads the torrent a
            // second time, for the path to show.
            if (verdict.take())
                verdict.identity = torrentInfoHash(bytes);
            else if (verdict.problem == WatchProblem::UnsafePath)
                verdict.detail = torrentProblemDetail(bytes);
            break;
        case WatchedKind::Nzb:
            verdict.problem = nzbProblem(bytes);
            break;
        case WatchedKind::Magnet: {
            const QString link = magnetLinkOf(bytes);
            verdict.problem = bytes.empty()    ? WatchProblem::Empty
                              : link.isEmpty() ? WatchProblem::NotMagnet
                                               : WatchProblem::None;
            if (verdict.take())
                verdict.identity = magnetIdentity(link);
            break;
        }
        // Any kind that is not taken (Partial, Hidden, Other) is refused as no bencode.
        default:
            verdict.problem = WatchProblem::NotBencode;
            break;
    }
    // An NZB has no identity, so it is never judged AlreadyQueued.
    if (verdict.take() && !verdict.identity.isEmpty() && known.contains(verdict.identity))
        verdict.problem = WatchProblem::AlreadyQueued;
    return verdict;
}

bool SettleTracker::settled(const QString& name, FileStamp stamp, qint64 nowMs) {
    auto it = seen_.find(name);
    // A new name or a changed stamp restarts the quiet time from now; with quietMs 1500, a stamp
    // first seen at 0 is unsettled at 1000 and settled at 1500.
    if (it == seen_.end() || !(it->second.stamp == stamp)) {
        seen_[name] = {stamp, nowMs};
        // A quiet time of zero or less settles a file on the first look.
        return quietMs_ <= 0;
    }
    return nowMs - it->second.sinceMs >= quietMs_;
}

void SettleTracker::forgetOthers(const std::set<QString>& present) {
    // Drops every name not in present, so a file that left and came back starts its quiet time
    // again.
    std::erase_if(seen_, [&](const auto& kv) { return !present.contains(kv.first); });
}

}  // namespace fv
