// Scanned torrents made from a list of paths and sizes, for the file choice's tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "upload/TorrentReader.h"

namespace fv::test {

// A multi-file torrent whose files are the given paths, numbered in the order given.
inline TorrentReadResult torrentWithPaths(
    const std::vector<std::pair<std::string, uint64_t>>& files) {
    TorrentReadResult r;
    r.status = 0;
    r.multiFile = 1;
    r.structure = TorrentStructure::Torrent;
    for (const auto& [path, length] : files) {
        TorrentFileEntry e;
        e.index = int(r.entries.size());
        e.fullPath = path;
        e.length = length;
        r.entries.push_back(e);
    }
    return r;
}

// Files 0..6 as the torrent lists them; the media files 0 to 4 are preselected.
inline TorrentReadResult seasonPack() {
    return torrentWithPaths({{"S01/E01.mkv", 100},
                             {"S01/E01.srt", 10},
                             {"S01/Extras/making-of.mkv", 1000},
                             {"S02/E01.mkv", 200},
                             {"S02/E01.srt", 20},
                             {"S02/cover.jpg", 5},
                             {"readme.txt", 1}});
}

}  // namespace fv::test
