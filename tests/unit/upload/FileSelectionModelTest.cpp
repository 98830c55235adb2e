/*
 * Checks the model behind the file-selection window: it turns a read torrent, or an NZB file, into
 * a file tree with preselected rows, and reports the choice through checkedValue as "All", a comma
 * list of the torrent's own file indices, or nothing. Most tests build a TorrentReadResult by hand
 * with multi(), while others write a file to a scratch directory and go through
 * FileSelectionModel::open, as the window does. Unreadable, damaged or unsafe torrents leave the
 * model with a format error, no rows and nothing to queue. User actions such as toggle, the
 * select-all box and label, filters and column sorts change the model's state, which the tests
 * read back after each step.
 */
#include "upload/FileSelectionModel.h"

#include <QFile>

#include <gtest/gtest.h>

#include "Bencode.h"
#include "QStringPrinter.h"
#include "TestEnvironment.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

// Each entry takes its position as its index; the third field "none" makes the first field a
// top-level file name, whereas a real name there makes the first field a folder, as in the Subs
// case.
TorrentReadResult multi(const std::vector<std::pair<std::string, uint64_t>>& files) {
    TorrentReadResult r;
    r.status = 0;
    r.multiFile = 1;
    r.structure = TorrentStructure::Torrent;
    for (const auto& [name, length] : files)
        r.entries.push_back({name, int(r.entries.size()), "none", length});
    return r;
}

// Under 1024 bytes sizes are whole bytes, under 1048576 kilobytes with one decimal, and above that
// megabytes even at 5 GiB (5120.0MB); 1048575 bytes is 1023.999 KB, which rounds to "1024.0KB" yet
// stays in KB. The decimal separator follows the locale.
TEST(FileSelectionModel, SizeTextsUseUnitBoundsAndLocaleSeparator) {
    const QLocale en(QLocale::English), de(QLocale::German);
    const std::tuple<uint64_t, QLocale, QString> cases[] = {
        {0, en, "0B"},
        {1023, en, "1023B"},
        {1024, en, "1.0KB"},
        {1536, de, "1,5KB"},
        {1048575, en, "1024.0KB"},
        {1048576, en, "1.0MB"},
        {5368709120ULL, en, "5120.0MB"},
        {5368709120ULL, de, "5120,0MB"},
    };
    for (const auto& [length, locale, text] : cases)
        EXPECT_EQ(FileSelectionModel::sizeText(length, locale), text) << length;
}

// chosen is the expected preselection per file; checked is the expected checkedValue, nullopt when
// nothing is chosen.
struct PreselectCase {
    std::vector<std::pair<std::string, uint64_t>> files;
    std::vector<bool> chosen;
    std::optional<QString> checked;
};

// Preselection matches media extensions in the name and is case-sensitive: "x.rar" is chosen but
// "x.RAR" is not. With every file chosen the value is "All" rather than the full index list.
TEST(FileSelectionModel, MediaFilesArePreselectedBySubstring) {
    const PreselectCase cases[] = {
        {{{"a.mkv", 1}, {"b.nfo", 1}, {"c.srt", 1}}, {true, false, true}, "0,2"},
        {{{"x.RAR", 1}, {"x.rar", 1}, {"clip.rmvb", 1}}, {false, true, true}, "1,2"},
        {{{"readme.txt", 1}, {"cover.jpg", 1}}, {false, false}, std::nullopt},
        {{{"a.flac", 1}, {"b.iso", 1}}, {true, true}, "All"},
    };
    for (const auto& c : cases) {
        FileSelectionModel m("/t/x.torrent", multi(c.files), QLocale(QLocale::English));
        ASSERT_EQ(size_t(m.fileCount()), c.chosen.size());
        for (size_t i = 0; i < c.chosen.size(); ++i)
            EXPECT_EQ(m.isChecked(int(i)), c.chosen[i]) << m.tree().path(uint32_t(i)).toStdString();
        EXPECT_EQ(m.checkedValue(), c.checked);
    }
}

