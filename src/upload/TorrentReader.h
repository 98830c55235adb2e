// Lists the files inside a .torrent, read as bencode: the top-level "info" dictionary's
// "files" list (a hybrid torrent's too: the router counts its entries, padding files
// included), its "length" for a single file, or for a v2-only torrent its "file tree" walked
// depth-first in key order. Bytes elsewhere never count, whatever they hold: a comment that
// looks like a file entry adds none. A torrent that is not well formed, or that names a path
// outside its folder, lists nothing, and the result says why. One pass without recursion;
// every read stays inside the buffer.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "upload/TorrentStructure.h"
#include "upload/UnsafeTorrentPath.h"

namespace fv {

struct TorrentFileEntry {
    // Field widths of the original record (text plus terminating zero); longer elements are
    // cut at a UTF-8 character boundary so a name never ends in half a character.
    static constexpr size_t kFirstPathMax = 255;
    static constexpr size_t kSecondPathMax = 259;
    static constexpr size_t kFullPathMax = 4096;

    // Raw bytes (UTF-8 in practice) of "path.utf-8" when the file has one, else of "path";
    // empty for a single-file torrent.
    std::string firstPath;
    int index = 0;           // 0, 1, 2, ... in the order of the file list
    std::string secondPath;  // second element of the path list, "none" when it has only one
    uint64_t length = 0;
    // Every element of the path list joined by "/" (the two fields above keep only the first
    // two); at most kFullPathMax bytes. Empty for a single-file torrent.
    std::string fullPath{};

    bool operator==(const TorrentFileEntry&) const = default;
};

// Torrents are small; a larger file is refused rather than held in memory.
inline constexpr int64_t kTorrentMaxBytes = int64_t(256) << 20;

struct TorrentReadResult {
    int status = -1;  // 0 read (also when refused), -1 failure
    // 1 when the info dictionary has a "files" list, or a v2-only torrent's tree holds more
    // than one file or a folder; 0 for a single file, named after the .torrent then.
    int multiFile = 0;
    // Only for a torrent (structure Torrent): never empty then.
    std::vector<TorrentFileEntry> entries;
    TorrentStructure structure = TorrentStructure::Truncated;
    // With structure Torrent: the name the torrent gives itself ("name.utf-8" before "name"),
    // which the router shows for its task.
    std::string name;
    // With structure UnsafePath: the first such path in the file.
    std::optional<UnsafeTorrentPath> unsafePath;
};

// Reads bytes already in memory. Inputs shorter than 8 bytes give status -1 (the size rule of
// the file reader); anything else gives status 0 and the structure's verdict.
TorrentReadResult scanTorrentBytes(std::string_view bytes);

// Reads a file whole and reads it as above. Failures log "file open failed\n", "file fseek
// failed\n" (shorter than 8 bytes) or "mem malloc failed\n" (larger than maxBytes) and give status
// -1.
TorrentReadResult readTorrentFiles(const QString& path, int64_t maxBytes = kTorrentMaxBytes);

// Cuts text to at most maxBytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, size_t maxBytes);

}  // namespace fv
