// Which replies become rows of the discovered-router table, and what each row's cells hold.
#include <gtest/gtest.h>

#include <functional>

#include "ReplyBytes.h"
#include "discovery/DiscoveredRouterTable.h"
#include "discovery/DiscoveryReply.h"
#include "discovery/DiscoveryReplyHandler.h"
#include "discovery/DiscoveryRequest.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

using test::ReplyBytes;

// 512 bytes in all: four fixed bytes, then 508 zero bytes (512 − 4).
TEST(DiscoveryRequest, IsTheFixed512ByteRequest) {
    const QByteArray r = discoveryRequest();
    ASSERT_EQ(r.size(), 512);
    EXPECT_EQ(r.left(4), QByteArray("\x0C\x15\x1F\x00", 4));
    EXPECT_EQ(r.mid(4).count('\0'), 508);
}

// shape changes one part of a default ReplyBytes; result is the code that parse must then return.
struct ParseCase {
    const char* name;
    std::function<void(ReplyBytes&)> shape;
    ReplyParse result;
};

// A default ReplyBytes parses as WithExtension. Flags 0xFFFE lack bit 0 and give InfoOnly, so the
// extension counts only with bit 0 set. A datagram cut to 4 bytes still parses, with the missing
// bytes read as zero, but an empty datagram is a header mismatch.
TEST(DiscoveryReplyParse, ResultCodeFollowsHeaderMagicAndFlags) {
    const ParseCase cases[] = {
        {"valid extension", [](ReplyBytes&) {}, ReplyParse::WithExtension},
        {"flags bit 4 too", [](ReplyBytes& r) { r.flags = 0x0011; },
         ReplyParse::WithExtensionFlag4},
        {"other flag bits only count with bit 0", [](ReplyBytes& r) { r.flags = 0xFFFE; },
         ReplyParse::InfoOnly},
        {"wrong magic", [](ReplyBytes& r) { r.magic = 0x8280; }, ReplyParse::InfoOnly},
        {"request, not reply", [](ReplyBytes& r) { r.header[1] = 0x15; },
         ReplyParse::HeaderMismatch},
        {"other service", [](ReplyBytes& r) { r.header[0] = 0x0D; }, ReplyParse::HeaderMismatch},
        {"operation high byte", [](ReplyBytes& r) { r.header[3] = 0x01; },
         ReplyParse::HeaderMismatch},
        {"header only: the rest reads as zero", [](ReplyBytes& r) { r.size = 4; },
         ReplyParse::InfoOnly},
        {"empty datagram", [](ReplyBytes& r) { r.size = 0; }, ReplyParse::HeaderMismatch},
        {"longer than 512 bytes", [](ReplyBytes& r) { r.size = 1400; }, ReplyParse::WithExtension},
    };
    for (const ParseCase& c : cases) {
        ReplyBytes r;
        c.shape(r);
        EXPECT_EQ(parseDiscoveryReply(r.bytes()).result, c.result) << c.name;
    }
}

// The wrong magic zeroes the whole extension block even though a DDNS name is present. The info
// block is still read: its product-id byte is the default product's first character.
TEST(DiscoveryReplyParse, ExtensionBlockReadsAsZeroWhenItDoesNotCount) {
    ReplyBytes r;
    r.magic = 0x1234;
    r.ddns = "router.example";
    const DiscoveryReply reply = parseDiscoveryReply(r.bytes());
    EXPECT_EQ(reply.extension, ExtensionBlock{});
    EXPECT_EQ(reply.info[info_block::kProductId], 'K');
}

struct RowCase {
    const char* name;
    std::function<void(ReplyBytes&)> shape;
    std::function<void(const DiscoveredRouter&)> check;
};