TEST(FileSelectionModel, SingleFileTorrentIsOneChosenRowNamedAfterTheTorrent) {
    TorrentReadResult r;
    r.status = 0;
    r.structure = TorrentStructure::Torrent;
    // A single-file torrent has one entry with an empty name; the row takes the torrent file's own
    // name instead.
    r.entries.push_back({"", 0, "", 7});
    FileSelectionModel m("/home/u/Some Show.torrent", r);
    ASSERT_EQ(m.fileCount(), 1);
    EXPECT_EQ(m.tree().name(0), QString("Some Show.torrent"));
    EXPECT_EQ(m.sizeText(m.tree().size(0)), "7B");
    // The one row is chosen from the start, so the box is set and the value is All.
    EXPECT_TRUE(m.selectAll());
    EXPECT_EQ(m.checkedValue(), QString("All"));
}

TEST(FileSelectionModel, UnreadableOrEmptyTorrentShowsFormatErrorAndQueuesNothing) {
    TorrentReadResult failed;  // status -1
    TorrentReadResult empty;
    empty.status = 0;
    // A failed read and a readable but empty one both give a format error with the torrent's file
    // name in the title.
    for (const auto& r : {failed, empty}) {
        FileSelectionModel m("/d/bad.torrent", r);
        EXPECT_TRUE(m.formatError());
        EXPECT_EQ(m.title(), "bad.torrent - Wrong Format of Bt File.");
        EXPECT_EQ(m.fileCount(), 0);
        EXPECT_EQ(m.checkedValue(), std::nullopt);
    }
}

// A torrent cut short still names its files; it is refused here instead of by the router.
TEST(FileSelectionModel, DamagedTorrentListsNothingAndQueuesNothing) {
    // Each damaged structure is refused even though four entries were read, so no file of a
    // partial torrent can be queued.
    for (const TorrentStructure damage : {TorrentStructure::Truncated, TorrentStructure::NotBencode,
                                          TorrentStructure::NotTorrent}) {
        TorrentReadResult r = multi({{"a.mkv", 1}, {"b.mkv", 2}, {"c.mkv", 3}, {"d.mkv", 4}});
        r.structure = damage;
        FileSelectionModel m("/d/cut.torrent", r);
        EXPECT_TRUE(m.formatError());
        EXPECT_EQ(m.title(), "cut.torrent - Wrong Format of Bt File.");
        EXPECT_EQ(m.fileCount(), 0);
        EXPECT_EQ(m.checkedValue(), std::nullopt);
    }
}

// A torrent naming a path outside its folder is refused whole, read from the file as the
// window reads it: no row (no ".." folder), nothing to queue, and the title names the path
// with its control characters escaped.
TEST(FileSelectionModel, UnsafePathRefusesTheTorrentAndNamesThePath) {
    // Each case rewrites the same scratch file with one harmless file and one unsafe path; the one
    // bad path refuses the whole torrent, fine.mkv included.
    test::ScratchDir dir;
    const struct {
        const char* what;
        std::vector<std::string> path;
        const char* shown;
    } cases[] = {
        {"parent", {"..", "..", "x.mkv"}, "\"../../x.mkv\""},
        {"escape", {"a\x1b[2J.mkv"}, "\"a\\x1b[2J.mkv\""},
        {"absolute", {"/etc", "cron.d"}, "\"/etc/cron.d\""},
    };
    for (const auto& c : cases) {
        const QString path = dir.file("unsafe.torrent");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(
            test::multiFileTorrent({{1, {"fine.mkv"}, {}}, {2, c.path, {}}})));
        f.close();
        const FileSelectionModel m = FileSelectionModel::open(path);
        EXPECT_TRUE(m.formatError()) << c.what;
        EXPECT_EQ(m.fileCount(), 0) << c.what;
        EXPECT_EQ(m.checkedValue(), std::nullopt) << c.what;
        // The refusal shows the path joined with "/" and quoted, with the escape byte written as
        // \x1b.
        EXPECT_TRUE(m.refusal().contains(QString::fromUtf8(c.shown))) << m.refusal().toStdString();
        EXPECT_TRUE(m.title().startsWith("unsafe.torrent - ")) << c.what;
        EXPECT_TRUE(m.title().contains(m.refusal())) << c.what;
        // No character below 0x20 and no DEL may reach the title, whatever the torrent contained.
        for (const QChar ch : m.title())
            EXPECT_FALSE(ch.unicode() < 0x20 || ch.unicode() == 0x7F) << c.what;
    }
}

