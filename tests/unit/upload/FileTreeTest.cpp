// The choice window's tree over a torrent's files: folders from the paths, folder boxes and
// "Select All" over what the filter shows, kinds, and the choice that stays the same whatever
// is shown and in which order.
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "upload/FileKind.h"
#include "upload/FileSelectionModel.h"
#include "upload/FileTree.h"

#include "TorrentListing.h"

namespace fv {
namespace {

using test::seasonPack;
using test::torrentWithPaths;

// Folders are numbered after the files, from fileCount() up, so only that range is searched. A
// missing name records a failure and falls back to the root, so the test can go on.
uint32_t folderNamed(const FileTree& t, QStringView name) {
    for (uint32_t n = t.fileCount(); n < t.nodeCount(); ++n)
        if (t.name(n) == name)
            return n;
    ADD_FAILURE() << "no folder " << name.toString().toStdString();
    return t.root();
}

// Names of a folder's rows as the model shows them, in its current order and under its current
// filter.
std::vector<QString> names(const FileSelectionModel& m, uint32_t folder) {
    std::vector<QString> out;
    for (uint32_t node : m.shownChildren(folder))
        out.push_back(m.tree().name(node).toString());
    return out;
}

TEST(FileTree, FoldersComeFromThePathsWithSummedSizes) {
    // The counts and sizes come from the seasonPack listing. Its seven files sit under S01,
    // S01/Extras or S02, or at the top. A folder's size is the sum of everything below it.
    const FileTree t = FileTree::fromRead(seasonPack(), "pack.torrent");
    EXPECT_EQ(t.fileCount(), 7u);
    EXPECT_EQ(t.nodeCount(), 7u + 3u + 1u);  // S01, Extras, S02 and the root
    EXPECT_FALSE(t.flat());
    const uint32_t s01 = folderNamed(t, u"S01"), extras = folderNamed(t, u"Extras");
    EXPECT_EQ(t.size(s01), 1110u);
    EXPECT_EQ(t.size(t.root()), 1336u);
    EXPECT_EQ(t.parent(extras), s01);
    EXPECT_EQ(t.parent(2), extras);
    // Depth counts the folders between the file and the root: S01 and Extras give 2.
    EXPECT_EQ(t.depth(2), 2u);
    EXPECT_EQ(t.path(2), "S01/Extras/making-of.mkv");
    // Files keep their torrent index, so S02's files start at index 3, right after S01's three.
    EXPECT_EQ(t.firstFile(folderNamed(t, u"S02")), 3u);
    // children() gives node numbers with folders and files together; file 6 is the one file
    // outside any folder.
    std::vector<uint32_t> top(t.children(t.root()).begin(), t.children(t.root()).end());
    EXPECT_EQ(top, (std::vector<uint32_t>{s01, folderNamed(t, u"S02"), 6}));
    EXPECT_EQ(t.kind(5), FileKind::Image);

    // A listing whose paths hold no folder is flat.
    EXPECT_TRUE(FileTree::fromRead(torrentWithPaths({{"a.mkv", 1}, {"b.txt", 2}}), "x").flat());
}

TEST(FileTree, OddPathsNeitherCrashNorMakeEmptyFolders) {
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "d/";
    // Empty elements from a doubled or leading slash are dropped. A path 20000 folders deep is
    // built in full, and an empty path gives a file with an empty name.
    const FileTree t = FileTree::fromRead(
        torrentWithPaths({{"a//b.mkv", 1}, {"/lead.txt", 2}, {deep + "bottom.mkv", 3}, {"", 4}}),
        "x");
    EXPECT_EQ(t.path(0), "a/b.mkv");
    EXPECT_EQ(t.path(1), "lead.txt");
    EXPECT_EQ(t.depth(2), 20000u);
    EXPECT_EQ(t.name(3), QString());
    // The same deep path in a model: filtering by the file name shows the file under its 20000
    // folders. Toggling the root, whose one shown file starts checked, then clears the choice,
    // which reads as no value.
    FileSelectionModel m("/t/x.torrent", torrentWithPaths({{deep + "bottom.mkv", 3}}));
    m.setFilter("bottom");
    EXPECT_EQ(m.shownFileCount(), 1);
    m.toggle(m.tree().root());
    EXPECT_EQ(m.checkedValue(), std::nullopt);
    // A single file's name never makes folders, whatever it holds.
    TorrentReadResult single;
    // Status 0 and the Torrent structure are what the reader gives a readable torrent. The one
    // entry has an empty first path, as a single-file torrent's entry does.
    single.status = 0;
    single.structure = TorrentStructure::Torrent;
    single.entries.push_back({"", 0, "", 7});
    EXPECT_TRUE(FileTree::fromRead(single, "a/b.torrent").flat());
}

// Only the last extension counts and case is ignored, so d.en.srt is subtitles. Numbered parts
// such as r07 and .7z.001 are archives but r0a is not, and a trailing dot or no dot gives Other.
TEST(FileKind, ExtensionsDecideTheKind) {
    const std::pair<const char*, FileKind> cases[] = {
        {"a.MKV", FileKind::Video},       {"b.mp4", FileKind::Video},
        {"c.flac", FileKind::Audio},      {"d.en.srt", FileKind::Subtitles},
        {"e.ass", FileKind::Subtitles},   {"f.rar", FileKind::Archive},
        {"f.r07", FileKind::Archive},     {"f.7z.001", FileKind::Archive},
        {"g.jpeg", FileKind::Image},      {"h.nfo", FileKind::Other},
        {"noextension", FileKind::Other}, {"trailing.", FileKind::Other},
        {"x.rmvb", FileKind::Video},      {"y.r0a", FileKind::Other},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(fileKindOf(QString::fromLatin1(name)), kind) << name;
}

// One row of the box table: a filter set before the action, the action, and the checked value
// expected both under that filter and once it is cleared.
struct BoxCase {
    const char* what;
    QString filter;
    std::function<void(FileSelectionModel&)> act;
    // Checked files' indices joined by commas, "All" when every file is checked, or no value when
    // none is.
    std::optional<QString> checked;
};

TEST(FileSelectionModel, BoxesActOnTheShownFilesUnderThem) {
    auto folder = [](FileSelectionModel& m, const char16_t* name) {
        return folderNamed(m.tree(), QStringView(name));
    };
    // Unfiltered, files 0 to 4 start checked and S02 is partial, so toggling it checks file 5,
    // while toggling the full S01 clears 0, 1 and 2. Under "mkv", S02 shows only its checked file
    // 3, so the toggle clears file 3 and leaves the hidden file 4 alone. Under "S02", the
    // Subtitles kind clears file 4 only, since file 1 is not shown.
    const BoxCase cases[] = {
        {"nothing done: the media files", "", [](FileSelectionModel&) {}, "0,1,2,3,4"},
        {"a partial folder checks all", "",
         [&](FileSelectionModel& m) { m.toggle(folder(m, u"S02")); }, "0,1,2,3,4,5"},
        {"a full folder clears all", "",
         [&](FileSelectionModel& m) { m.toggle(folder(m, u"S01")); }, "3,4"},
        {"a filtered folder touches only what is shown", "mkv",
         [&](FileSelectionModel& m) { m.toggle(folder(m, u"S02")); }, "0,1,2,4"},
        {"a folder's name shows what is under it", "extras",
         [](FileSelectionModel& m) { m.selectAllClicked(false); }, "0,1,3,4"},
        {"select all over a filter", "E01",
         [](FileSelectionModel& m) {
             // Under "E01" four files are shown. Clearing them and then clicking the label checks
             // them again, which gives back the starting choice.
             m.selectAllClicked(false);
             m.selectAllLabelClicked();
         },
         "0,1,2,3,4"},
        {"a kind checks its shown files", "",
         [](FileSelectionModel& m) { m.setKindChecked(FileKind::Image, true); }, "0,1,2,3,4,5"},
        {"a kind clears its shown files", "S02",
         [](FileSelectionModel& m) { m.setKindChecked(FileKind::Subtitles, false); }, "0,1,2,3"},
        {"everything checked is all", "", [](FileSelectionModel& m) { m.selectAllClicked(true); },
         "All"},
    };
    for (const auto& c : cases) {
        // A fresh model for each case, so no case sees another's choice.
        FileSelectionModel m("/t/pack.torrent", seasonPack());
        m.setFilter(c.filter);
        c.act(m);
        EXPECT_EQ(m.checkedValue(), c.checked) << c.what;
        m.setFilter({});  // showing everything again changes no choice
        EXPECT_EQ(m.checkedValue(), c.checked) << c.what;
    }
}

TEST(FileSelectionModel, FolderAndSelectAllStatesFollowTheFiles) {
    FileSelectionModel m("/t/pack.torrent", seasonPack());
    const uint32_t s01 = folderNamed(m.tree(), u"S01"), s02 = folderNamed(m.tree(), u"S02");
    // By default files 0 to 4 are checked: all of S01 but only part of S02, so Select All is
    // partial.
    EXPECT_EQ(m.state(s01), ChoiceState::All);
    EXPECT_EQ(m.state(s02), ChoiceState::Some);
    EXPECT_EQ(m.selectAllState(), ChoiceState::Some);
    EXPECT_EQ(m.chosenCount(), 5);
    EXPECT_EQ(m.chosenBytes(), 1330u);
    m.setFilter("mkv");  // only chosen files shown: the box says all of them
    EXPECT_TRUE(m.selectAll());
    // Under "mkv" S02 shows only its checked file, so its box reads full as well.
    EXPECT_EQ(m.state(s02), ChoiceState::All);
    EXPECT_EQ(m.kindCount(FileKind::Video).shown, 3);
    EXPECT_EQ(m.kindCount(FileKind::Subtitles).shown, 0);
    // Unchecking file 0 takes one video and 100 bytes off the chosen totals.
    m.setChecked(0, false);
    EXPECT_EQ(m.state(s01), ChoiceState::Some);
    EXPECT_EQ(m.kindCount(FileKind::Video).chosen, 2);
    EXPECT_EQ(m.chosenCount(), 4);  // the footer counts every file, shown or not
    EXPECT_EQ(m.chosenBytes(), 1230u);
}

TEST(FileSelectionModel, FilterNarrowsRowsAndKeepsFoldersOfMatches) {
    FileSelectionModel m("/t/pack.torrent", seasonPack());
    const uint32_t s01 = folderNamed(m.tree(), u"S01"), extras = folderNamed(m.tree(), u"Extras");
    m.setFilter("e01");
    // Matching ignores case: "e01" shows four files, and the folders holding them stay so their
    // rows can be reached.
    EXPECT_EQ(m.shownFileCount(), 4);
    EXPECT_EQ(names(m, m.tree().root()), (std::vector<QString>{"S01", "S02"}));
    EXPECT_EQ(names(m, s01), (std::vector<QString>{"E01.mkv", "E01.srt"}));
    // Extras holds no match and is hidden, as is file 6 at the top.
    EXPECT_FALSE(m.isShown(extras));
    EXPECT_FALSE(m.isShown(6));
    // A filter of only spaces shows everything.
    m.setFilter("  ");
    EXPECT_EQ(m.shownFileCount(), 7);
    EXPECT_EQ(names(m, s01), (std::vector<QString>{"E01.mkv", "E01.srt", "Extras"}));
    m.setFilter("nothing like it");
    EXPECT_EQ(m.shownFileCount(), 0);
    EXPECT_TRUE(m.shownChildren(m.tree().root()).empty());
    // With nothing shown, Select All reads unchecked.
    EXPECT_FALSE(m.selectAll());
}

// Typing on looks again only at what is shown; every step, on and back, shows what the same
// text shows on a list filtered afresh, whatever the letters' case.
TEST(FileSelectionModel, TypingOnAndBackShowsWhatTheTextShowsAfresh) {
    const TorrentReadResult read = torrentWithPaths({{"Season 1/Extras/Making Of.MKV", 10},
                                                     {"Season 1/E01 Straße.mkv", 20},
                                                     {"Season 1/E02 ÄRGER.srt", 30},
                                                     {"Season 2/Extras.nfo", 40},
                                                     {"Season 2/E01.mkv", 50},
                                                     {"readme.txt", 60}});
    // Every shown node, folders included, in node order, so the two models compare row for row.
    const auto shown = [](const FileSelectionModel& m) {
        std::vector<uint32_t> nodes;
        for (uint32_t n = 0; n < m.tree().nodeCount(); ++n)
            if (m.isShown(n))
                nodes.push_back(n);
        return nodes;
    };
    const char* typed[] = {"E", "Ex", "Ext",    "Extras",   "Extras.",     "Extras",
                           "E", "E0", "E01",    "E01 s",    "E01 STRASSE", "E01 straße",
                           "",  "ä",  "äR",     "Är",       "mkv",         "MKV",
                           "m", "ma", "season", "season 2", "season 2/"};
    // One model is filtered step after step, while the other is built new for each text.
    FileSelectionModel typing("/t/pack.torrent", read);
    for (const char* text : typed) {
        typing.setFilter(QString::fromUtf8(text));
        FileSelectionModel afresh("/t/pack.torrent", read);
        afresh.setFilter(QString::fromUtf8(text));
        EXPECT_EQ(shown(typing), shown(afresh)) << text;
        EXPECT_EQ(typing.shownFileCount(), afresh.shownFileCount()) << text;
    }
    typing.setFilter(QString::fromUtf8("ärger"));
    EXPECT_EQ(typing.shownFileCount(), 1) << "case is folded";
}

TEST(FileSelectionModel, FoldersSortAmongTheirFiles) {
    FileSelectionModel m("/t/pack.torrent", seasonPack());
    m.sortColumn(2);  // size, descending
    // Folders sort by their summed sizes among the files beside them.
    EXPECT_EQ(names(m, m.tree().root()), (std::vector<QString>{"S01", "S02", "readme.txt"}));
    EXPECT_EQ(names(m, folderNamed(m.tree(), u"S01")),
              (std::vector<QString>{"Extras", "E01.mkv", "E01.srt"}));
    m.sortColumn(1);  // name, descending
    EXPECT_EQ(names(m, m.tree().root()), (std::vector<QString>{"S02", "S01", "readme.txt"}));
    // rowOf is the inverse of shownChildren: each shown node sits at the row it reports.
    for (uint32_t node : m.shownChildren(m.tree().root()))
        EXPECT_EQ(m.shownChildren(m.tree().root())[size_t(m.rowOf(node))], node);
    // Sorting changes rows only, never the choice.
    EXPECT_EQ(m.checkedValue(), QString("0,1,2,3,4"));
}

}  // namespace
}  // namespace fv
