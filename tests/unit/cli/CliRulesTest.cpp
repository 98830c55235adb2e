// The plain rules of fvctl: the --files argument, the language file's message section, the
// reading of a failed router reply and the words for the router's upload answers.
#include <gtest/gtest.h>

#include "ClassifiedReply.h"
#include "cli/CliExit.h"
#include "cli/FileChoice.h"
#include "cli/RouterFailure.h"
#include "cli/UploadAnswer.h"
#include "cli/WatchFrame.h"
#include "i18n/LanguageFile.h"
#include "i18n/MessageTexts.h"
#include "upload/FileSelectionModel.h"

namespace fv::cli {
namespace {

TEST(FileChoiceParse, AcceptsAllOrWholeNumbers) {
    const struct {
        const char* text;
        bool valid;
        bool all;
        std::vector<int> ids;
    } cases[] = {
        {"all", true, true, {}},
        {" All ", true, true, {}},
        {"0", true, false, {0}},
        {"5,0,2", true, false, {0, 2, 5}},
        {"2, 2 ,3", true, false, {2, 3}},
        {"", false, false, {}},
        {"1,", false, false, {}},
        {",1", false, false, {}},
        {"-1", false, false, {}},
        {"+1", false, false, {}},
        {"1.5", false, false, {}},
        {"0x1", false, false, {}},
        {"1 2", false, false, {}},
        {"alll", false, false, {}},
        {"9999999999", false, false, {}},
        {"١", false, false, {}},  // a digit of another script is not an ID
    };
    for (const auto& c : cases) {
        const auto choice = FileChoice::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(choice.has_value(), c.valid) << c.text;
        if (!choice)
            continue;
        EXPECT_EQ(choice->all, c.all) << c.text;
        EXPECT_EQ(choice->ids, c.ids) << c.text;
    }
}

TEST(FileChoiceParse, HugeListIsRefused) {
    QStringList many;
    // 100001 entries, each valid on its own; the list as a whole is refused for its length.
    for (int i = 0; i < 100001; ++i)
        many << QStringLiteral("1");
    EXPECT_FALSE(FileChoice::parse(many.join(',')).has_value());
}

// A three-file multi-file torrent with indexes 0 to 2, so IDs 0 to 2 exist and 3 and up do not.
TorrentReadResult threeFiles() {
    TorrentReadResult read;
    read.status = 0;
    read.multiFile = 1;
    read.structure = TorrentStructure::Torrent;
    for (int i = 0; i < 3; ++i)
        read.entries.push_back({"f" + std::to_string(i) + ".txt", i, "none", 10});
    return read;
}

TEST(FileChoiceApply, ChecksExactlyTheChosenRows) {
    const struct {
        const char* text;
        std::vector<int> unknown;
        std::optional<QString> value;
    } cases[] = {
        {"1", {}, QStringLiteral("1")},       {"2,0", {}, QStringLiteral("0,2")},
        {"0,1,2", {}, QStringLiteral("All")}, {"all", {}, QStringLiteral("All")},
        {"1,3,4", {3, 4}, std::nullopt},  // nothing changes: no row was preselected
    };
    for (const auto& c : cases) {
        FileSelectionModel model(QStringLiteral("/t/x.torrent"), threeFiles());
        const auto choice = FileChoice::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(choice) << c.text;
        EXPECT_EQ(choice->applyTo(model), c.unknown) << c.text;
        EXPECT_EQ(model.checkedValue(), c.value) << c.text;
    }
}

TEST(FileChoiceMatching, ShellPatternsOnThePathInsideTheTorrent) {
    TorrentReadResult read;
    read.status = 0;
    read.multiFile = 1;
    read.structure = TorrentStructure::Torrent;
    // Four files: two seasons, a subfolder, and a name made of characters that are special in
    // patterns.
    for (const char* path : {"S01/E01.mkv", "S01/Subs/E01.srt", "S02/E01.mkv", "S02/[x] e?.txt"}) {
        TorrentFileEntry e;
        e.index = int(read.entries.size());
        e.fullPath = path;
        e.length = 1;
        read.entries.push_back(e);
    }
    const FileSelectionModel model(QStringLiteral("/t/x.torrent"), read);
    const struct {
        QStringList patterns;
        std::vector<int> ids;
    } cases[] = {
        {{"*.mkv"}, {0, 2}},
        {{"s01/*"}, {0, 1}},  // letters of either case; * crosses into Subs
        {{"S0?/E01.*"}, {0, 2}},
        {{"*.srt", "S02/*.mkv"}, {1, 2}},
        {{"S02/\\[x] e\\?.txt"}, {3}},  // brackets and ? taken literally when escaped
        {{"E01.mkv"}, {}},              // the whole path must match
        {{"*.avi"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileChoice::matching(c.patterns, model).ids, c.ids)
            << c.patterns.join(' ').toStdString();
}

TEST(MessageLanguageSection, LanguageNamesPickSections) {
    const struct {
        const char* name;
        const char* section;
    } cases[] = {
        {"German", "GERMAN"},
        {"gERMAN", "GERMAN"},
        {"Chinese(Traditional)", "CHINESE_T"},
        {"chinese(simplified)", "CHINESE_S"},
        {"Brazilian", "BRAZILIAN"},
        {"Ukrainian", "UKRAINIAN"},
        {"", "ENGLISH"},
        {"Klingon", "ENGLISH"},
        {"German ", "ENGLISH"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFile::sectionFor(QString::fromUtf8(c.name)), c.section) << c.name;
}

TEST(MessageLanguageSection, ReadsOneSectionOfAnyEncoding) {
    // Section names match without regard to case, so "[French]" is read for FRENCH. Lines starting
    // with ";" and lines with no "=" or no key are skipped. Keys and values are trimmed, the first
    // of a repeated key wins over "second", and an empty value is kept. The result is exactly two
    // entries.
    const QByteArray text =
        "[ENGLISH]\nFormMainMsg6=Online\n[French]\r\n; comment=x\r\nFormMainMsg6 = En ligne \r\n"
        "FormMainMsg6=second\r\nFormMainMsg9=\r\nno equals sign\r\n=value without key\r\n"
        "[GERMAN]\nFormMainMsg6=Verbunden\n";
    QByteArray utf16("\xFF\xFE");
    const QString asText = QString::fromUtf8(text);
    // The same text as UTF-16 behind an FF FE byte order mark; utf16() gives two bytes per code
    // unit in the machine's order.
    utf16.append(reinterpret_cast<const char*>(asText.utf16()), asText.size() * 2);
    // Plain UTF-8, UTF-8 behind an EF BB BF byte order mark, and UTF-16 must all read the same; a
    // section that is absent reads as empty.
    for (const QByteArray& bytes : {text, QByteArray("\xEF\xBB\xBF") + text, utf16}) {
        const auto french = LanguageFile::readSection(bytes, QStringLiteral("FRENCH"));
        ASSERT_EQ(french.size(), 2u);
        EXPECT_EQ(french.at("FormMainMsg6"), "En ligne");
        EXPECT_EQ(french.at("FormMainMsg9"), "");
        EXPECT_TRUE(LanguageFile::readSection(bytes, QStringLiteral("ITALIAN")).empty());
    }
    // A 5000-character value is cut to kMaxValueChars.
    const QByteArray longValue = "[X]\nk=" + QByteArray(5000, 'a') + "\n";
    EXPECT_EQ(LanguageFile::readSection(longValue, "X").at("k").size(),
              LanguageFile::kMaxValueChars);
}

TEST(MessageLanguageSection, MissingKeysKeepTheEnglishDefault) {
    std::map<QString, QString> section{
        {"formmainmsg6", "En ligne"}, {"FormMainMsg9", ""}, {"Unknown", "x"}};
    MessageTexts texts;
    texts.set(Msg::FormMainMsg5, QStringLiteral("left over from an earlier language"));
    // Keys match without regard to case and unknown keys are ignored, so 2 of the 3 entries apply.
    EXPECT_EQ(texts.apply(section), 2);
    EXPECT_EQ(texts[Msg::FormMainMsg6], "En ligne");
    EXPECT_EQ(texts[Msg::FormMainMsg9], "");  // an empty value is an empty text
    // A text the section lacks goes back to the English default rather than keeping the value set
    // before apply.
    EXPECT_EQ(texts[Msg::FormMainMsg5],
              "Offline: Please click the settings button to setup FV Server Address!");
    EXPECT_EQ(MessageTexts::english()[Msg::FormMainMsg6], "Online") << "the English set stays";
}

TEST(RouterFailureKind, StatusAndTransportErrorDecide) {
    using K = RouterFailure::Kind;
    const struct {
        const char* what;
        HttpResponse reply;
        K kind;
        int exitCode;
    } cases[] = {
        {"refused", test::transportFailure(TransportError::Refused), K::Refused, kExitRefused},
        {"host unknown", test::transportFailure(TransportError::HostNotFound), K::HostNotFound,
         kExitOffline},
        {"time-out", test::transportFailure(TransportError::ReadTimedOut), K::NoAnswer,
         kExitOffline},
        {"nothing at all", {}, K::NoAnswer, kExitOffline},
        {"account", test::answered(401, "HTTP/1.1 401 Unauthorized"), K::Rejected, kExitRejected},
        {"busy", test::answered(600, "HTTP/1.1 600 Other user"), K::Busy, kExitBusy},
        {"other page", test::answered(200, "HTTP/1.1 200 OK", "<?xml version=\"1.0\"?><page/>"),
         K::NotAReport, kExitOffline},
        {"server error", test::answered(500, "HTTP/1.1 500 Internal"), K::NoAnswer, kExitOffline},
    };
    for (const auto& c : cases) {
        // fvctl tells these apart after reading the task report.
        const RouterFailure f = RouterFailure::of(test::classified(c.reply, true));
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.exitCode, c.exitCode) << c.what;
        // Every kind comes with a message text.
        EXPECT_FALSE(f.message.isEmpty()) << c.what;
    }
}

// A terminal is drawn over from the top left, every line clearing the rest of the old one and
// the screen below cleared: nothing scrolls. A pipe gets time-stamped lists one after another.
TEST(WatchFrames, TerminalRedrawsInPlacePipeAppendsStampedLists) {
    const QDateTime at(QDate(2025, 3, 4), QTime(5, 6, 7));
    const QStringList lines = {"ID  Name", "7   a.iso"};
    const struct {
        bool terminal;
        bool first;
        QString expected;
    } cases[] = {
        {true, true,
         "\x1b[2J\x1b[H2025-03-04T05:06:07  (Ctrl+C ends)\x1b[K\nID  Name\x1b[K\n7   "
         "a.iso\x1b[K\n\x1b[J"},
        {true, false,
         "\x1b[H2025-03-04T05:06:07  (Ctrl+C ends)\x1b[K\nID  Name\x1b[K\n7   a.iso\x1b[K\n\x1b[J"},
        {false, true, "--- 2025-03-04T05:06:07\nID  Name\n7   a.iso\n"},
        {false, false, "--- 2025-03-04T05:06:07\nID  Name\n7   a.iso\n"},
    };
    // For a pipe the output is the same whether or not the frame is the first.
    for (const auto& c : cases)
        EXPECT_EQ(WatchFrame::draw(lines, c.terminal, at, c.first).toStdString(),
                  c.expected.toStdString())
            << c.terminal << c.first;
}

TEST(UploadAnswerWords, EveryCodeHasItsWord) {
    const struct {
        int code;
        const char* word;
        bool sent;
        int exitCode;
    } cases[] = {
        {0, "done", true, kExitOk},
        {1, "done", true, kExitOk},
        {2, "refused", false, kExitUploadFailed},
        {3, "already exists", true, kExitExists},
        {4, "full", false, kExitFull},
        {5, "full", false, kExitFull},
        {6, "full", false, kExitFull},
        {7, "full", false, kExitFull},
        {8, "full", false, kExitFull},
        {9, "cannot connect", false, kExitOffline},
        {10, "cannot connect", false, kExitOffline},
        {13, "answer not understood", false, kExitUploadFailed},
        {-1, "cannot connect", false, kExitOffline},
    };
    for (const auto& c : cases) {
        const UploadAnswer a = UploadAnswer::of(c.code);
        EXPECT_EQ(a.word, c.word) << c.code;
        EXPECT_EQ(a.sent, c.sent) << c.code;
        EXPECT_EQ(a.exitCode, c.exitCode) << c.code;
        // A missing file only explains a transfer that got no answer.
        const UploadAnswer gone = UploadAnswer::of(c.code, true);
        EXPECT_EQ(gone.word, c.code == 10 ? QString("file is missing") : QString(c.word)) << c.code;
        EXPECT_EQ(gone.exitCode, c.code == 10 ? kExitBadInput : c.exitCode) << c.code;
    }
}

}  // namespace
}  // namespace fv::cli