TEST(DiscoveredRouterRow, CellsAreConvertedFromTheReply) {
    const RowCase cases[] = {
        {"plain reply", [](ReplyBytes&) {},
         [](const DiscoveredRouter& row) {
             EXPECT_EQ(row.device, "KR-AX3000");
             EXPECT_EQ(row.ssid, "HOME");
             EXPECT_EQ(row.ipAddress, "192.0.2.7");
             EXPECT_EQ(row.subnetMask, "255.255.255.0");
             EXPECT_EQ(row.macAddress, "00:1A:2B:3C:4D:5E");
             // Read high byte first: 0x1F × 256 + 0x92 = 7936 + 146 = 8082.
             EXPECT_EQ(row.webDavHttpPort, "8082");      // bytes 1F 92
             // The address bytes are read last to first: C0 A8 01 01 gives 192.168.1.1.
             EXPECT_EQ(row.webDavWanIp, "192.168.1.1");  // bytes 01 01 A8 C0
             EXPECT_EQ(row.webDavHttpsPort, "443");
             EXPECT_EQ(row.fvPort, "");
         }},
        {"no extension: zeros",
         [](ReplyBytes& r) {
             r.magic = 0;
             r.ddns = "ignored";
         },
         [](const DiscoveredRouter& row) {
             EXPECT_EQ(row.ddnsName, "");
             EXPECT_EQ(row.webDavHttpPort, "0");
             EXPECT_EQ(row.webDavHttpsPort, "0");
             EXPECT_EQ(row.webDavWanIp, "0.0.0.0");
         }},
        {"ports are unsigned, high byte first",
         [](ReplyBytes& r) {
             // 0xFF × 256 + 0xFE = 65280 + 254 = 65534. A signed 16-bit read would give −2.
             r.httpPort = {0xFF, 0xFE};
         },
         [](const DiscoveredRouter& row) { EXPECT_EQ(row.webDavHttpPort, "65534"); }},
        {"printer with !$ keeps what follows its first $",
         [](ReplyBytes& r) { r.printer = "HP$LaserJet!$ 1020"; },
         [](const DiscoveredRouter& row) { EXPECT_EQ(row.printer, "LaserJet!$ 1020"); }},
        {"printer with line feeds loses only them",
         [](ReplyBytes& r) { r.printer = "Laser\nJet\r\n 1020$"; },
         [](const DiscoveredRouter& row) { EXPECT_EQ(row.printer, "LaserJet\r 1020$"); }},
        {"all-zero MAC: empty cell, DDNS in its own column",
         [](ReplyBytes& r) {
             r.mac = {};
             r.ddns = "abc.example";
         },
         [](const DiscoveredRouter& row) {
             EXPECT_EQ(row.macAddress, "");
             EXPECT_EQ(row.ddnsName, "abc.example");
             EXPECT_EQ(row.subItems().at(4), "");
             EXPECT_EQ(row.subItems().at(5), "abc.example");
         }},
        {"texts end at their field even without a NUL",
         [](ReplyBytes& r) {
             // The SSID fills its 32-byte field with no NUL. It must read as exactly 32
             // characters, and the mask that follows must not run into it.
             r.ssid = std::string(32, 'S');
             r.mask = "255.255.0.0";
         },
         [](const DiscoveredRouter& row) {
             EXPECT_EQ(row.ssid, QString(32, 'S'));
             EXPECT_EQ(row.subnetMask, "255.255.0.0");
         }},
        {"8-bit texts are read as Latin-1", [](ReplyBytes& r) { r.product = "Caf\xE9"; },
         [](const DiscoveredRouter& row) { EXPECT_EQ(row.device, QString::fromUtf8("Café")); }},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyBytes r;
        c.shape(r);
        c.check(DiscoveredRouter::fromReply(parseDiscoveryReply(r.bytes()), "192.0.2.7"));
    }
}

TEST(DiscoveredRouterRow, SubItemsKeepTheirPositions) {
    ReplyBytes r;
    r.ddns = "d.example";
    const DiscoveredRouter row = DiscoveredRouter::fromReply(parseDiscoveryReply(r.bytes()), "a");
    const QStringList items = row.subItems();
    // Ten sub-items but eleven titles: the address is sub-item 1 but title 2, so titles run one
    // ahead of sub-items.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[1], "a");
    EXPECT_EQ(items[4], row.macAddress);
    EXPECT_EQ(items[5], "d.example");
    EXPECT_EQ(DiscoveredRouter::columnTitles().size(), 11);
    EXPECT_EQ(DiscoveredRouter::columnTitles()[2], "IP Address");
}

// The replies differ only in the product name and the last MAC byte, so two calls with different
// bytes count as different routers.
ReplyBytes router(const std::string& product, std::uint8_t lastMacByte) {
    ReplyBytes r;
    r.product = product;
    r.mac[5] = lastMacByte;
    return r;
}

// table is declared before handler, so it is built first and handler gets a fully built table by
// reference.
class ReplyHandling : public ::testing::Test {
  protected:
    // Returns handle's verdict. The tests below expect true when the reply adds or takes a row and
    // false when it is dropped.
    bool take(const ReplyBytes& r, const QString& from) { return handler.handle(r.bytes(), from); }
    // Rows as "device@ip" in table order, which is sorted by device name.
    QStringList devices() const {
        QStringList out;
        for (const auto& row : table.rows())
            out << row.device + "@" + row.ipAddress;
        return out;
    }

