/*
 * Checks the torrent reader's single pass over bencode. For each crafted byte layout, it must give
 * the same structure verdict, entries, multi-file flag and unsafe-path report as the reference
 * reader in BencodeReference. Table-driven cases cover layouts and malformed fields, paths that
 * would leave the download folder, truncated input and structure-only checks. Further tests pin
 * how stored paths are cut to their widths, how shown paths are escaped, how reading from disk
 * fails, and what comes out of torrents made by mktorrent. The byte builders bdict, blist, bstr
 * and bint come from the test helpers, and torrentOf wraps an info dictionary in a top-level
 * dictionary.
 */
#include "upload/TorrentReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include <gtest/gtest.h>

#include "Bencode.h"
#include "BencodeReference.h"
#include "TestEnvironment.h"
#include "platform/DebugLog.h"

namespace fv {

// gtest prints entries with this on a failed comparison. It sits in namespace fv beside
// TorrentFileEntry so that argument-dependent lookup finds it.
void PrintTo(const TorrentFileEntry& e, std::ostream* os) {
    *os << "{" << e.index << " " << e.length << " \"" << e.fullPath << "\" \"" << e.firstPath
        << "\" \"" << e.secondPath << "\"}";
}

namespace {

using test::FileSpec;
using E = TorrentFileEntry;

// Each entry's joined path in entry order, the form LayoutCase lists.
std::vector<std::string> pathsOf(const TorrentReadResult& r) {
    std::vector<std::string> paths;
    for (const auto& e : r.entries)
        paths.push_back(e.fullPath);
    return paths;
}

// The reader's one pass against the plain recursive reading, field by field.
void expectSameAsReference(std::string_view bytes, const std::string& what) {
    const TorrentReadResult fast = scanTorrentBytes(bytes);
    const TorrentReadResult plain = test::BencodeReference::read(bytes);
    EXPECT_EQ(fast.status, plain.status) << what;
    EXPECT_EQ(fast.structure, plain.structure) << what;
    EXPECT_EQ(fast.multiFile, plain.multiFile) << what;
    EXPECT_EQ(fast.entries, plain.entries) << what;
    EXPECT_EQ(fast.unsafePath, plain.unsafePath) << what;
}

using test::bdict;
using test::bint;
using test::blist;
using test::bstr;
using S = TorrentStructure;

// The length is taken as ready bencode, not a number, so cases can pass a string, a leading zero
// or a value past int64. Path elements are encoded as strings.
std::string fileDict(const std::string& length, const std::vector<std::string>& path) {
    std::vector<std::string> elements;
    for (const auto& e : path)
        elements.push_back(bstr(e));
    return bdict({{"length", length}, {"path", blist(elements)}});
}

// before is raw bencode placed ahead of the announce key, which lets a case put keys such as
// comment or extra before info. The info value is placed exactly as given.
std::string torrentOf(const std::string& info, const std::string& before = {}) {
    return "d" + before + "8:announce" + bstr("http://127.0.0.1:6969/announce") + "4:info" + info +
           "e";
}

// A v1 multi-file info dictionary named "set" with no pieces; the AbsoluteName case edits its
// "3:set" bytes.
std::string filesInfo(const std::vector<std::string>& files) {
    return bdict({{"files", blist(files)}, {"name", bstr("set")}, {"piece length", bint(16384)}});
}

// One v2 file node: under the empty key, a length and a 32-byte pieces root.
std::string treeFile(int64_t length) {
    return bdict(
        {{"", bdict({{"length", bint(length)}, {"pieces root", bstr(std::string(32, 'r'))}})}});
}

struct LayoutCase {
    const char* name;
    std::string bytes;
    TorrentStructure structure;
    std::vector<std::string> paths;  // fullPath of each entry, in index order
    // 1 for a v1 files list or a v2 tree of several files, 0 for a single file or a refusal.
    int multiFile;
};

// A single-file v1 torrent lists one entry with an empty path, while a v2-only single file lists
// its tree key. A hybrid lists its v1 files, padding included, and path.utf-8 wins over path when
// both are given.
std::vector<LayoutCase> layoutCases() {
    const std::string twoFiles =
        filesInfo({fileDict(bint(1000), {"ep01.mkv"}), fileDict(bint(2), {"ep02.mkv"})});
    // Lists nested 200 and 300 deep inside the info dictionary. The first is read and the second
    // is refused as not bencode, so the depth limit lies between them.
    const std::string deep200 = std::string(200, 'l') + std::string(200, 'e');
    const std::string deep300 = std::string(300, 'l') + std::string(300, 'e');
    // A v2 tree with a.mkv of 7 bytes at the top and dir holding b.srt and c; the v2-only case
    // lists them in key order.
    const std::string v2Tree = bdict(
        {{"a.mkv", treeFile(7)}, {"dir", bdict({{"b.srt", treeFile(2)}, {"c", treeFile(3)}})}});
    // Keys out of order inside info are accepted, but a v2 tree out of order is BadInfo. A key
    // repeated inside info or in a file entry is BadInfo; at the top level it is not. A wrong
    // type, or a missing or negative length, is BadInfo. A leading zero, minus zero or nesting too
    // deep is NotBencode. Bytes after the top dictionary are ignored. A root list, a list as info,
    // or info only inside another value is NotTorrent.
    return {
        {"SingleFile", test::singleFileTorrent(7, "seven.bin"), S::Torrent, {""}, 0},
        {"MultiFile", torrentOf(twoFiles), S::Torrent, {"ep01.mkv", "ep02.mkv"}, 1},
        // A comment holding what looks like a file entry added a phantom file 0.
        {"PhantomFileInComment",
         torrentOf(twoFiles, "7:comment" + bstr("6:lengthi5e4:pathl11:PHANTOM.mkve")),
         S::Torrent,
         {"ep01.mkv", "ep02.mkv"},
         1},
        // A name ending in what looks like a v2 tree hid every file after it.
        {"FileTreeTextInName",
         torrentOf(filesInfo({fileDict(bint(1), {"x9:file treeddd"}), fileDict(bint(2), {"b"}),
                              fileDict(bint(3), {"c"})})),
         S::Torrent,
         {"x9:file treeddd", "b", "c"},
         1},
        {"KeysInOtherFields",
         torrentOf(bdict({{"files", blist({bdict({{"attr", bstr("6:lengthi9e4:pathl1:qe")},
                                                  {"length", bint(4)},
                                                  {"path", blist({bstr("ok")})}})})},
                          {"name", bstr("5:filesld6:lengthi1e4:pathl1:zeee")},
                          {"pieces", bstr("10:path.utf-8l1:ye")}}),
                   "5:extra" + bdict({{"files", blist({fileDict(bint(8), {"decoy"})})}})),
         S::Torrent,
         {"ok"},
         1},
        {"NestedInfoIsNotTheInfo",
         "d1:a" + bdict({{"info", filesInfo({fileDict(bint(1), {"decoy"})})}}) + "4:info" +
             twoFiles + "e",
         S::Torrent,
         {"ep01.mkv", "ep02.mkv"},
         1},
        {"OnlyANestedInfo", "d1:a" + bdict({{"info", twoFiles}}) + "e", S::NotTorrent, {}, 0},
        {"TopLevelKeysUnsorted",
         "d4:info" + twoFiles + "8:announce1:xe",
         S::Torrent,
         {"ep01.mkv", "ep02.mkv"},
         1},
        // Older creators wrote keys out of order; the info-hash is over the bytes anyway.
        {"InfoKeysUnsorted",
         torrentOf("d4:name1:x5:files" + blist({"d4:pathl1:ae6:lengthi1ee"}) + "e"),
         S::Torrent,
         {"a"},
         1},
        {"NameTwiceApart",
         torrentOf("d4:name1:x5:files" + blist({fileDict(bint(1), {"a"})}) + "4:name1:ye"),
         S::BadInfo,
         {},
         0},
        {"PathTwiceApartInAFile",
         torrentOf(filesInfo({"d4:pathl1:ae6:lengthi1e4:pathl1:bee"})),
         S::BadInfo,
         {},
         0},
        {"TreeUnsorted",
         torrentOf(bdict({{"name", bstr("x")}, {"piece length", bint(16384)}}).substr(0, 1) +
                   "9:file treed1:b" + treeFile(1) + "1:a" + treeFile(2) + "e" +
                   bdict({{"name", bstr("x")}, {"piece length", bint(16384)}}).substr(1)),
         S::BadInfo,
         {},
         0},
        {"InfoTwice", "d4:info" + twoFiles + "4:info" + twoFiles + "e", S::BadInfo, {}, 0},
        // Outside the info dictionary a repeated key harms nothing the reader takes.
        {"TopLevelKeyRepeated",
         "d7:comment1:a7:comment1:b4:info" + twoFiles + "e",
         S::Torrent,
         {"ep01.mkv", "ep02.mkv"},
         1},
        {"FilesTwice",
         torrentOf("d5:files" + blist({fileDict(bint(1), {"a"})}) + "5:files" +
                   blist({fileDict(bint(2), {"b"})}) + "e"),
         S::BadInfo,
         {},
         0},
        {"LengthTwiceInAFile",
         torrentOf(filesInfo({"d6:lengthi1e6:lengthi2e4:pathl1:aee"})),
         S::BadInfo,
         {},
         0},
        {"LengthAString", torrentOf(filesInfo({fileDict(bstr("12"), {"a"})})), S::BadInfo, {}, 0},
        {"PathAString", torrentOf(filesInfo({"d6:lengthi1e4:path1:ae"})), S::BadInfo, {}, 0},
        {"PathElementAnInteger",
         torrentOf(filesInfo({"d6:lengthi1e4:pathli5eee"})),
         S::BadInfo,
         {},
         0},
        {"FilesADictionary",
         torrentOf(bdict({{"files", bdict({{"a", bint(1)}})}})),
         S::BadInfo,
         {},
         0},
        {"FileEntryAList", torrentOf(filesInfo({blist({bint(1)})})), S::BadInfo, {}, 0},
        {"NameAnInteger",
         torrentOf(bdict({{"length", bint(1)}, {"name", bint(3)}})),
         S::BadInfo,
         {},
         0},
        {"FileWithoutPath",
         torrentOf(filesInfo({bdict({{"length", bint(1)}})})),
         S::BadInfo,
         {},
         0},
        {"FileWithoutLength",
         torrentOf(filesInfo({bdict({{"path", blist({bstr("a")})}})})),
         S::BadInfo,
         {},
         0},
        {"NegativeLength", torrentOf(filesInfo({fileDict(bint(-5), {"a"})})), S::BadInfo, {}, 0},
        {"NegativeSingleLength", torrentOf(bdict({{"length", bint(-1)}})), S::BadInfo, {}, 0},
        {"LengthBeyondInt64",
         torrentOf(filesInfo({fileDict("i9223372036854775808e", {"a"})})),
         S::BadInfo,
         {},
         0},
        {"LargestLength",
         torrentOf(filesInfo({fileDict("i9223372036854775807e", {"a"})})),
         S::Torrent,
         {"a"},
         1},
        {"LengthAboveFourGiB",
         torrentOf(
             filesInfo({fileDict(bint(5368709120LL), {"big.iso"}), fileDict(bint(0), {"z"})})),
         S::Torrent,
         {"big.iso", "z"},
         1},
        {"IntegerLeadingZero",
         torrentOf(filesInfo({fileDict("i05e", {"a"})})),
         S::NotBencode,
         {},
         0},
        {"MinusZero", torrentOf(filesInfo({fileDict("i-0e", {"a"})})), S::NotBencode, {}, 0},
        {"StringLengthLeadingZero",
         torrentOf(filesInfo({"d6:lengthi1e4:pathl01:aee"})),
         S::NotBencode,
         {},
         0},
        {"DeepButBounded",
         torrentOf(bdict({{"length", bint(1)}, {"x", deep200}})),
         S::Torrent,
         {""},
         0},
        {"TooDeep", torrentOf(bdict({{"length", bint(1)}, {"x", deep300}})), S::NotBencode, {}, 0},
        {"BothFilesAndLength",
         torrentOf(bdict({{"files", blist({fileDict(bint(1), {"a"})})}, {"length", bint(1)}})),
         S::BadInfo,
         {},
         0},
        {"NoFileAtAll", torrentOf(bdict({{"name", bstr("x")}})), S::BadInfo, {}, 0},
        {"EmptyFileList", torrentOf(filesInfo({})), S::BadInfo, {}, 0},
        {"Utf8PathPreferred",
         torrentOf(
             filesInfo({bdict({{"length", bint(1)},
                               {"path", blist({bstr("S1"), bstr("a?.mkv")})},
                               {"path.utf-8", blist({bstr("S1"), bstr("a\xC3\xA9.mkv")})}}),
                        bdict({{"length", bint(2)}, {"path.utf-8", blist({bstr("only-utf8")})}})})),
         S::Torrent,
         {"S1/a\xC3\xA9.mkv", "only-utf8"},
         1},
        // The router counts a hybrid torrent's v1 list, padding files included.
        {"HybridCountsTheV1List",
         torrentOf(bdict({{"file tree", v2Tree},
                          {"files", blist({fileDict(bint(7), {"a.mkv"}),
                                           bdict({{"attr", bstr("p")},
                                                  {"length", bint(9)},
                                                  {"path", blist({bstr(".pad"), bstr("9")})}}),
                                           fileDict(bint(2), {"dir", "b.srt"}),
                                           fileDict(bint(3), {"dir", "c"})})},
                          {"meta version", bint(2)},
                          {"name", bstr("set")}})),
         S::Torrent,
         {"a.mkv", ".pad/9", "dir/b.srt", "dir/c"},
         1},
        {"HybridSingleFile",
         torrentOf(bdict({{"file tree", bdict({{"a.mkv", treeFile(7)}})},
                          {"length", bint(7)},
                          {"name", bstr("a.mkv")}})),
         S::Torrent,
         {""},
         0},
        {"V2OnlyWalksTheTreeInKeyOrder",
         torrentOf(bdict({{"file tree", v2Tree}, {"meta version", bint(2)}, {"name", bstr("x")}})),
         S::Torrent,
         {"a.mkv", "dir/b.srt", "dir/c"},
         1},
        {"V2OnlySingleFile",
         torrentOf(
             bdict({{"file tree", bdict({{"x.iso", treeFile(7)}})}, {"name", bstr("x.iso")}})),
         S::Torrent,
         {"x.iso"},
         0},
        {"V2NodeBothFileAndFolder",
         torrentOf(bdict({{"file tree", bdict({{"a", bdict({{"", bdict({{"length", bint(1)}})},
                                                            {"b", treeFile(2)}})}})}})),
         S::BadInfo,
         {},
         0},
        {"V2FileWithoutLength",
         torrentOf(bdict({{"file tree", bdict({{"a", bdict({{"", bdict({})}})}})}})),
         S::BadInfo,
         {},
         0},
        {"TrailingBytesIgnored",
         test::singleFileTorrent(7, "s") + "\n garbage",
         S::Torrent,
         {""},
         0},
        {"NzbText", "<?xml version=\"1.0\"?><nzb></nzb>", S::NotBencode, {}, 0},
        {"RootAList", "l" + twoFiles + "e", S::NotTorrent, {}, 0},
        {"InfoAList", "d4:infol1:aee", S::NotTorrent, {}, 0},
        {"AllZeroBytes", std::string(64, '\0'), S::NotBencode, {}, 0},
    };
}

class TorrentLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TorrentLayout, ListsWhatTheBencodeSays) {
    const LayoutCase& c = GetParam();
    const TorrentReadResult r = scanTorrentBytes(c.bytes);
    // Status 0 for every case, refusals included: the bytes were read, and the verdict lies in
    // structure.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.structure, c.structure) << describe(r.structure);
    EXPECT_EQ(pathsOf(r), c.paths);
    EXPECT_EQ(r.multiFile, c.multiFile);
    // Entries are numbered from 0 without gaps.
    for (size_t i = 0; i < r.entries.size(); ++i)
        EXPECT_EQ(r.entries[i].index, int(i));
    // The structure-only check gives the same verdict as the full scan.
    EXPECT_EQ(checkTorrentStructure(c.bytes), c.structure);
    expectSameAsReference(c.bytes, c.name);
}

// Each case is named after its name field, which gtest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reader, TorrentLayout, ::testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Paths that would leave the download's folder, or could not be written as named, refuse the
// torrent wherever they are: the bytes cannot be mended without changing the info-hash.
struct UnsafeCase {
    const char* name;
    // The info dictionary alone; the test wraps it with torrentOf.
    std::string info;
    // The kind of fault, where it was found, and the offending path with its elements joined by
    // slashes.
    UnsafeTorrentPath expected;
};

std::vector<UnsafeCase> unsafeCases() {
    using K = UnsafePathKind;
    using P = UnsafePathSource;
    // A fine file comes first, so each refusal is found after one file has already been read.
    auto files = [](const std::vector<std::string>& path) {
        return filesInfo({fileDict(bint(1), {"fine.mkv"}), fileDict(bint(2), path)});
    };
    // A v2-only info dictionary holding the given tree.
    auto tree = [](const std::string& t) { return bdict({{"file tree", t}, {"name", bstr("x")}}); };
    // Dot elements, a slash or backslash inside an element, empty elements or none at all, control
    // bytes and absolute paths are each refused. This holds in path, path.utf-8, a v2 tree key or
    // the name, and a safe path does not excuse an unsafe path.utf-8. A file dictionary at the
    // tree's root gives an empty path. When one file has several faults, the first element's fault
    // is the one reported.
    return {
        {"ParentElement", files({"..", "..", "etc", "x"}), {K::DotElement, P::Path, "../../etc/x"}},
        {"CurrentElement", files({"a", ".", "b"}), {K::DotElement, P::Path, "a/./b"}},
        {"AbsolutePath", files({"/etc", "passwd"}), {K::Absolute, P::Path, "/etc/passwd"}},
        {"SlashInsideElement", files({"a/../../b"}), {K::Separator, P::Path, "a/../../b"}},
        {"EmptyElement", files({"a", ""}), {K::Empty, P::Path, "a/"}},
        {"NoElements", files({}), {K::Empty, P::Path, ""}},
        {"Backslash", files({"..\\..\\x"}), {K::Backslash, P::Path, "..\\..\\x"}},
        {"Escape", files({"a\x1b[2Jb"}), {K::Control, P::Path, "a\x1b[2Jb"}},
        {"Newline", files({"a\nb"}), {K::Control, P::Path, "a\nb"}},
        {"Nul", files({std::string("a\0b", 3)}), {K::Control, P::Path, std::string("a\0b", 3)}},
        {"Delete", files({"a\x7f"}), {K::Control, P::Path, "a\x7f"}},
        {"Utf8PathOnly",
         filesInfo({bdict({{"length", bint(1)},
                           {"path", blist({bstr("safe")})},
                           {"path.utf-8", blist({bstr(".."), bstr("x")})}})}),
         {K::DotElement, P::PathUtf8, "../x"}},
        {"TreeKey",
         tree(bdict({{"..", bdict({{"x", treeFile(1)}})}})),
         {K::DotElement, P::FileTree, ".."}},
        {"TreeKeyDeeper",
         tree(bdict({{"d", bdict({{"a/b", treeFile(1)}})}})),
         {K::Separator, P::FileTree, "d/a/b"}},
        {"TreeFileAtRoot", tree(treeFile(1)), {K::Empty, P::FileTree, ""}},
        {"HybridTreeKey",
         bdict({{"file tree", bdict({{"..", treeFile(1)}})},
                {"files", blist({fileDict(bint(1), {"a"})})}}),
         {K::DotElement, P::FileTree, ".."}},
        {"Name",
         bdict({{"length", bint(1)}, {"name", bstr("..")}}),
         {K::DotElement, P::Name, ".."}},
        {"AbsoluteName",
         files({"a"}).replace(files({"a"}).find("3:set"), 5, "4:/tmp"),
         {K::Absolute, P::Name, "/tmp"}},
        {"FirstInTheFileWins",
         files({"a\x1b", "..", "b\\"}),
         {K::Control, P::Path, "a\x1b/../b\\"}},
    };
}

class UnsafeTorrent : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeTorrent, RefusedWithThePath) {
    const UnsafeCase& c = GetParam();
    const std::string bytes = torrentOf(c.info);
    const TorrentReadResult r = scanTorrentBytes(bytes);
    EXPECT_EQ(r.structure, TorrentStructure::UnsafePath) << describe(r.structure);
    // A refused torrent lists no entry at all, not even the fine file before the bad one.
    EXPECT_TRUE(r.entries.empty());
    ASSERT_TRUE(r.unsafePath.has_value());
    EXPECT_EQ(*r.unsafePath, c.expected) << r.unsafePath->path;
    const std::string message = unsafePathMessage(*r.unsafePath);
    // The message must carry no C0 control byte or DEL, whatever the path held.
    for (const char ch : message)
        EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << message;
    expectSameAsReference(bytes, c.name);
}

