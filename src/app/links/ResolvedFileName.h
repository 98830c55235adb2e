// How a resolved link's file is named: from the torrent's name, the server's
// Content-Disposition or the URL, made safe for one folder (no separators, no control
// characters, no hidden or parent names) and free in it. Untrusted text throughout.
#pragma once

#include <QByteArray>
#include <QString>

namespace fv {

// The file name a Content-Disposition header value offers (filename*=UTF-8''... preferred
// over filename=...), or empty when it names none.
QString contentDispositionName(const QByteArray& header);

// The last segment of a URL's path, percent-decoded, or empty.
QString urlFileName(const QString& url);

// A name without folder parts, control characters or a leading dot; at most 150 characters;
// "link" when nothing usable remains. The extension is not touched.
QString safeFileName(const QString& name);

// The longest start of text that takes at most maxBytes in UTF-8, cut between characters.
QString cutToUtf8Bytes(const QString& text, qsizetype maxBytes);

// folder + a safe form of base + "." + extension, with " (2)", " (3)", ... added before the
// extension while such a file exists. base's own ".extension" is not doubled, and the name
// is cut to fit 255 bytes of UTF-8 with its number and extension.
QString freeFileName(const QString& folder, const QString& base, const QString& extension);

}  // namespace fv