    DiscoveredRouterTable table;
    DiscoveryReplyHandler handler{table};
};

TEST_F(ReplyHandling, RowsAreSortedByDeviceName) {
    take(router("Mango", 1), "192.0.2.1");
    take(router("Apple", 2), "192.0.2.2");
    take(router("Zebra", 3), "192.0.2.3");
    take(router("Kiwi", 4), "192.0.2.4");
    EXPECT_EQ(devices(), QStringList({"Apple@192.0.2.2", "Kiwi@192.0.2.4", "Mango@192.0.2.1",
                                      "Zebra@192.0.2.3"}));
}

TEST_F(ReplyHandling, SameMacFromAnotherAddressIsOneRow) {
    EXPECT_TRUE(take(router("A", 1), "192.0.2.1"));
    // Accepted from the first address, so its MAC now counts as seen; the same MAC from anywhere
    // else is dropped.
    EXPECT_FALSE(take(router("A", 1), "198.51.100.1"));
    EXPECT_EQ(devices(), QStringList({"A@192.0.2.1"}));
}

TEST_F(ReplyHandling, SameAddressWithAnotherMacIsOneRow) {
    EXPECT_TRUE(take(router("A", 1), "192.0.2.1"));
    EXPECT_FALSE(take(router("B", 2), "192.0.2.1"));
    EXPECT_EQ(devices(), QStringList({"A@192.0.2.1"}));
    // Dropped before it was stored: the same MAC elsewhere still counts as new.
    EXPECT_TRUE(take(router("B", 2), "192.0.2.2"));
}

TEST_F(ReplyHandling, ModeTwoAndAboveAreNeitherListedNorStored) {
    // Each mode of 2 and above is dropped and leaves nothing stored; mode 1 with the same MAC is
    // still accepted afterwards.
    for (std::uint8_t mode : {2, 3, 255}) {
        ReplyBytes r = router("Bridge", 9);
        r.mode = mode;
        EXPECT_FALSE(take(r, "192.0.2.9")) << int(mode);
    }
    EXPECT_EQ(handler.storedCount(), 0);
    ReplyBytes r = router("Bridge", 9);
    r.mode = 1;
    EXPECT_TRUE(take(r, "192.0.2.9"));
}

TEST_F(ReplyHandling, The256thRouterOfASearchIsNotListed) {
    for (int i = 0; i < 256; ++i) {
        ReplyBytes r = router("R", std::uint8_t(i));
        r.mac[4] = std::uint8_t(i >> 8);
        take(r, QStringLiteral("198.18.%1.%2").arg(i / 250).arg(i % 250 + 1));
    }
    EXPECT_EQ(table.count(), 255);
    EXPECT_EQ(handler.storedCount(), 255);
}

TEST_F(ReplyHandling, ClearingTheStoreForgetsTheMacsButNotTheRows) {
    take(router("A", 1), "192.0.2.1");
    handler.clearStore();
    EXPECT_EQ(handler.storedCount(), 0);
    EXPECT_EQ(table.count(), 1);
    table.clear();
    EXPECT_TRUE(take(router("A", 1), "192.0.2.1"));
}

TEST_F(ReplyHandling, LogsTheStepsAndTheWrongHeader) {
    LogCapture log;
    ReplyBytes r = router("KR-1", 1);
    r.ddns = "x.example";
    take(r, "192.0.2.1");
    ReplyBytes bad;
    bad.header[1] = 0x15;
    take(bad, "192.0.2.2");
    // Four lines for the good reply, then two for the one with the wrong header; 8082 is the
    // default HTTP port.
    const std::vector<std::string> expected = {
        "process_UNPACK_GET_INFO - 0",
        "Router IP : 192.0.2.1",
        "process_UNPACK_GET_INFO - productId:KR-1",
        "process_UNPACK_GET_INFO - GetDDNS, DDNS=[x.example]",
        "process_UNPACK_GET_INFO - getHttpPort:8082",
        "process_UNPACK_GET_INFO - 0",
        "responseUnpackGetInfo ERROR"};
    EXPECT_EQ(log.lines(), expected);
}

