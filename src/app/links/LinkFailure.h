// Why a magnet or web link could not become a local file. Text is made from it only where it
// is shown (LinkFailureText).
#pragma once

#include <QMetaType>

namespace fv {

enum class LinkFailure {
    NotALink,               // neither magnet: nor http(s)://
    NoHash,                 // a magnet without a BitTorrent hash (xt)
    UnknownHashKind,        // a hash the BitTorrent network does not use (urn:sha1:, ...)
    NoPeers,                // nobody sent the metadata within the time-out
    Cancelled,              // the user stopped it
    PrivateWithoutTracker,  // a private torrent whose link names no tracker
    NotTorrentOrNzb,        // a web link whose body is neither
    TooLarge,               // a web link's body above the cap
    RedirectLoop,           // more redirects than allowed
    Downgrade,              // an https link redirected to plain http
    Http,                   // the web server answered with an error status
    Network,                // no connection, name not found, stalled
    Certificate,            // the server's certificate could not be verified
    DiskFull,               // the resolved file could not be written
    HelperMissing,          // the magnet helper program is not installed
    HelperCrashed,          // the magnet helper ended without an answer
    BadHash,                // a BitTorrent hash of the wrong length or alphabet
    CannotWrite,            // the resolved file could not be written, not for want of space
    TooSlow,                // a web link not finished within the link time-out
    Stalled,                // a web server that stopped sending
    RedirectToPrivate,      // a public web server sent the link on to this network
    BadMetadata,            // a peer offered metadata of an impossible size
};

}  // namespace fv

Q_DECLARE_METATYPE(fv::LinkFailure)
