// Whether a file's bytes are a torrent at all: one complete bencoded dictionary whose "info"
// key holds a dictionary. The file-list scan finds entries in any bytes that happen to hold
// the key patterns (a torrent cut short by a failed download still lists its files); this
// check is what keeps such a file from being queued and then refused by the router.
//
// Bytes after the top-level dictionary are ignored, as BitTorrent clients do. Nesting is
// walked without recursion, so no input can exhaust the stack.
#pragma once

#include <string_view>

namespace fv {

enum class TorrentStructure {
    Torrent,     // a complete dictionary with an "info" dictionary
    Truncated,   // the data ends inside an item
    NotBencode,  // a byte where no bencoded item can start or go on
    NotTorrent,  // bencode, but not a dictionary holding an "info" dictionary
};

TorrentStructure checkTorrentStructure(std::string_view bytes);

// For the debug log: "complete", "cut short", ...
const char* describe(TorrentStructure structure);

}  // namespace fv