// What a reply carries, from nothing beyond the header to everything a router sends.
ReplyBytes headerOnly() {
    ReplyBytes r;
    r.size = 4;
    return r;
}
// The datagram ends after 28 bytes.
ReplyBytes cutInsideThePrinterText() {
    ReplyBytes r;
    r.printer = "Laser";
    r.size = 8 + 20;
    return r;
}
// Full length, but every text is empty, the MAC is zero and the magic is 0, so no extension block
// counts.
ReplyBytes fullSizeButEmpty() {
    ReplyBytes r;
    r.ssid = r.mask = r.product = "";
    r.mac = {};
    r.magic = 0;
    return r;
}
// Only the product is set: 256 bytes long and a zero MAC.
ReplyBytes nameOnly() {
    ReplyBytes r = headerOnly();
    r.product = "KR-NAMED";
    r.size = 8 + 248;
    r.mac = {};
    return r;
}
ReplyBytes full(const std::string& product, std::uint8_t lastMacByte) {
    return router(product, lastMacByte);
}

struct SameAddressCase {
    const char* name;
    std::function<ReplyBytes()> first;
    std::function<ReplyBytes()> second;
    QStringList rows;
};

// gtest prints a failing parameter by its case name instead of raw bytes.
void PrintTo(const SameAddressCase& c, std::ostream* os) {
    *os << c.name;
}

class RepliesFromOneAddress : public ReplyHandling,
                              public ::testing::WithParamInterface<SameAddressCase> {};

// A reply that says nothing about the router (no name, no MAC, no ports: a cut or empty
// packet, which anyone on the network can send first) is listed as the product reads it, but
// the router's own full reply that follows in the same search takes its row.
TEST_P(RepliesFromOneAddress, AnEmptyRowNeverHidesALaterFullReply) {
    // Both replies come from one address, first, then second; only the resulting rows are
    // compared.
    const SameAddressCase& c = GetParam();
    take(c.first(), "192.0.2.7");
    take(c.second(), "192.0.2.7");
    EXPECT_EQ(devices(), c.rows);
}

// Each case's name becomes its test's name, so the names must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Discovery, RepliesFromOneAddress,
    ::testing::Values(
        SameAddressCase{"HeaderOnlyThenFull",
                        headerOnly,
                        [] { return full("KR-REAL", 1); },
                        {"KR-REAL@192.0.2.7"}},
        SameAddressCase{"CutInThePrinterThenFull",
                        cutInsideThePrinterText,
                        [] { return full("KR-REAL", 1); },
                        {"KR-REAL@192.0.2.7"}},
        SameAddressCase{"FullSizeEmptyThenFull",
                        fullSizeButEmpty,
                        [] { return full("KR-REAL", 1); },
                        {"KR-REAL@192.0.2.7"}},
        // Nothing better came: the empty row stays, read as zeros.
        SameAddressCase{"EmptyTwice", headerOnly, fullSizeButEmpty, {"@192.0.2.7"}},
        // A row that names its router keeps the first-come rule of the search.
        SameAddressCase{
            "NamedThenFull", nameOnly, [] { return full("KR-REAL", 1); }, {"KR-NAMED@192.0.2.7"}},
        SameAddressCase{
            "FullThenEmpty", [] { return full("KR-REAL", 1); }, headerOnly, {"KR-REAL@192.0.2.7"}},
        SameAddressCase{"FullThenAnotherFull",
                        [] { return full("KR-REAL", 1); },
                        [] { return full("KR-FAKE", 2); },
                        {"KR-REAL@192.0.2.7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyHandling, AFullReplyTakingAnEmptyRowKeepsTheTableSortedAndOtherRows) {
    take(router("KR-B", 2), "192.0.2.2");
    take(headerOnly(), "192.0.2.7");
    take(router("KR-D", 4), "192.0.2.4");
    // The empty row at .7 is taken over and moves to KR-C's sorted place, between the two rows
    // that stay.
    EXPECT_TRUE(take(router("KR-C", 3), "192.0.2.7"));
    EXPECT_EQ(devices(), QStringList({"KR-B@192.0.2.2", "KR-C@192.0.2.7", "KR-D@192.0.2.4"}));
    // The full reply's MAC now counts as seen: a copy from elsewhere is no second row.
    EXPECT_FALSE(take(router("KR-C", 3), "192.0.2.8"));
}

// Rows are kept sorted by device, so A, added second, is the first row with the shared address. No
// row matching gives a result that tests false.
TEST(DiscoveredRouterTable, FirstWithAddressFollowsTableOrder) {
    DiscoveredRouterTable table;
    DiscoveredRouter b, a;
    b.device = "B";
    a.device = "A";
    a.ipAddress = b.ipAddress = "192.0.2.1";
    table.add(b);
    table.add(a);
    ASSERT_TRUE(table.firstWithAddress("192.0.2.1"));
    EXPECT_EQ(table.firstWithAddress("192.0.2.1")->device, "A");
    EXPECT_FALSE(table.firstWithAddress("192.0.2.2"));
}

}  // namespace
}  // namespace fv
