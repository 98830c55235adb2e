/*
 * Checks the watch-folder rules table by table. It covers how a file name maps to a WatchedKind,
 * which WatchProblem a torrent, NZB or magnet body gets, and how the torrent info hash and magnet
 * identity are derived. It also covers how judgeWatchedFile combines kind, bytes and a set of
 * known identities into a verdict, when SettleTracker calls a file settled, and how freeName finds
 * an unused name. Each row streams its own label into the failure message, so a failing row names
 * itself. Bencoded inputs are built with the bdict, bint, blist and bstr helpers.
 */
#include "upload/WatchRules.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include "Bencode.h"
#include "QStringPrinter.h"
#include "upload/WatchEvent.h"

namespace fv {
namespace {

using test::bdict;
using test::bint;
using test::blist;
using test::bstr;

// The expected kinds show several rules. Suffixes match without regard to case ("SHOW.TORRENT",
// "x.torrent.PART"). A leading dot makes a name Hidden whatever its suffix. A bare word
// ("torrent") or a longer extension ("a.torrentx") is Other. The watcher's own ".invalid" and
// ".duplicate" renames are Other, so they are never picked up again.
TEST(WatchRules, NamesTakenSkippedOrLeftAlone) {
    const struct {
        const char* name;
        WatchedKind kind;
    } cases[] = {
        {"Show.S01.torrent", WatchedKind::Torrent},
        {"SHOW.TORRENT", WatchedKind::Torrent},
        {"backup.nzb", WatchedKind::Nzb},
        {"ubuntu.magnet", WatchedKind::Magnet},
        // Browsers' names while the download runs.
        {"Show.S01.torrent.part", WatchedKind::Partial},
        {"Show.S01.torrent.crdownload", WatchedKind::Partial},
        {"Unconfirmed 412338.crdownload", WatchedKind::Partial},
        {"backup.nzb.download", WatchedKind::Partial},
        {"x.torrent.PART", WatchedKind::Partial},
        // Hidden: temporary names and the lock earlier versions kept in the folder.
        {".Show.S01.torrent", WatchedKind::Hidden},
        {".ferrovane-watch.lock", WatchedKind::Hidden},
        {".torrent", WatchedKind::Hidden},
        // What the watcher itself leaves behind, and everything else.
        {"Show.S01.torrent.invalid", WatchedKind::Other},
        {"Show.S01.torrent.duplicate", WatchedKind::Other},
        {"notes.txt", WatchedKind::Other},
        {"a.torrentx", WatchedKind::Other},
        {"torrent", WatchedKind::Other},
        {"", WatchedKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(watchedKindOf(QString::fromUtf8(c.name)), c.kind) << c.name;
}

// The name goes into the info dictionary, so two calls with different names give different info
// hashes. The 20-byte "pieces" string is the length of one SHA-1 digest, which is one piece, since
// length 1000 is under the 16384 piece length.
std::string infoDict(const std::string& name) {
    return bdict({{"length", bint(1000)},
                  {"name", bstr(name)},
                  {"piece length", bint(16384)},
                  {"pieces", bstr(std::string(20, 'e'))}});
}

// The expected info hash is the SHA-1 of the bencoded info value exactly as it sits in the
// torrent. toHex yields lowercase hex.
QByteArray sha1Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1)
        .toHex();
}

TEST(WatchRules, TorrentProblemsAndInfoHash) {
    const std::string info = infoDict("a.iso");
    // "announce" comes before "info", so the hash must be taken from a value in the middle of the
    // document rather than from its start.
    const std::string good = bdict({{"announce", bstr("http://127.0.0.1/a")}, {"info", info}});
    // A dictionary before "info" that holds an "info" key of its own must not be taken for it.
    const std::string decoy = bdict({{"extra", bdict({{"info", bdict({})}})}, {"info", info}});
    // A hash is expected exactly when the problem is None. "cut short" drops the last 30 bytes of
    // good, ending inside the info dictionary, and must read as TorrentCutShort, not NotBencode.
    // "a list" is valid bencode whose top level is no dictionary, and gets NoInfo.
    const struct {
        const char* what;
        std::string bytes;
        WatchProblem problem;
        QByteArray hash;  // empty: none
    } cases[] = {
        {"complete", good, WatchProblem::None, sha1Hex(info)},
        {"info first", bdict({{"info", info}}), WatchProblem::None, sha1Hex(info)},
        {"nested info before", decoy, WatchProblem::None, sha1Hex(info)},
        {"cut short", good.substr(0, good.size() - 30), WatchProblem::TorrentCutShort, {}},
        {"empty", "", WatchProblem::Empty, {}},
        {"html", "<html><body>404</body></html>", WatchProblem::NotBencode, {}},
        {"no info", bdict({{"announce", bstr("x")}}), WatchProblem::NoInfo, {}},
        {"info no dict", bdict({{"info", bint(1)}}), WatchProblem::NoInfo, {}},
        {"a list", "li1ee", WatchProblem::NoInfo, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(torrentProblem(c.bytes), c.problem) << c.what;
        EXPECT_EQ(torrentInfoHash(c.bytes), c.hash) << c.what;
    }
}

// A torrent naming a path outside its folder is set aside, and the reason names the path with
// its control characters escaped.
TEST(WatchRules, UnsafePathIsSetAsideWithThePath) {
    // There are three unsafe forms: a ".." component in a multi-file "files" path, ESC and BEL
    // bytes in a single-file name, and an absolute key in a v2 "file tree". Each shown value is
    // quoted, with control bytes written as \xNN.
    const struct {
        const char* what;
        std::string info;
        const char* shown;
    } cases[] = {
        {"parent in path",
         bdict({{"files",
                 blist({bdict({{"length", bint(1)}, {"path", blist({bstr(".."), bstr("x")})}})})},
                {"name", bstr("set")}}),
         "\"../x\""},
        {"escape in name", bdict({{"length", bint(1)}, {"name", bstr("a\x1b]0;t\x07")}}),
         "\"a\\x1b]0;t\\x07\""},
        {"tree key",
         bdict({{"file tree", bdict({{"/abs", bdict({{"", bdict({{"length", bint(1)}})}})}})}}),
         "\"/abs\""},
    };
    for (const auto& c : cases) {
        const std::string bytes = bdict({{"info", c.info}});
        EXPECT_EQ(torrentProblem(bytes), WatchProblem::UnsafePath) << c.what;
        EXPECT_TRUE(torrentInfoHash(bytes).isEmpty()) << c.what;
        // The known set is empty, so no duplicate check can replace UnsafePath in the verdict.
        const WatchVerdict v = judgeWatchedFile(WatchedKind::Torrent, bytes, {});
        EXPECT_EQ(v.problem, WatchProblem::UnsafePath) << c.what;
        EXPECT_TRUE(v.detail.contains(QString::fromUtf8(c.shown))) << v.detail.toStdString();
        // The event carries the problem and the verdict's detail. watchSetAsideReason must put the
        // problem text first and keep the detail.
        WatchEvent event(WatchEvent::Kind::SetAside, "/w", "x.torrent", v.problem);
        event.detail = v.detail;
        const QString reason = watchSetAsideReason(event);
        EXPECT_TRUE(reason.startsWith(watchProblemText(WatchProblem::UnsafePath))) << c.what;
        EXPECT_TRUE(reason.contains(v.detail)) << c.what;
        // The reason must hold no C0 control below 0x20 and no DEL. The ESC and BEL from the
        // "escape in name" row may appear only in escaped form.
        for (const QChar ch : reason)
            EXPECT_FALSE(ch.unicode() < 0x20 || ch.unicode() == 0x7F) << c.what;
    }
}

TEST(WatchRules, NzbAndMagnetContents) {
    const struct {
        const char* what;
        std::string bytes;
        WatchProblem problem;
    } nzbCases[] = {
        {"nzb with namespace",
         "<?xml version=\"1.0\"?>\n<nzb xmlns=\"http://www.newzbin.com/DTD/2003/nzb\"><file "
         "subject=\"a\"/></nzb>",
         WatchProblem::None},
        {"prefixed root", "<n:nzb xmlns:n=\"urn:x\"/>", WatchProblem::None},
        {"html page", "<html><body>login</body></html>", WatchProblem::NotNzb},
        {"broken xml", "<nzb><file>", WatchProblem::NotNzb},
        {"empty", "", WatchProblem::Empty},
    };
    // NZB rows show that a root element named nzb counts with a default namespace or a prefix. An
    // HTML root or unclosed XML gives NotNzb, and empty bytes give Empty.
    for (const auto& c : nzbCases)
        EXPECT_EQ(nzbProblem(c.bytes), c.problem) << c.what;

    // The link is the first line starting with "magnet:", trimmed of spaces and CR. A leading "#"
    // line is skipped. A link without an xt hash (btih or btmh), or no link at all, gives an empty
    // string.
    const struct {
        const char* bytes;
        const char* link;
    } magnetCases[] = {
        {"magnet:?xt=urn:btih:ABCDEF&dn=x\n", "magnet:?xt=urn:btih:ABCDEF&dn=x"},
        {"\n  magnet:?xt=urn:btih:abc  \r\n", "magnet:?xt=urn:btih:abc"},
        {"# from the indexer\nmagnet:?dn=x&xt=urn:btmh:1220ab", "magnet:?dn=x&xt=urn:btmh:1220ab"},
        {"http://127.0.0.1/a.torrent", ""},
        {"magnet:?dn=no-hash", ""},
        {"", ""},
    };
    for (const auto& c : magnetCases)
        EXPECT_EQ(magnetLinkOf(c.bytes), QString::fromUtf8(c.link)) << c.bytes;
    // The identity is "btih:" plus the lowercased hash, whatever the parameter order. This is the
    // form the queued set below uses.
    EXPECT_EQ(magnetIdentity("magnet:?dn=x&xt=urn:btih:ABCDEF"), QByteArray("btih:abcdef"));
    EXPECT_EQ(magnetIdentity("magnet:?xt=urn:btih:abcdef&tr=x"), QByteArray("btih:abcdef"));
}

TEST(WatchRules, VerdictTellsDuplicatesAndSize) {
    const std::string info = infoDict("a.iso");
    const std::string torrent = bdict({{"info", info}});
    // The set mixes a torrent info hash in hex with a magnet identity, so one set serves both
    // kinds.
    const std::set<QByteArray> queued{sha1Hex(info), "btih:abcdef"};
    // "queued magnet" uses an uppercase hash yet matches "btih:abcdef" through lowercasing. An NZB
    // is never AlreadyQueued, even against the full set. One byte past kWatchedFileMaxBytes gives
    // TooLarge before the content is judged.
    const struct {
        const char* what;
        WatchedKind kind;
        std::string bytes;
        std::set<QByteArray> known;
        WatchProblem problem;
    } cases[] = {
        {"new torrent", WatchedKind::Torrent, torrent, {}, WatchProblem::None},
        {"queued torrent", WatchedKind::Torrent, torrent, queued, WatchProblem::AlreadyQueued},
        {"other torrent", WatchedKind::Torrent, bdict({{"info", infoDict("b.iso")}}), queued,
         WatchProblem::None},
        {"queued magnet", WatchedKind::Magnet, "magnet:?xt=urn:btih:ABCDEF", queued,
         WatchProblem::AlreadyQueued},
        {"empty magnet", WatchedKind::Magnet, "", {}, WatchProblem::Empty},
        {"text as magnet", WatchedKind::Magnet, "hello", {}, WatchProblem::NotMagnet},
        {"nzb never a duplicate", WatchedKind::Nzb, "<nzb/>", queued, WatchProblem::None},
        {"too large",
         WatchedKind::Nzb,
         std::string(size_t(kWatchedFileMaxBytes) + 1, ' '),
         {},
         WatchProblem::TooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeWatchedFile(c.kind, c.bytes, c.known).problem, c.problem) << c.what;
}

TEST(WatchRules, FileSettlesOnlyAfterItStoppedChanging) {
    struct Step {
        qint64 atMs;
        qint64 size;
        qint64 modifiedMs;
        bool settled;
    };
    // With a 1000 ms quiet time, any change in size or modification time restarts the clock. In
    // "still growing" the last change is at 1800, so 2700 is only 900 ms quiet and 2800 reaches
    // 1000. In "rewritten with the same size" the time changes at 900, so 1900 settles. Exactly
    // 1000 ms already counts as settled.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"unchanged for the quiet time",
         {{0, 10, 1, false}, {500, 10, 1, false}, {1000, 10, 1, true}}},
        {"still growing",
         {{0, 10, 1, false},
          {900, 20, 2, false},
          {1800, 30, 3, false},
          {2700, 30, 3, false},
          {2800, 30, 3, true}}},
        {"rewritten with the same size",
         {{0, 10, 1, false}, {900, 10, 2, false}, {1500, 10, 2, false}, {1900, 10, 2, true}}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh tracker, so no case's history leaks into the next.
        SettleTracker tracker(1000);
        for (const Step& s : c.steps)
            EXPECT_EQ(tracker.settled("a.torrent", {s.size, s.modifiedMs}, s.atMs), s.settled)
                << c.what << " at " << s.atMs;
    }
    // A name that left the folder and came back starts over.
    SettleTracker tracker(1000);
    tracker.settled("a.torrent", {10, 1}, 0);
    // An empty set of names to keep drops every tracked name. At 5000 ms, with identical size and
    // time, the file is therefore seen for the first time again.
    tracker.forgetOthers({});
    EXPECT_FALSE(tracker.settled("a.torrent", {10, 1}, 5000));
}

// Trace: "a.torrent.invalid" and ".1" are taken, so ".2" is returned. For b, nothing is taken, so
// the plain suffix is returned without a number.
TEST(WatchRules, FreeNameCountsUp) {
    const std::set<QString> taken{"a.torrent.invalid", "a.torrent.invalid.1"};
    EXPECT_EQ(
        freeName("a.torrent", ".invalid", [&](const QString& n) { return taken.contains(n); }),
        "a.torrent.invalid.2");
    EXPECT_EQ(
        freeName("b.torrent", ".invalid", [&](const QString& n) { return taken.contains(n); }),
        "b.torrent.invalid");
}

}  // namespace
}  // namespace fv
