#pragma once

#include <string>

namespace fv::test {

// A generated multi-file torrent shaped like a season pack: Show/Season NN/Disc N/NNNNN
// Episode title.<kind>, with subtitles, covers, notes and music among the videos. The piece
// hashes are filler, so it is for reading and choosing files, not for downloading.
std::string seasonPackTorrent(int files);

}  // namespace fv::test
