/*
 * Checks how LinkStore keeps its settings and pending links in one JSON file. load() returns true
 * for a good or a missing file and false for damage. On damage the bytes are copied to
 * "<path>.damaged" and stay there across later saves. Out-of-range numbers and incomplete link
 * entries fall back one value at a time without counting as damage. A value of the wrong type
 * counts as damage but keeps the readable links. Tests fill the public settings and links fields
 * between load() and save().
 */
#include "app/links/LinkStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace fv {
namespace {

// Gives empty bytes when the file cannot be opened, so it never equals an expected non-empty
// content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates so the file holds only the given bytes. ASSERT_TRUE in a void helper returns from the
// helper only, and the test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(LinkStore, KeepsLinksAndSettingsAcrossARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FVLinks.json");
    LinkStore first(path);
    ASSERT_TRUE(first.load());
    first.settings.useDht = false;
    first.settings.timeout = std::chrono::seconds(45);
    first.settings.listenPort = 51413;
    first.settings.privacyNoticeShown = true;
    first.links = {{3, "magnet:?xt=urn:btih:aa", {}}, {7, "https://h/x.nzb", "/data/links/x.nzb"}};
    ASSERT_TRUE(first.save());
    // Masks the group and other permission bits of QFile::Permissions: only the owner may have any
    // access to the store file.
    EXPECT_EQ(QFile::permissions(path) & 0x0077, QFile::Permissions());

    LinkStore second(path);
    ASSERT_TRUE(second.load());
    EXPECT_EQ(second.settings, first.settings);
    EXPECT_EQ(second.links, first.links);
    // Loading the links with ids 3 and 7 gives a lastId of 7.
    EXPECT_EQ(second.lastId, 7u);
}

TEST(LinkStore, MissingFileIsAnEmptyStoreWithDefaults) {
    QTemporaryDir dir;
    LinkStore store(dir.filePath("FVLinks.json"));
    EXPECT_TRUE(store.load());
    EXPECT_TRUE(store.links.empty());
    EXPECT_EQ(store.settings, LinkSettings{});
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};

class LinkStoreDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(LinkStoreDamaged, IsSetAsideNotOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FVLinks.json");
    writeAll(path, GetParam().bytes);
    LinkStore store(path);
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(store.links.empty());
    EXPECT_FALSE(store.settings.useDht) << "an unreadable file never turns the DHT on";
    // The damaged bytes are kept byte for byte, including a NUL.
    EXPECT_EQ(readAll(path + ".damaged"), GetParam().bytes);
    // What is saved next does not touch the set-aside copy.
    store.links = {{1, "magnet:?xt=urn:btih:aa", {}}};
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readAll(path + ".damaged"), GetParam().bytes);
}

// Cut-short JSON, bytes that are not JSON, and valid JSON whose top level is an array all count as
// damage.
INSTANTIATE_TEST_SUITE_P(Table, LinkStoreDamaged,
                         ::testing::Values(DamagedCase{"Truncated", "{\"links\":[{\"id\":1,"},
                                           DamagedCase{"CutInTheSettings",
                                                       "{\"settings\":{\"useDht\":false,\"ti"},
                                           DamagedCase{"NotJson", "\x00\xff garbage"},
                                           DamagedCase{"TopLevelArray", "[1,2,3]"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OddValueCase {
    const char* name;
    QByteArray json;
    LinkSettings settings;
    size_t links;
};

class LinkStoreOddValues : public ::testing::TestWithParam<OddValueCase> {};

TEST_P(LinkStoreOddValues, FallBackPerValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FVLinks.json");
    writeAll(path, GetParam().json);
    LinkStore store(path);
    // Odd values are not damage, so load still succeeds.
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.settings, GetParam().settings);
    EXPECT_EQ(store.links.size(), GetParam().links);
}

// A zero time-out and a port below 0 or above 65535 each fall back to the default. Of three link
// entries, only the one with both an id and link text survives.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkStoreOddValues,
    ::testing::Values(
        OddValueCase{"ZeroTimeout", R"({"settings":{"timeoutSeconds":0}})", LinkSettings{}, 0},
        OddValueCase{"NegativePort", R"({"settings":{"listenPort":-4}})", LinkSettings{}, 0},
        OddValueCase{"PortAboveRange", R"({"settings":{"listenPort":70000}})", LinkSettings{}, 0},
        OddValueCase{"LinkWithoutIdOrText",
                     R"({"links":[{"link":"magnet:?x"},{"id":4},{"id":5,"link":"http://h/a"}]})",
                     LinkSettings{}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrongTypeCase {
    const char* name;
    QByteArray settings;
    LinkSettings expected;
};

// Default settings with only useDht set.
LinkSettings withDht(bool on) {
    LinkSettings s;
    s.useDht = on;
    return s;
}

class LinkStoreWrongType : public ::testing::TestWithParam<WrongTypeCase> {};

// A value of the wrong type is damage like a cut-short file: said so, kept aside, and no
// privacy choice read from it is on. The pending links are still good and stay.
TEST_P(LinkStoreWrongType, IsDamageThatKeepsTheLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FVLinks.json");
    const QByteArray bytes = R"({"settings":)" + GetParam().settings +
                             R"(,"links":[{"id":2,"link":"magnet:?xt=urn:btih:aa"}]})";
    writeAll(path, bytes);
    LinkStore store(path);
    EXPECT_FALSE(store.load());
    EXPECT_EQ(store.settings, GetParam().expected);
    EXPECT_EQ(store.links.size(), 1u);
    EXPECT_EQ(readAll(path + ".damaged"), bytes);
}

// A useDht that is text, a number or null, or settings that are not an object, leave the DHT off.
// A wrong-typed time-out or port falls back alone, so a valid useDht of true is kept, as in
// TimeoutAsText.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkStoreWrongType,
    ::testing::Values(
        WrongTypeCase{"DhtAsText", R"({"useDht":"false"})", withDht(false)},
        WrongTypeCase{"DhtAsTrueText", R"({"useDht":"true"})", withDht(false)},
        WrongTypeCase{"DhtAsNumber", R"({"useDht":1})", withDht(false)},
        WrongTypeCase{"DhtAsNull", R"({"useDht":null})", withDht(false)},
        WrongTypeCase{"SettingsNotAnObject", R"("useDht")", withDht(false)},
        WrongTypeCase{"TimeoutAsText", R"({"useDht":true,"timeoutSeconds":"9"})", withDht(true)},
        WrongTypeCase{"PortAsText", R"({"useDht":false,"listenPort":"1"})", withDht(false)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
