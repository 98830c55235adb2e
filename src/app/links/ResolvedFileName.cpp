/*
 * Turns untrusted text into a file name for one folder. contentDispositionName and urlFileName
 * pull a candidate name from a Content-Disposition header or a URL, and safeFileName strips it to
 * one plain segment. freeFileName joins the folder, the cut-down stem and the extension, counting
 * up until no file at that path exists. cutToUtf8Bytes serves freeFileName, so the whole name,
 * number and extension included, fits the byte limit.
 */
#include "app/links/ResolvedFileName.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace fv {
namespace {

// Limits the stem in UTF-16 code units; the byte limit below is applied later, together with the
// suffix.
constexpr qsizetype kMaxNameLength = 150;
// Linux file systems count a name in bytes, not characters.
constexpr qsizetype kMaxNameBytes = 255;

// Strips surrounding whitespace and one pair of double quotes, then turns each \" back into a
// quote. A value without both quotes is only trimmed, so "a.torrent keeps its quote.
QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        value = value.mid(1, value.size() - 2);
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    }
    return value;
}

// RFC 5987: charset'language'percent-encoded-value; only UTF-8 and ISO-8859-1 are in use.
QString extendedValue(const QString& value) {
    // Both apostrophes must be present. For UTF-8'en'a%20b the charset is utf-8, the language en
    // is ignored and the result is "a b". Any other charset yields empty, which the caller treats
    // as no extended name.
    const qsizetype first = value.indexOf(u'\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf(u'\'', first + 1);
    if (second < 0)
        return {};
    const QString charset = value.left(first).toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1).toLatin1());
    if (charset == u"utf-8")
        return QString::fromUtf8(bytes);
    if (charset == u"iso-8859-1")
        return QString::fromLatin1(bytes);
    return {};
}

}  // namespace

QString contentDispositionName(const QByteArray& header) {
    QString plain;
    QString extended;
    // Splits the header at each semicolon. A parameter given twice keeps its last value, and
    // filename* wins over filename whatever their order.
    for (const QString& part : QString::fromLatin1(header).split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1);
        if (key == u"filename*")
            extended = extendedValue(value.trimmed());
        else if (key == u"filename")
            plain = unquoted(value);
    }
    return extended.isEmpty() ? plain : extended;
}

QString urlFileName(const QString& url) {
    // Split before decoding: an encoded slash belongs to the name.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segment.toUtf8()));
}

QString safeFileName(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // Slashes, backslashes and control characters each become one underscore, so the name
        // stays a single segment.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            safe += u'_';
        else
            safe += c;
    }
    safe = safe.trimmed();
    // Removing every leading dot means neither a hidden name nor . or .. survives; "..." becomes
    // empty and then "link".
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    if (safe.size() > kMaxNameLength)
        safe.truncate(kMaxNameLength);
    // Truncating at 150 can leave the first half of a surrogate pair at the end; it is dropped so
    // no lone surrogate remains.
    if (!safe.isEmpty() && safe.back().isHighSurrogate())
        safe.chop(1);
    safe = safe.trimmed();
    return safe.isEmpty() ? QStringLiteral("link") : safe;
}

QString cutToUtf8Bytes(const QString& text, qsizetype maxBytes) {
    if (text.toUtf8().size() <= maxBytes)
        return text;
    // Cut between user-perceived characters, so neither a surrogate pair nor an emoji
    // sequence is split.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype keep = 0;
    qsizetype bytes = 0;
    // Adds up the UTF-8 size of each grapheme in turn and stops before the one that passes
    // maxBytes. For "aé" with maxBytes 2, "a" takes 1 byte and "é" brings the total to 3, so only
    // "a" is kept.
    for (qsizetype at = boundaries.toNextBoundary(); at > 0; at = boundaries.toNextBoundary()) {
        bytes += QStringView(text).sliced(keep, at - keep).toUtf8().size();
        if (bytes > maxBytes)
            break;
        keep = at;
    }
    return text.left(keep);
}

QString freeFileName(const QString& folder, const QString& base, const QString& extension) {
    QString stem = base;
    const QString dotted = u'.' + extension;
    // The match ignores case, so base Movie.TORRENT with extension torrent leaves the stem Movie.
    if (stem.endsWith(dotted, Qt::CaseInsensitive))
        stem.chop(dotted.size());
    stem = safeFileName(stem);
    const auto candidate = [&](const QString& suffix) {
        // Room is what the suffix leaves of 255 bytes: ".torrent" is 8 bytes, leaving 247, and "
        // (2).torrent" is 12, leaving 243. folder is prepended as given, so it must already end
        // with a separator.
        const qsizetype room = kMaxNameBytes - suffix.toUtf8().size();
        const QString cut = cutToUtf8Bytes(stem, room).trimmed();
        return folder + (cut.isEmpty() ? QStringLiteral("link") : cut) + suffix;
    };
    QString path = candidate(dotted);
    // The first free path wins: with movie.torrent taken, the result is movie (2).torrent.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = candidate(QStringLiteral(" (%1)").arg(n) + dotted);
    return path;
}

}  // namespace fv
