// A magnet link read into its parts. Untrusted text: parseMagnet never throws and reports
// what is wrong as a LinkFailure.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/links/LinkFailure.h"

namespace fv {

struct MagnetLink {
    QByteArray btih;       // the v1 info-hash, 20 bytes; empty for a v2-only link
    QByteArray btmh;       // the v2 info-hash (SHA-256), 32 bytes; empty for a v1-only link
    QString displayName;   // dn=, decoded; empty when absent
    QStringList trackers;  // the first 200 distinct tr=, in order
    QStringList peers;     // the first 200 distinct usable x.pe= as host:port ([v6]:port)

    // The hash a person would recognise: v1 in hex, else v2 in hex.
    QString hashText() const;
};

struct MagnetParse {
    std::optional<MagnetLink> link;
    LinkFailure failure = LinkFailure::NotALink;  // when link is empty
    QString detail;                               // the offending part, for the message
};

MagnetParse parseMagnet(const QString& text);

// The dn= of a magnet link, decoded, also when the link is otherwise unusable; empty if none.
QString magnetDisplayName(const QString& text);

}  // namespace fv
