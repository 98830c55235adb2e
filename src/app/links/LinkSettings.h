// The user's choices for resolving links, kept beside the pending links.
#pragma once

#include <chrono>

namespace fv {

struct LinkSettings {
    // Ask the DHT for peers as well as the link's trackers and peers.
    bool useDht = true;
    // How long a magnet may take to find its metadata.
    std::chrono::seconds timeout{120};
    // The helper's listening port; 0: a random one.
    int listenPort = 0;
    // The notice that the PC contacts the torrent's peers was shown once.
    bool privacyNoticeShown = false;

    bool operator==(const LinkSettings&) const = default;
};

}  // namespace fv
