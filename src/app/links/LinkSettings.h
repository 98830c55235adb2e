// The user's choices for resolving links, kept beside the pending links.
#pragma once

#include <chrono>

namespace fv {

struct LinkSettings {
    // Ask the DHT for peers as well as the link's trackers and peers.
    bool useDht = true;
    // How long a magnet may take to find its metadata, and a web link to download.
    std::chrono::seconds timeout{120};
    // The helper's listening port; 0: a random one.
    int listenPort = 0;
    // The notice that the PC contacts the torrent's peers was shown once.
    bool privacyNoticeShown = false;

    bool operator==(const LinkSettings&) const = default;

    // What holds when the stored choices could not be read: the defaults, except that every
    // choice which tells strangers about this PC (the DHT) is off until the user turns it on.
    static LinkSettings privateFallback() {
        LinkSettings s;
        s.useDht = false;
        return s;
    }
};

}  // namespace fv
