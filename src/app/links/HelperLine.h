// One line the magnet helper (fv-magnet) writes on its stdout:
//   peers N            peers known so far
//   name TEXT          the torrent's name from the metadata (UTF-8)
//   metadata           the metadata arrived and matched the link's hash
//   saved              the .torrent is in place
//   failed KIND TEXT   KIND: bad-link, no-peers, private-without-tracker, disk-full, write,
//                      session
// Anything else is Ignored, so a newer helper may add lines. Untrusted bytes: never throws.
#pragma once

#include <QByteArrayView>
#include <QString>

#include "app/links/LinkFailure.h"

namespace fv {

struct HelperLine {
    enum class Kind { Ignored, Peers, Name, Metadata, Saved, Failed };
    Kind kind = Kind::Ignored;
    int peers = 0;
    LinkFailure failure = LinkFailure::HelperCrashed;  // Failed only
    QString text;                                      // Name's name, Failed's detail

    bool operator==(const HelperLine&) const = default;
};

HelperLine parseHelperLine(QByteArrayView line);

}  // namespace fv
