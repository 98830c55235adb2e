/*
 * Gives the verdict of one TorrentWalker pass over the bytes, dropping the file list it gathered,
 * and turns each verdict into a short phrase for messages.
 */
#include "upload/TorrentStructure.h"

#include "upload/TorrentWalker.h"

namespace fv {

TorrentStructure checkTorrentStructure(std::string_view bytes) {
    return TorrentWalker(bytes).run().structure;
}

const char* describe(TorrentStructure structure) {
    switch (structure) {
        case TorrentStructure::Torrent:
            return "a torrent";
        case TorrentStructure::Truncated:
            return "cut short";
        case TorrentStructure::NotBencode:
            return "not bencoded";
        case TorrentStructure::NotTorrent:
            return "no info dictionary";
        case TorrentStructure::BadInfo:
            return "a damaged file list";
        case TorrentStructure::UnsafePath:
            return "a file path outside its folder";
    }
    // Reached only for a value outside the enum's named cases, such as one made by a cast.
    return "?";
}

}  // namespace fv
