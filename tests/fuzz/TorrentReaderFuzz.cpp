// Fuzzes the torrent reader. Besides memory safety (sanitizers) it checks the one-pass walk
// against a plain recursive reading of the same bytes (BencodeReference), and what any result
// must hold: entries only for a torrent, numbered 0, 1, 2, ...; a refused path named and no
// raw control character in its message; the structure check agreeing with the listing.
// Run with --write-seeds DIR to create a small starting corpus.
#include <string>

#include "BencodeReference.h"
#include "FuzzSeeds.h"
#include "upload/TorrentReader.h"

namespace {

using fv::TorrentReadResult;
using fv::TorrentStructure;
using fv_fuzz::check;

fv_fuzz::Seeds makeSeeds() {
    const std::string tree = "d5:a.mkvd0:d6:lengthi7e11:pieces root32:" + std::string(32, 'r') +
                             "ee3:dird1:bd0:d6:lengthi2eeee";
    return {
        "d8:announce9:127.0.0.14:infod6:lengthi7e4:name5:a.bin12:piece lengthi16384e6:pieces"
        "20:aaaaaaaaaaaaaaaaaaaaee",
        "d4:infod5:filesld6:lengthi1e4:pathl1:a1:be10:path.utf-8l1:ceed6:lengthi5368709120e"
        "4:pathl3:dir3:sub4:leafeee4:name1:xee",
        "<?xml version=\"1.0\"?><nzb></nzb>",
        "d4:infod5:filesld6:lengthi1e4:pathl1:ae",  // a torrent cut short
        // A comment that looks like a file entry; a name that looks like a v2 tree.
        "d7:comment33:6:lengthi5e4:pathl11:PHANTOM.mkve4:infod5:filesld6:lengthi1e4:pathl15:"
        "x9:file treedddeed6:lengthi2e4:pathl1:beeee4:name1:xee",
        "d4:infod9:file tree" + tree +
            "5:filesld6:lengthi7e4:pathl5:a.mkveed6:lengthi2e4:pathl3:"
            "dir1:beee4:name1:xee",
        "d4:infod9:file tree" + tree + "12:meta versioni2e4:name1:xee",
        "d4:infod5:filesld6:lengthi1e4:pathl2:..3:etc6:passwdeee4:name1:xee",
        "d4:infod5:filesld6:lengthi1e4:pathl4:a\x1b[2Jeee4:name1:xee",
        "d4:infod9:file treed2:..d0:d6:lengthi1eeee4:name2:..ee",
        "d4:infod5:filesld6:lengthi-1e4:pathl1:aeee4:name1:xee",
        "d4:infod5:filesld6:lengthi05e4:pathl1:aeee4:name1:xee",
        "d4:infod4:name1:x5:filesld6:lengthi1e4:pathl1:aeeee",  // unsorted
        "d4:infod6:lengthi1ee4:infod6:lengthi2eee",             // info twice
        "d4:infoll" + std::string(300, 'l'),
        // Found by this target: a repeated key outside the info dictionary was taken for
        // damage, before the unsafe path inside it.
        std::string("d7:comment1:a7:comment1:b4:infod5:filesld6:lengthi1e4:pathl2:\x7f") +
            "xeeee4:name1:xee",
    };
}

}  // namespace

FV_FUZZ_SEED_MODE(makeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fv_fuzz::bytesOf(data, size);
    const TorrentReadResult fast = fv::scanTorrentBytes(bytes);
    const TorrentReadResult plain = fv::test::BencodeReference::read(bytes);
    check(fast.status == plain.status && fast.structure == plain.structure &&
              fast.multiFile == plain.multiFile && fast.entries == plain.entries &&
              fast.unsafePath == plain.unsafePath,
          "the reader's walk gives what the recursive reading gives");
    if (fast.status != 0)
        return 0;
    const bool torrent = fast.structure == TorrentStructure::Torrent;
    check(torrent == !fast.entries.empty(), "entries exactly for a torrent");
    check(fv::checkTorrentStructure(bytes) == fast.structure, "the check agrees with the read");
    check(!torrent || bytes.front() == 'd', "a torrent is a dictionary");
    check((fast.structure == TorrentStructure::UnsafePath) == fast.unsafePath.has_value(),
          "an unsafe path exactly when refused for one");
    for (size_t i = 0; i < fast.entries.size(); ++i)
        check(fast.entries[i].index == int(i) &&
                  fast.entries[i].fullPath.size() <= fv::TorrentFileEntry::kFullPathMax,
              "entries numbered in order, paths within their width");
    if (fast.unsafePath) {
        for (const char c : fv::unsafePathMessage(*fast.unsafePath))
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                  "no raw control character in the message");
    }
    return 0;
}
