// The window's remembered layout: what a file gives back, what a damaged one costs, and how it
// is written.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "TestEnvironment.h"
#include "app/tasklist/LayoutState.h"

namespace fv {

// Failures show the state as the file would hold it.
void PrintTo(const LayoutState& s, std::ostream* os) {
    *os << s.serialize().toStdString();
}

namespace {

using test::ScratchDir;

LayoutState full() {
    LayoutState s;
    s.windowPos = QPoint(-40, 1200);
    s.windowSize = QSize(900, 610);
    s.selectionSize = QSize(700, 520);
    s.columnWidths = std::array<int, kColumnCount>{150, 50, 92, 85, 68, 75, 65, 65};
    s.sort = std::pair(7, 15);
    s.filter = {QStringLiteral("Élégie \"live\""), TaskFilter::Status::Downloading};
    return s;
}

// Serializing and then parsing must give back an equal state, both for a state with every field
// set and for the default state.
TEST(LayoutState, RoundTrip) {
    const LayoutState s = full();
    EXPECT_EQ(LayoutState::parse(s.serialize()), s);
    EXPECT_EQ(LayoutState::parse(LayoutState{}.serialize()), LayoutState{});
}

// Each case damages one part of the file. The expected value shows that parse drops only that
// part, keeps its default, and still reads the rest. Input with no readable part at all gives the
// default state.
TEST(LayoutState, DamagedPartsFallBackOnTheirOwn) {
    struct Case {
        const char* what;
        const char* json;
        LayoutState expected;
    };
    // Applies the given change to a default state and returns it, so each expected value differs
    // from the default only in what the lambda sets.
    auto with = [](auto change) {
        LayoutState s;
        change(s);
        return s;
    };
    // The expected result of most cases: the damaged section is dropped and the intact filter text
    // "iso" is still read.
    const auto filterOnly = with([](LayoutState& s) { s.filter.text = "iso"; });
    const Case cases[] = {
        {"empty file", "", {}},
        {"not JSON", "window=1,2", {}},
        {"cut short", R"({"window":{"x":1,"y":2},"filter":{"te)", {}},
        {"an array at the top", "[1,2,3]", {}},
        {"position without y", R"({"window":{"x":10},"filter":{"text":"iso"}})", filterOnly},
        {"position as text", R"({"window":{"x":"10","y":"20"},"filter":{"text":"iso"}})",
         filterOnly},
        {"position far off any screen", R"({"window":{"x":1e9,"y":0},"filter":{"text":"iso"}})",
         filterOnly},
        {"fractional position", R"({"window":{"x":1.5,"y":0},"filter":{"text":"iso"}})",
         filterOnly},
        {"too few widths", R"({"columnWidths":[100,100],"filter":{"text":"iso"}})", filterOnly},
        {"a width of zero",
         R"({"columnWidths":[100,0,100,100,100,100,100,100],"filter":{"text":"iso"}})", filterOnly},
        {"a width as text",
         R"({"columnWidths":[100,"a",100,100,100,100,100,100],"filter":{"text":"iso"}})",
         filterOnly},
        {"sort state of another column",
         R"({"sort":{"column":2,"state":9},"filter":{"text":"iso"}})", filterOnly},
        {"sort column past the last", R"({"sort":{"column":8,"state":16},"filter":{"text":"iso"}})",
         filterOnly},
        {"unknown status choice", R"({"filter":{"text":"iso","status":"everything"}})", filterOnly},
        {"valid position, rest damaged", R"({"window":{"x":5,"y":6},"columnWidths":7})",
         with([](LayoutState& s) { s.windowPos = QPoint(5, 6); })},
        {"size without position", R"({"window":{"width":800,"height":520}})",
         with([](LayoutState& s) { s.windowSize = QSize(800, 520); })},
        {"size of zero", R"({"window":{"width":0,"height":520},"filter":{"text":"iso"}})",
         filterOnly},
        {"file choice's size", R"({"selectionWindow":{"width":640,"height":480}})",
         with([](LayoutState& s) { s.selectionSize = QSize(640, 480); })},
        {"file choice's size as text",
         R"({"selectionWindow":{"width":"640","height":480},"filter":{"text":"iso"}})", filterOnly},
        {"size far beyond any screen",
         R"({"window":{"width":900,"height":5e6},"filter":{"text":"iso"}})", filterOnly},
        {"sort and status kept", R"({"sort":{"column":4,"state":8},"filter":{"status":"paused"}})",
         with([](LayoutState& s) {
             // Column 4 with state 8 is kept with no "applied" key. Column 0 with state 1 is kept
             // only when "applied" is true, as the three cases below show.
             s.sort = std::pair(4, 8);
             s.filter.status = TaskFilter::Status::Paused;
         })},
        {"an earlier version's sort nobody chose",
         R"({"sort":{"column":0,"state":1},"filter":{"text":"iso"}})", filterOnly},
        {"a sort not applied",
         R"({"sort":{"column":4,"state":8,"applied":false},"filter":{"text":"iso"}})", filterOnly},
        {"File Name ascending, chosen", R"({"sort":{"column":0,"state":1,"applied":true}})",
         with([](LayoutState& s) { s.sort = std::pair(0, 1); })},
    };
    // On a failure, the case label and both states are printed, through PrintTo, as serialized
    // text.
    for (const Case& c : cases)
        EXPECT_EQ(LayoutState::parse(QByteArray(c.json)), c.expected) << c.what;

    // A search text of 201 characters is rejected, yet the status "queued" beside it is still
    // read. The two filter fields fall back separately.
    const QByteArray longText =
        R"({"filter":{"text":")" + QByteArray(201, 'a') + R"(","status":"queued"}})";
    EXPECT_EQ(LayoutState::parse(longText).filter,
              (TaskFilter{QString(), TaskFilter::Status::Queued}))
        << "an overlong search text is dropped, the choice kept";
}

// The layout file sits beside the settings file, is readable and writable by its owner only, and
// each save replaces its whole content.
TEST(LayoutState, FileIsPrivateAndReplacedWhole) {
    ScratchDir dir;
    // The settings path ends in FVSetup.xml, and besideSettings gives FVLayout.json in the same
    // folder.
    const QString path = LayoutState::besideSettings(dir.file("FVSetup.xml"));
    EXPECT_EQ(path, dir.file("FVLayout.json"));
    // A missing file is not an error: load returns the default state.
    EXPECT_EQ(LayoutState::load(path), LayoutState{}) << "no file yet";

    ASSERT_TRUE(LayoutState::save(path, full()));
    // Masking the group and other read/write bits must leave no permission set, so the saved file
    // is private to its owner.
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(LayoutState::load(path), full());

    // The second state differs from the default only in its filter text. Loading it back unchanged
    // over the earlier full() file shows that no field of the old file is merged in.
    LayoutState second;
    second.filter.text = QStringLiteral("x");
    ASSERT_TRUE(LayoutState::save(path, second));
    EXPECT_EQ(LayoutState::load(path), second);

    // A file far larger than a layout is not read at all.
    QFile big(path);
    // The file holds a valid layout followed by 128 KiB of spaces, which a JSON parser would still
    // accept. The default result therefore comes from load refusing the file by its size.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(full().serialize());
    big.write(QByteArray(128 * 1024, ' '));
    big.close();
    EXPECT_EQ(LayoutState::load(path), LayoutState{});

    // A folder that cannot take the file reports why and leaves nothing half-written.
    QString error;
    // The parent folder "missing" does not exist, so save must return false and fill the error
    // text.
    EXPECT_FALSE(LayoutState::save(dir.file("missing/FVLayout.json"), full(), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace fv
