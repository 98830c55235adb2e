/*
 * Parses magnet text into a MagnetLink. The query after "magnet:?" is split on '&', each key is
 * reduced to its base name, and the xt, dn, tr and x.pe values are percent-decoded and checked. A
 * v1 info-hash is accepted as 40 hex or 32 base32 characters, a v2 one as a SHA-256 multihash in
 * hex; trackers and peers are deduplicated and capped. Problems are collected during the scan and
 * reported after it in a fixed order: a damaged hash first, then an unknown hash kind, then no
 * hash at all.
 */
#include "app/links/MagnetLink.h"

#include <QSet>

namespace fv {
namespace {

constexpr qsizetype kV1HashBytes = 20;
constexpr qsizetype kV2HashBytes = 32;
// Multihash prefix of a SHA-256 digest: function code 0x12, length 0x20.
constexpr char kSha256Prefix[] = "1220";
// More trackers or peers than anyone lists are a hostile link's way to keep the helper busy.
constexpr qsizetype kMaxTrackers = 200;
constexpr qsizetype kMaxPeers = 200;

// Appends text once, up to max entries; seen makes the check for repeats constant-time.
void addDistinct(QStringList& list, QSet<QString>& seen, const QString& text, qsizetype max) {
    // A repeat is dropped even after the list is full; the first occurrence keeps its place.
    if (list.size() >= max || seen.contains(text))
        return;
    seen.insert(text);
    list.append(text);
}

// RFC 4648 base32 (upper or lower case), no padding; empty when any character is outside it.
QByteArray fromBase32(QStringView text) {
    QByteArray out;
    // Each character adds 5 bits, and a byte is emitted whenever 8 or more are pending. Example:
    // 32 characters give 160 bits, exactly 20 bytes; fewer than 8 leftover bits are dropped. Bits
    // shifted out past 64 are lost, but only the low pending bits are ever read.
    quint64 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        int value = -1;
        if (u >= 'A' && u <= 'Z')
            value = u - 'A';
        else if (u >= '2' && u <= '7')
            value = u - '2' + 26;
        if (value < 0)
            return {};
        buffer = (buffer << 5) | quint64(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((buffer >> bits) & 0xff));
        }
    }
    return out;
}

