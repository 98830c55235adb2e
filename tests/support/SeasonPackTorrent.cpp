/*
 * Builds a bencoded multi-file torrent in memory: an announce URL, a files list with one length
 * and path per file, the name Show, a 4 MiB piece length, and filler piece bytes. bstr writes
 * bencode strings as length, colon, bytes.
 */
#include "SeasonPackTorrent.h"

#include <cstdint>
#include <cstdio>

namespace fv::test {
namespace {

// Example: "Show" becomes "4:Show".
std::string bstr(const std::string& s) {
    return std::to_string(s.size()) + ":" + s;
}

std::string fillerPieces(std::size_t count) {
    // 100,000 entries of 20 bytes from a xorshift generator with a fixed seed, so every call
    // yields the same bytes.
    std::string pieces(20 * count, '\0');
    uint32_t x = 2463534242u;
    for (char& c : pieces) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return pieces;
}

}  // namespace

std::string seasonPackTorrent(int files) {
    static const char* kinds[] = {".mkv", ".srt", ".mkv", ".en.srt",
                                  ".nfo", ".jpg", ".mkv", ".mp3"};
    std::string list = "l";
    for (int i = 0; i < files; ++i) {
        // Example: i = 2345 gives Season 2, Disc 9 % 8 + 1 = 2, name "02345 Episode title.srt" and
        // length 1000003 * 392 = 392001176.
        const int season = i / 2000 + 1, disc = (i / 250) % 8 + 1;
        char name[64];
        std::snprintf(name, sizeof name, "%05d Episode title%s", i, kinds[i % 8]);
        list += "d6:lengthi" + std::to_string(1000003LL * (i % 977 + 1)) + "e4:pathl" +
                bstr("Season " + std::to_string(season)) + bstr("Disc " + std::to_string(disc)) +
                bstr(name) + "ee";
    }
    list += "e";
    return "d8:announce30:http://127.0.0.1:6969/announce4:infod5:files" + list + "4:name" +
           bstr("Show") + "12:piece lengthi4194304e6:pieces" + bstr(fillerPieces(100'000)) + "ee";
}

}  // namespace fv::test