TEST(FileSelectionModel, NzbFileIsOneRowConfirmedAsAll) {
    test::ScratchDir dir;
    // The upper-case ".NZB" extension is still taken as an NZB file.
    const QString path = dir.file("show.NZB");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file's 2048 bytes become the single row's size, shown as "2.0KB".
    f.write(QByteArray(2048, 'n'));
    f.close();
    const FileSelectionModel m = FileSelectionModel::open(path, QLocale(QLocale::English));
    EXPECT_TRUE(m.isNzb());
    EXPECT_FALSE(m.formatError());
    EXPECT_EQ(m.title(), "show.NZB");
    ASSERT_EQ(m.fileCount(), 1);
    EXPECT_EQ(m.sizeText(m.tree().size(0)), "2.0KB");
    EXPECT_EQ(m.checkedValue(), QString("All"));
}

TEST(FileSelectionModel, SubFolderFilesSitInTheirFolder) {
    TorrentReadResult r = multi({{"top.mkv", 1}});
    r.entries.push_back({"Subs", 1, "en.srt", 2});
    FileSelectionModel m("/t/x.torrent", r);
    const FileTree& t = m.tree();
    EXPECT_EQ(t.path(0), "top.mkv");
    EXPECT_EQ(t.path(1), "Subs/en.srt");
    EXPECT_EQ(t.name(1), QString("en.srt"));
    ASSERT_TRUE(t.isFolder(t.parent(1)));
    EXPECT_EQ(t.name(t.parent(1)), QString("Subs"));
    // The root shows two rows, top.mkv and the Subs folder, not the folder's file.
    EXPECT_EQ(m.shownChildren(t.root()).size(), 2u);
    EXPECT_EQ(m.checkedValue(), QString("All"));  // .mkv, and .srt by the folder's file
}