QByteArray fromStrictHex(QStringView text) {
    // QByteArray::fromHex silently skips characters that are not hex digits, so they are rejected
    // here first.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

QString decoded(QStringView value, bool plusIsSpace) {
    QByteArray bytes = value.toUtf8();
    // Only dn= values are decoded with '+' as a space; in hashes, trackers and peers a '+' stays
    // literal.
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// A key of the form "xt", "xt.1", "tr.2": the part before the dot.
QStringView baseKey(QStringView key) {
    // Example: "tr.2" gives "tr", and "xt" stays "xt".
    const qsizetype dot = key.indexOf(u'.');
    // x.pe is a key of its own, not "x" numbered "pe".
    if (key.compare(u"x.pe", Qt::CaseInsensitive) == 0)
        return key;
    return dot < 0 ? key : key.left(dot);
}

bool usablePeer(const QString& peer) {
    // The last colon separates the port, so a bracketed IPv6 host such as "[2001:db8::1]:6881"
    // keeps its own colons.
    const qsizetype colon = peer.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = peer.mid(colon + 1).toInt(&ok);
    // Port 0, a port above 65535 and a port that is not a number all make the peer unusable.
    if (!ok || port < 1 || port > 65535)
        return false;
    const QString host = peer.left(colon);
    if (host.startsWith(u'['))
        return host.endsWith(u']') && host.size() > 2;
    // An unbracketed host may hold no colon and no slash, so a bare IPv6 address with a port is
    // refused.
    return !host.contains(u':') && !host.contains(u'/');
}

struct HashResult {
    // known: the topic is a hash kind this parser reads; damaged: known, but its value does not
    // decode to the right length.
    bool known = false;
    bool damaged = false;
};

// One xt= value into the link; unknown kinds are left for the caller to report.
HashResult readTopic(const QString& topic, MagnetLink& link) {
    if (topic.startsWith(u"urn:btih:", Qt::CaseInsensitive)) {
        const QStringView hash = QStringView(topic).mid(9);
        QByteArray bytes;
        // Any other length leaves bytes empty, which counts as damaged below.
        if (hash.size() == 2 * kV1HashBytes)
            bytes = fromStrictHex(hash);
        else if (hash.size() == 32)
            bytes = fromBase32(hash);
        if (bytes.size() != kV1HashBytes)
            return {true, true};
        // A later valid btih replaces an earlier one.
        link.btih = bytes;
        return {true, false};
    }
    if (topic.startsWith(u"urn:btmh:", Qt::CaseInsensitive)) {
        const QStringView hash = QStringView(topic).mid(9);
        // A btmh using another hash function is an unknown kind, not a damaged one.
        if (!hash.startsWith(QLatin1String(kSha256Prefix)))
            return {false, false};
        const QByteArray bytes = fromStrictHex(hash.mid(4));
        // Exactly 4 prefix characters and 64 hex characters are required.
        if (hash.size() != 4 + 2 * kV2HashBytes || bytes.size() != kV2HashBytes)
            return {true, true};
        link.btmh = bytes;
        return {true, false};
    }
    return {false, false};
}

}  // namespace

QString MagnetLink::hashText() const {
    // Example: a link with both hashes shows the 40-character v1 hex; a v2-only link shows 64
    // characters.
    return QString::fromLatin1((btih.isEmpty() ? btmh : btih).toHex());
}

QString magnetDisplayName(const QString& text) {
    // The text is not checked for the magnet scheme; everything after the first '?' is searched.
    const qsizetype query = text.indexOf(u'?');
    if (query < 0)
        return {};
    for (const QStringView pair : QStringView(text).mid(query + 1).split(u'&')) {
        // Unlike parseMagnet, which keeps the last dn= untrimmed, this returns the first one,
        // trimmed, and matches only the exact key "dn".
        if (pair.startsWith(u"dn=", Qt::CaseInsensitive))
            return decoded(pair.mid(3), true).trimmed();
    }
    return {};
}

MagnetParse parseMagnet(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u"magnet:?", Qt::CaseInsensitive))
        return {std::nullopt, LinkFailure::NotALink, trimmed.left(80)};
    MagnetLink link;
    QString unknownTopic;
    QString damagedTopic;
    QSet<QString> seenTrackers;
    QSet<QString> seenPeers;
    const QStringView query = QStringView(trimmed).mid(8);
    for (const QStringView pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        // Pairs with no '=' or with an empty key are skipped.
        if (eq <= 0)
            continue;
        const QStringView key = baseKey(pair.left(eq));
        const QStringView raw = pair.mid(eq + 1);
        if (key.compare(u"xt", Qt::CaseInsensitive) == 0) {
            const QString topic = decoded(raw, false);
            const HashResult r = readTopic(topic, link);
            // Only the first unknown topic and the first damaged topic are kept for the message.
            if (!r.known && unknownTopic.isEmpty())
                unknownTopic = topic;
            if (r.damaged && damagedTopic.isEmpty())
                damagedTopic = topic;
        } else if (key.compare(u"dn", Qt::CaseInsensitive) == 0) {
            link.displayName = decoded(raw, true);
        } else if (key.compare(u"tr", Qt::CaseInsensitive) == 0) {
            const QString tracker = decoded(raw, false);
            if (!tracker.isEmpty())
                addDistinct(link.trackers, seenTrackers, tracker, kMaxTrackers);
        } else if (key.compare(u"x.pe", Qt::CaseInsensitive) == 0) {
            const QString peer = decoded(raw, false);
            if (usablePeer(peer))
                addDistinct(link.peers, seenPeers, peer, kMaxPeers);
        }
    }
    // A damaged hash fails the link even when another xt= in it decoded correctly.
    if (!damagedTopic.isEmpty())
        return {std::nullopt, LinkFailure::BadHash, damagedTopic.left(120)};
    if (link.btih.isEmpty() && link.btmh.isEmpty()) {
        if (!unknownTopic.isEmpty())
            return {std::nullopt, LinkFailure::UnknownHashKind, unknownTopic.left(120)};
        return {std::nullopt, LinkFailure::NoHash, QString()};
    }
    // On success, failure keeps its default; it only matters when link is empty.
    return {std::move(link), LinkFailure::NotALink, QString()};
}

}  // namespace fv
