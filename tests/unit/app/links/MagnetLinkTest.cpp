/*
 * Tests parseMagnet, which turns magnet text into a MagnetParse holding either a link or a
 * LinkFailure with detail text. Good links are checked field by field: v1 hash, v2 digest, decoded
 * name, trackers and peers. Bad links are checked only for the failure kind. Further tests bound
 * the time taken and the number of trackers kept, and check which hash hashText gives.
 */
#include "app/links/MagnetLink.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace fv {
namespace {

// 40 hex digits, the 20-byte v1 form. kV2Hex has 64 digits, a 32-byte digest.
const char* const kHex = "c12fe1c06bba254a9dc9f519b335aa7c1367a88a";
const char* const kV2Hex = "d8dd32ac93357c368556af3ac1d95c9d76bd0dff6fa9833ecdac3d53134efabb";

struct GoodCase {
    const char* name;
    QString link;
    const char* btihHex;  // "" for none
    // The v2 digest without its multihash prefix, so a link holding "1220" + kV2Hex expects kV2Hex
    // here; "" for none.
    const char* btmhHex;
    QString displayName;
    QStringList trackers;
    QStringList peers;
};

class MagnetGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(MagnetGood, ReadsEveryPart) {
    const GoodCase& c = GetParam();
    const MagnetParse parse = parseMagnet(c.link);
    // When a good link is refused, the failure's numeric value and its detail are printed.
    ASSERT_TRUE(parse.link.has_value()) << int(parse.failure) << " " << parse.detail.toStdString();
    EXPECT_EQ(parse.link->btih.toHex(), QByteArray(c.btihHex));
    EXPECT_EQ(parse.link->btmh.toHex(), QByteArray(c.btmhHex));
    EXPECT_EQ(parse.link->displayName, c.displayName);
    EXPECT_EQ(parse.link->trackers, c.trackers);
    EXPECT_EQ(parse.link->peers, c.peers);
}

const QString kV1 = QStringLiteral("magnet:?xt=urn:btih:") + kHex;

// Scheme, keys and the btih hash are read in any case, and a 32-character base32 hash in either
// case must give the same 20 bytes as the hex one. Blanks around the link are trimmed, and dn is
// decoded with '+' and %XX as UTF-8. Trackers, including numbered tr.1, are decoded and kept once
// each in first-seen order. Peers drop a missing port, ports 0 and 70000, and repeats, and accept
// bracketed IPv6. An unknown topic beside a known one is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, MagnetGood,
    ::testing::Values(
        GoodCase{"HexHash", kV1, kHex, "", {}, {}, {}},
        GoodCase{"UpperHexAndScheme",
                 "MAGNET:?XT=urn:BTIH:" + QString(kHex).toUpper(),
                 kHex,
                 "",
                 {},
                 {},
                 {}},
        GoodCase{"Base32Hash",
                 "magnet:?xt=urn:btih:YEX6DQDLXISUVHOJ6UM3GNNKPQJWPKEK",
                 kHex,
                 "",
                 {},
                 {},
                 {}},
        GoodCase{"LowerBase32",
                 "magnet:?xt=urn:btih:yex6dqdlxisuvhoj6um3gnnkpqjwpkek",
                 kHex,
                 "",
                 {},
                 {},
                 {}},
        GoodCase{"SurroundingBlanks", "  " + kV1 + "\n", kHex, "", {}, {}, {}},
        GoodCase{"NameDecoded",
                 kV1 + "&dn=Big+Buck%20Bunny%C3%A9",
                 kHex,
                 "",
                 QString::fromUtf8("Big Buck Bunny\xc3\xa9"),
                 {},
                 {}},
        GoodCase{"EveryTrackerInOrderOnce",
                 kV1 + "&tr=udp%3A%2F%2Fa.example%3A80&tr=http://b.example/ann&tr.1=udp%3A%2F%2Fa."
                       "example%3A80",
                 kHex,
                 "",
                 {},
                 {"udp://a.example:80", "http://b.example/ann"},
                 {}},
        GoodCase{"EveryUsablePeer",
                 kV1 + "&x.pe=127.0.0.1:6881&x.pe=%5B%3A%3A1%5D:7000&x.pe=nohost&x.pe=1.2.3.4:0"
                       "&x.pe=1.2.3.4:70000&x.pe=127.0.0.1:6881",
                 kHex,
                 "",
                 {},
                 {},
                 {"127.0.0.1:6881", "[::1]:7000"}},
        GoodCase{
            "V2Only", QStringLiteral("magnet:?xt=urn:btmh:1220") + kV2Hex, "", kV2Hex, {}, {}, {}},
        GoodCase{"Hybrid", kV1 + "&xt=urn:btmh:1220" + kV2Hex, kHex, kV2Hex, {}, {}, {}},
        GoodCase{"NumberedTopics",
                 QStringLiteral("magnet:?xt.1=urn:btih:") + kHex + "&xt.2=urn:btmh:1220" + kV2Hex,
                 kHex,
                 kV2Hex,
                 {},
                 {},
                 {}},
        GoodCase{"KnownHashBesideUnknownOne",
                 "magnet:?xt=urn:sha1:AAAA&xt=urn:btih:" + QString(kHex),
                 kHex,
                 "",
                 {},
                 {},
                 {}},
        GoodCase{"EmptyAndKeylessPartsIgnored", kV1 + "&&=x&dn&tr=", kHex, "", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QString link;
    LinkFailure failure;
};

class MagnetBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(MagnetBad, SaysWhatIsWrong) {
    const BadCase& c = GetParam();
    const MagnetParse parse = parseMagnet(c.link);
    EXPECT_FALSE(parse.link.has_value());
    EXPECT_EQ(parse.failure, c.failure);
}

// Empty text, a web link and "magnet:" without '?' are NotALink. A magnet with no xt is NoHash. An
// sha1 topic, or a btmh multihash starting 13 rather than 12, is UnknownHashKind. A known kind
// with the wrong length or digits is BadHash, even beside a good topic. The digit 1 is outside the
// base32 alphabet, which uses only A to Z and 2 to 7.
INSTANTIATE_TEST_SUITE_P(
    Table, MagnetBad,
    ::testing::Values(
        BadCase{"Empty", "", LinkFailure::NotALink},
        BadCase{"WebLink", "https://example.org/a.torrent", LinkFailure::NotALink},
        BadCase{"SchemeWithoutQuery", "magnet:xt=urn:btih:" + QString(kHex), LinkFailure::NotALink},
        BadCase{"NoTopic", "magnet:?dn=name&tr=udp://t:1", LinkFailure::NoHash},
        BadCase{"NothingAfterQuestionMark", "magnet:?", LinkFailure::NoHash},
        BadCase{"OtherNetworksHash", "magnet:?xt=urn:sha1:ABCDEF&dn=x",
                LinkFailure::UnknownHashKind},
        BadCase{"OtherMultihashFunction", "magnet:?xt=urn:btmh:1320" + QString(64, 'a'),
                LinkFailure::UnknownHashKind},
        BadCase{"HexTooShort", "magnet:?xt=urn:btih:" + QString(kHex).left(39),
                LinkFailure::BadHash},
        BadCase{"HexWithNonHexDigit", "magnet:?xt=urn:btih:" + QString(kHex).left(39) + "g",
                LinkFailure::BadHash},
        BadCase{"Base32WithDigitOne", "magnet:?xt=urn:btih:1EX6DQDLXISUVHOJ6UM3GNNKPQJWPKEK",
                LinkFailure::BadHash},
        BadCase{"V2DigestTooShort", "magnet:?xt=urn:btmh:1220" + QString(kV2Hex).left(62),
                LinkFailure::BadHash},
        BadCase{"DamagedBesideGood", "magnet:?xt=urn:btih:xyz&xt=urn:btmh:1220" + QString(kV2Hex),
                LinkFailure::BadHash}),
    [](const auto& info) { return std::string(info.param.name); });

// A hostile link's ten thousand trackers: read in linear time, and only the first 200
// distinct ones kept.
TEST(MagnetTrackers, TenThousandAreReadQuicklyAndCapped) {
    QString text = QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a");
    for (int i = 0; i < 10'000; ++i)
        text += QStringLiteral("&tr=udp%3A%2F%2Ft%1.example%3A80").arg(i % 9'000);
    QElapsedTimer clock;
    clock.start();
    const MagnetParse parse = parseMagnet(text);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(parse.link);
    // Only the first 200 distinct trackers remain, in link order: t0 through t199.
    ASSERT_EQ(parse.link->trackers.size(), 200);
    EXPECT_EQ(parse.link->trackers.front(), "udp://t0.example:80");
    EXPECT_EQ(parse.link->trackers.back(), "udp://t199.example:80");
    EXPECT_LT(elapsed, 250);
}

TEST(MagnetTrackers, RepeatsAreDroppedBeforeTheCap) {
    QString text = QStringLiteral("magnet:?xt=urn:btih:c12fe1c06bba254a9dc9f519b335aa7c1367a88a");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("&tr=http%3A%2F%2Fa%3A1&tr=http%3A%2F%2Fb%1%3A1").arg(i);
    const MagnetParse parse = parseMagnet(text);
    ASSERT_TRUE(parse.link);
    // The cap counts distinct trackers, so the 200 kept are a, then b0 to b198.
    ASSERT_EQ(parse.link->trackers.size(), 200);
    EXPECT_EQ(parse.link->trackers.count("http://a:1"), 1);
    EXPECT_EQ(parse.link->trackers[1], "http://b0:1");
}

// hashText gives the v1 hex when there is one, and the v2 digest hex otherwise.
TEST(MagnetHashText, PrefersTheV1Hash) {
    EXPECT_EQ(parseMagnet(kV1 + "&xt=urn:btmh:1220" + kV2Hex).link->hashText(), kHex);
    EXPECT_EQ(parseMagnet(QStringLiteral("magnet:?xt=urn:btmh:1220") + kV2Hex).link->hashText(),
              kV2Hex);
}

}  // namespace
}  // namespace fv