INSTANTIATE_TEST_SUITE_P(Reader, UnsafeTorrent, ::testing::ValuesIn(unsafeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnsafeTorrent, MessageEscapesWhatATerminalWouldObey) {
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        {"../x", "../x"},
        {"a\x1b[31mb", "a\\x1b[31mb"},
        {"a\nb\tc", "a\\nb\\tc"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"c1\xC2\x9B"
         "31m",
         "c1\\x9b31m"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    // A backslash doubles, and C0 bytes and DEL become \xNN or a short escape such as \n. The C1
    // character U+009B, written as two UTF-8 bytes, becomes \x9b, while other valid UTF-8 such as
    // é passes through.
    for (const auto& c : cases)
        EXPECT_EQ(escapedPath(c.raw), c.shown) << c.shown;
    const std::string message =
        unsafePathMessage({UnsafePathKind::DotElement, UnsafePathSource::Path, "../\x1b"});
    // The message puts the escaped path in double quotes.
    EXPECT_NE(message.find("\"../\\x1b\""), std::string::npos) << message;
}

// The choice window shows folders of any depth: the whole path comes along with the two
// elements the entry keeps.
TEST(TorrentScan, FullPathJoinsEveryElement) {
    // One element of 5000 bytes, far past what any stored field holds.
    const std::string longElement(5000, 'p');
    std::string wide;  // 150 two-byte characters: 300 bytes, a cut must not split one
    for (int i = 0; i < 150; ++i)
        wide += "\xC3\xA9";
    // A lone element leaves secondPath as "none". With three elements, first and second keep
    // theirs while fullPath joins all. The long element comes out as 259 bytes in secondPath and
    // fills fullPath to exactly kFullPathMax bytes after "d/". The 300-byte first element is cut
    // to its first 254 bytes, 127 whole characters, while fullPath keeps all 300.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<TorrentFileEntry> entries;
    } cases[] = {
        {"OneElement",
         test::multiFileTorrent({{1, {"a.mkv"}, {}}, {2, {"b"}, {}}}),
         {E{"a.mkv", 0, "none", 1, "a.mkv"}, E{"b", 1, "none", 2, "b"}}},
        {"ThreeElementsKeepTwo",
         test::multiFileTorrent({{5, {"dir", "sub", "leaf.srt"}, {}}, {6, {"x", "y"}, {}}}),
         {E{"dir", 0, "sub", 5, "dir/sub/leaf.srt"}, E{"x", 1, "y", 6, "x/y"}}},
        {"CutAtTheirWidths",
         test::multiFileTorrent({{1, {"d", longElement}, {}}}),
         {E{"d", 0, std::string(259, 'p'), 1,
            "d/" + longElement.substr(0, TorrentFileEntry::kFullPathMax - 2)}}},
        {"CutOnCharacterBoundary",
         test::multiFileTorrent({{1, {wide}, {}}}),
         {E{wide.substr(0, 254), 0, "none", 1, wide}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanTorrentBytes(c.bytes).entries, c.entries) << c.name;
        expectSameAsReference(c.bytes, c.name);
    }
}

// A torrent cut short by a failed download lists nothing, however much of its file list
// arrived; every prefix is read inside its bytes (ASan watches) and as the reference reads it.
TEST(TorrentScan, EveryProperPrefixListsNothing) {
    // A v2 tree of a and d/b, used alone and in a hybrid.
    const std::string tree = bdict({{"a", treeFile(1)}, {"d", bdict({{"b", treeFile(2)}})}});
    // A v1 multi-file torrent, a single-file one, a v2-only one and a hybrid.
    const std::string torrents[] = {
        test::multiFileTorrent(
            {{1, {"a", "b"}, {"c"}}, {2, {"d"}, {}}, {3, {"e", "f", "g"}, {"h", "i"}}}),
        test::singleFileTorrent(7, "seven.bin"),
        torrentOf(bdict({{"file tree", tree}, {"name", bstr("x")}})),
        torrentOf(
            bdict({{"file tree", tree},
                   {"files", blist({fileDict(bint(1), {"a"}), fileDict(bint(2), {"d", "b"})})},
                   {"name", bstr("x")}})),
    };
    for (const std::string& t : torrents) {
        // Every length from 0 up to one byte short of the whole.
        for (size_t n = 0; n < t.size(); ++n) {
            // A heap copy of exactly n bytes, so any over-read lands outside the allocation.
            std::unique_ptr<char[]> copy(new char[n ? n : 1]);
            std::memcpy(copy.get(), t.data(), n);
            const std::string_view prefix(copy.get(), n);
            const auto r = scanTorrentBytes(prefix);
            EXPECT_TRUE(r.entries.empty()) << n;
            // No prefix passes for a whole torrent, whatever verdict it gets.
            EXPECT_NE(r.structure, TorrentStructure::Torrent) << n;
            expectSameAsReference(prefix, "prefix " + std::to_string(n));
        }
        // The whole torrent reads as one, so the prefixes fail from the cut alone.
        EXPECT_EQ(scanTorrentBytes(t).structure, TorrentStructure::Torrent);
    }
}

struct StructureCase {
    const char* name;
    std::string bytes;
    TorrentStructure expected;
};

std::vector<StructureCase> structureCases() {
    const std::string single = test::singleFileTorrent(7, "seven.bin");
    const std::string multi =
        test::multiFileTorrent({{1000, {"a.mkv"}, {}}, {2, {"b"}, {}}, {3, {"c"}, {}}});
    // A file cut anywhere, a number cut short, or a string length past the data, however large, is
    // Truncated, as is no input at all. Malformed integers, a non-string key or a stray byte are
    // NotBencode. Info missing, or present only as a value, is NotTorrent. An empty info is
    // BadInfo, and a negative integer outside info does not stop the torrent from being read.
    return {
        {"SingleFile", single, S::Torrent},
        {"MultiFile", multi, S::Torrent},
        {"CutInsidePieces", single.substr(0, single.size() - 5), S::Truncated},
        {"CutAfterFileList", multi.substr(0, multi.find("4:name")), S::Truncated},
        {"CutInsideNumber", "d4:infod6:lengthi12", S::Truncated},
        {"StringLongerThanData", "d4:infod4:name999:abcee", S::Truncated},
        {"HugeStringLength", "d4:infod4:name99999999999999999999999999:abcee", S::Truncated},
        {"Empty", "", S::Truncated},
        {"IntegerWithoutDigits", "d4:infod6:lengthiee", S::NotBencode},
        {"LetterInInteger", "d4:infod6:lengthi1x2eee", S::NotBencode},
        {"KeyNotAString", "d4:infodi1ei2eee", S::NotBencode},
        {"StrayByte", "d4:infodxee", S::NotBencode},
        {"NoInfo", "d8:announce4:httpe", S::NotTorrent},
        {"InfoAsAValue", "d1:a4:infoe", S::NotTorrent},
        // An info dictionary with no file in it cannot be downloaded.
        {"NegativeIntegerAndEmptyInfo", "d1:ai-5e4:infodee", S::BadInfo},
        {"NegativeIntegerOutsideInfo", "d1:ai-5e4:infod6:lengthi1eee", S::Torrent},
    };
}

class TorrentStructureCheck : public ::testing::TestWithParam<StructureCase> {};

TEST_P(TorrentStructureCheck, TellsTorrentsFromTheRest) {
    // The structure-only check and the reference must both agree with the expected verdict.
    EXPECT_EQ(checkTorrentStructure(GetParam().bytes), GetParam().expected);
    expectSameAsReference(GetParam().bytes, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Reader, TorrentStructureCheck, ::testing::ValuesIn(structureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    std::string text;
    size_t max;
    std::string expected;
};

// max counts bytes, not characters. In every case here the cut falls back to the start of the
// sequence that would be split.
TEST(TorrentScan, CutUtf8KeepsWholeCharacters) {
    const CutCase cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xC3\xA9", 2, "a"},                         // two-byte character would be split
        {"a\xE2\x82\xAC", 3, "a"},                     // three-byte euro sign
        {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},  // four-byte sequence fits exactly
        {"\x80\x80\x80", 1, ""},                       // stray continuation bytes leave nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutUtf8(c.text, c.max), c.expected) << c.text;
}

struct FileFailureCase {
    const char* name;
    QByteArray content;  // null: file missing
    // Largest file the read accepts in this case.
    int64_t maxBytes;
    // Text the failure must leave in the log.
    const char* logLine;
};

TEST(TorrentFile, FailuresLogTheirTextAndReturnMinusOne) {
    test::ScratchDir dir;
    // The log text names the step that failed: opening for a missing file, seeking for a short or
    // empty one, and allocation for one a byte over maxBytes.
    const FileFailureCase cases[] = {
        {"missing", QByteArray(), kTorrentMaxBytes, "file open failed\n"},
        {"short", QByteArray("d1:ai1e"), kTorrentMaxBytes, "file fseek failed\n"},
        {"empty", QByteArray(""), kTorrentMaxBytes, "file fseek failed\n"},
        {"toolarge", QByteArray(64, 'x'), 63, "mem malloc failed\n"},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(c.name);
        // QByteArray() is null and skips the write, while QByteArray("") is empty but not null and
        // leaves an empty file.
        if (!c.content.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // Log lines from the read below are collected here and checked with contains.
        LogCapture log;
        const auto r = readTorrentFiles(path, c.maxBytes);
        EXPECT_EQ(r.status, -1) << c.name;
        EXPECT_TRUE(r.entries.empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logLine)) << c.name;
    }
}

// Torrents made by a real tool: names and sizes must come out as written to disk.
class MktorrentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // A missing mktorrent skips these tests instead of failing them.
        tool_ = QStandardPaths::findExecutable("mktorrent");
        if (tool_.isEmpty())
            GTEST_SKIP() << "mktorrent not installed";
    }
    void writeFile(const QString& path, qint64 size) {
        // Creates the parent folders first, so set/sub/deep.txt can be written.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'z'));
    }
    TorrentReadResult make(const QString& source, const QString& out) {
        QProcess p;
        p.start(tool_, {"-a", "http://127.0.0.1:1/announce", "-l", "15", "-o", out, source});
        // The tool must finish within 30 seconds and exit with 0 before its output is read back
        // with the default size limit.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return readTorrentFiles(out);
    }
    QString tool_;
};

TEST_F(MktorrentFiles, SingleFileGivesOneUnnamedEntry) {
    test::ScratchDir dir;
    writeFile(dir.file("movie.mkv"), 70001);
    const auto r = make(dir.file("movie.mkv"), dir.file("single.torrent"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.multiFile, 0);
    ASSERT_EQ(r.entries.size(), 1u);
    // A single-file torrent gives one entry of the file's full size with an empty first path, and
    // multiFile 0.
    EXPECT_EQ(r.entries[0].length, 70001u);
    EXPECT_EQ(r.entries[0].firstPath, "");
}

// What users met: a multi-file torrent cut to its first 300 bytes, whose file list had arrived.
TEST_F(MktorrentFiles, CutToItsFirstBytesIsNoTorrent) {
    test::ScratchDir dir;
    for (const char* name : {"one.mkv", "two.mkv", "three.mkv", "four.mkv"})
        writeFile(dir.file(QStringLiteral("set/") + name), 20000);
    const auto whole = make(dir.file("set"), dir.file("multi.torrent"));
    EXPECT_EQ(whole.structure, TorrentStructure::Torrent);
    QFile full(dir.file("multi.torrent"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    // Only the first 300 bytes of the file mktorrent wrote.
    const QByteArray head = full.read(300);
    const auto cut = scanTorrentBytes(std::string_view(head.constData(), size_t(head.size())));
    EXPECT_TRUE(cut.entries.empty()) << "a torrent cut short lists no file";
    // Truncated, not a torrent with a partial list.
    EXPECT_EQ(cut.structure, TorrentStructure::Truncated);
}

TEST_F(MktorrentFiles, FolderGivesEveryFileWithItsSize) {
    test::ScratchDir dir;
    const std::vector<std::pair<std::string, qint64>> files = {
        {"a.srt", 7}, {"b.nfo", 1024}, {"c.mkv", 200000}};
    for (const auto& [name, size] : files)
        writeFile(dir.file("set/" + QString::fromStdString(name)), size);
    writeFile(dir.file("set/sub/deep.txt"), 33);
    const auto r = make(dir.file("set"), dir.file("multi.torrent"));
    EXPECT_EQ(r.multiFile, 1);
    ASSERT_EQ(r.entries.size(), 4u);
    std::vector<std::tuple<std::string, std::string, uint64_t>> got;
    // Indices are checked in read order; the rest is sorted before comparing, so the order
    // mktorrent writes files in does not matter.
    for (size_t i = 0; i < r.entries.size(); ++i) {
        EXPECT_EQ(r.entries[i].index, int(i));
        got.emplace_back(r.entries[i].firstPath, r.entries[i].secondPath, r.entries[i].length);
    }
    std::sort(got.begin(), got.end());
    // A file straight in set keeps "none" as its second path; sub/deep.txt gives sub and deep.txt.
    const std::vector<std::tuple<std::string, std::string, uint64_t>> expected = {
        {"a.srt", "none", 7},
        {"b.nfo", "none", 1024},
        {"c.mkv", "none", 200000},
        {"sub", "deep.txt", 33}};
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace fv