TEST(FileSelectionModel, ChoosingByHandOrSelectAllGivesAll) {
    // Names without extensions match no media type, so nothing is preselected.
    FileSelectionModel m("/t/x.torrent", multi({{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(m.checkedValue(), std::nullopt);
    for (uint32_t file = 0; file < 3; ++file) {
        // The box stays unset until the third toggle completes the set.
        EXPECT_FALSE(m.selectAll()) << "the box shows the real state";
        m.toggle(file);
    }
    EXPECT_TRUE(m.selectAll()) << "every file chosen by hand sets the box";
    EXPECT_EQ(m.checkedValue(), QString("All"));
    m.toggle(1);
    // Unchoosing one of three files gives the partial state and the indices of the other two.
    EXPECT_EQ(m.selectAllState(), ChoiceState::Some);
    EXPECT_EQ(m.checkedValue(), QString("0,2"));
    LogCapture log;
    // A label click from the partial state chooses every file and logs the handler's name; a
    // second click clears the choice.
    m.selectAllLabelClicked();
    EXPECT_TRUE(m.selectAll());
    EXPECT_TRUE(log.contains("ChkBoxSelectAll_BtSelectClick()"));
    EXPECT_EQ(m.checkedValue(), QString("All"));
    m.selectAllLabelClicked();
    EXPECT_EQ(m.checkedValue(), std::nullopt);
}

// A hybrid torrent pads its files to piece boundaries with ".pad/N" files: nothing to choose,
// so they are not shown, not counted and not sent, while the other files keep their indices.
TEST(FileSelectionModel, PaddingFilesOfAHybridTorrentAreLeftOut) {
    TorrentReadResult r = multi({{"film.mkv", 3000}});
    // Padding entries take indices 1 and 3 among the real files at 0, 2 and 4.
    r.entries.push_back({".pad", 1, "1000", 1000});
    r.entries.push_back({"film.srt", 2, "none", 40});
    r.entries.push_back({".pad", 3, "24", 24});
    r.entries.push_back({"notes.txt", 4, "none", 2});
    FileSelectionModel m("/t/x.torrent", r);
    const FileTree& t = m.tree();
    EXPECT_EQ(m.choosableFileCount(), 3);
    std::vector<QString> rows;
    for (uint32_t node : m.shownChildren(t.root()))
        rows.push_back(t.path(node));
    EXPECT_EQ(rows, (std::vector<QString>{"film.mkv", "film.srt", "notes.txt"}));
    EXPECT_EQ(m.checkedValue(), QString("0,2")) << "preselected media, no padding";
    m.selectAllClicked(true);
    EXPECT_EQ(m.chosenCount(), 3);
    // Only real files count: 3000 + 40 + 2 = 3042 bytes.
    EXPECT_EQ(m.chosenBytes(), 3042u);
    EXPECT_EQ(m.checkedValue(), QString("All"));
    m.setFilter("pad");
    EXPECT_EQ(m.shownFileCount(), 0) << "not even a filter finds them";
    m.setFilter("");
    // Index 1 is a padding file and is dropped, leaving only index 4.
    m.chooseExactly(std::vector<int>{1, 4});
    EXPECT_EQ(m.checkedValue(), QString("4"));
    // A folder of that name deeper down is an ordinary folder.
    TorrentReadResult deep = multi({{"a.mkv", 1}});
    // The fifth field gives the full path; a ".pad" folder below another folder does not mark
    // padding, so this entry counts and there are 2 choosable files.
    deep.entries.push_back({"extras", 1, ".pad", 1, "extras/.pad/0"});
    EXPECT_EQ(FileSelectionModel("/t/y.torrent", deep).choosableFileCount(), 2);
}

// reversed selects the other list-control family, clicks are the column indices clicked in order,
// and state is the expected sortState.
struct SortCase {
    bool reversed;
    std::vector<int> clicks;
    std::vector<int> ids;  // row order after the clicks
    int state;
};

// sortState is twice the column, plus 1 after a second click on it: column 0 gives 0 then 1,
// column 2 gives 4 then 5. Without reversed the first click sorts descending, so sizes give c.nfo,
// b.mkv, A.srt ({2, 0, 1}); with reversed it sorts ascending.
TEST(FileSelectionModel, SortKeysAndDirections) {
    // ids: 0 "b.mkv" 2 KB, 1 "A.srt" 10 B, 2 "c.nfo" 1 MB
    const SortCase cases[] = {
        {false, {0}, {2, 1, 0}, 0},  // first click on ID after opening: descending
        {false, {0, 0}, {0, 1, 2}, 1}, {false, {1}, {2, 0, 1}, 2},  // names descending, case folded
        {false, {1, 1}, {1, 0, 2}, 3}, {false, {2}, {2, 0, 1}, 4}, {false, {2, 2}, {1, 0, 2}, 5},
        {true, {0}, {0, 1, 2}, 0},  // the other list control family: swapped
        {true, {2}, {1, 0, 2}, 4},
    };
    for (const auto& c : cases) {
        // Only b.mkv and A.srt are media, so the value checked after sorting stays "0,1".
        FileSelectionModel m("/t/x.torrent",
                             multi({{"b.mkv", 2048}, {"A.srt", 10}, {"c.nfo", 1 << 20}}),
                             QLocale(QLocale::English), c.reversed);
        for (int col : c.clicks)
            m.sortColumn(col);
        std::vector<int> ids;
        for (uint32_t node : m.shownChildren(m.tree().root()))
            ids.push_back(int(node));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(m.sortState(), c.state);
        // The choice still names the torrent's files, in ascending order.
        EXPECT_EQ(m.checkedValue(), QString("0,1"));
    }
}

}  // namespace
}  // namespace fv
