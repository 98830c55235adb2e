// Names of the files in a watched folder are bytes, not text: a name need not be UTF-8 and may
// hold control characters. A file is opened and renamed by its bytes; people see it escaped.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace fv {

// The longest name a Linux file system takes, in bytes.
inline constexpr qsizetype kNameMaxBytes = 255;

// The name as a person may read it (see printableBytes): valid UTF-8 as it is; bytes that are
// no UTF-8, control characters and the marks that turn the direction of text (which could
// dress "evil.exe" up as something else) escaped. Never raw control characters on a terminal.
QString readableName(QByteArrayView raw);

// raw with suffix appended, cut so that it fits in maxBytes: the part before the name's last
// extension is shortened, on a UTF-8 character boundary, and the extension kept.
QByteArray fittedName(QByteArrayView raw, QByteArrayView suffix,
                      qsizetype maxBytes = kNameMaxBytes);

}  // namespace fv
