// What a file's bytes are as a torrent, decided by reading them as bencode: one complete
// dictionary whose "info" key holds a dictionary with a readable file list and no file path
// that leaves the download's folder. Anything else is refused, and the value says why.
//
// Bytes after the top-level dictionary are ignored, as BitTorrent clients do. Nesting is
// walked without recursion, so no input can exhaust the stack.
#pragma once

#include <string_view>

namespace fv {

enum class TorrentStructure {
    Torrent,     // a complete dictionary with an "info" dictionary and a file list
    Truncated,   // the data ends inside an item
    NotBencode,  // a byte where no bencoded item can start or go on, or nesting too deep
    NotTorrent,  // bencode, but not a dictionary holding an "info" dictionary
    // The info dictionary cannot be read without guessing: wrong types, a missing or negative
    // length, keys out of order or repeated, no file at all, both "files" and "length".
    BadInfo,
    UnsafePath,  // a file path that leaves the folder (TorrentReadResult::unsafePath says which)
};

TorrentStructure checkTorrentStructure(std::string_view bytes);

// For messages and the debug log: "a torrent", "cut short", ...
const char* describe(TorrentStructure structure);

}  // namespace fv
