/*
 * Tests IntakeText, which turns pasted text, dropped text/uri-list bytes and command-line
 * arguments into intake items plus refusals. Each item is either a link or an absolute local file
 * path. Each refusal carries a problem kind and a short preview. Most cases are parameterized
 * tables that compare items and problem lists in order, and the PrintTo overloads make failure
 * output name the case and shorten long items.
 */
#include "app/intake/IntakeText.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv {
namespace {

using Kind = IntakeItem::Kind;
using P = IntakeProblem;

// Shared base link; the tests append "&x=i" to make distinct copies.
const QString kMagnet = QStringLiteral(
    "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=A%20B&tr=udp%3A%2F%2Ft%3A1");

struct TextCase {
    const char* name;
    QString text;
    std::vector<IntakeItem> items;
    std::vector<P> refused;
};

// Lets gtest print a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Declared in fv, outside the anonymous namespace, so argument-dependent lookup finds it for
// IntakeItem. The text is cut to 80 units so a 30 KB link does not flood the log.
void PrintTo(const IntakeItem& item, std::ostream* os) {
    *os << (item.kind == Kind::Link ? "Link " : "File ") << item.text.left(80).toStdString();
}

namespace {

class IntakeFromText : public ::testing::TestWithParam<TextCase> {};

TEST_P(IntakeFromText, TakesLinksAndPathsAndRefusesTheRest) {
    const Intake intake = IntakeText::fromText(GetParam().text);
    EXPECT_EQ(intake.items, GetParam().items);
    std::vector<P> problems;
    for (const IntakeRefusal& r : intake.refused) {
        problems.push_back(r.problem);
        // The preview may be kPreviewUnits long plus one unit for the trailing ellipsis.
        EXPECT_LE(r.preview.size(), IntakeText::kPreviewUnits + 1);
        for (QChar c : r.preview)
            EXPECT_GE(c.unicode(), 0x20) << "a control character reaches the message";
    }
    EXPECT_EQ(problems, GetParam().refused);
}

// The lines differ only in their suffix, so the expected items in magnets(n) match the first n
// lines exactly.
QString manyMagnets(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << kMagnet + QStringLiteral("&x=%1").arg(i);
    return lines.join(u'\n');
}

std::vector<IntakeItem> magnets(int n) {
    std::vector<IntakeItem> items;
    for (int i = 0; i < n; ++i)
        items.push_back({Kind::Link, kMagnet + QStringLiteral("&x=%1").arg(i)});
    return items;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntakeFromText,
    ::testing::Values(
        TextCase{"MagnetWithSpacesAround", "  " + kMagnet + "\n", {{Kind::Link, kMagnet}}, {}},
        TextCase{"SchemeInAnyCase",
                 "MAGNET:?xt=urn:btih:abc",
                 {{Kind::Link, "MAGNET:?xt=urn:btih:abc"}},
                 {}},
        TextCase{"WebLinks",
                 "https://example.org/a.torrent\r\nHTTP://example.org/b.nzb",
                 {{Kind::Link, "https://example.org/a.torrent"},
                  {Kind::Link, "HTTP://example.org/b.nzb"}},
                 {}},
        TextCase{"SeveralLinksOnOneLine",
                 kMagnet + "  https://e.org/x.torrent",
                 {{Kind::Link, kMagnet}, {Kind::Link, "https://e.org/x.torrent"}},
                 {}},
        TextCase{"PathWithSpacesIsOnePiece",
                 "/home/ann/My Files/a b.torrent",
                 {{Kind::File, "/home/ann/My Files/a b.torrent"}},
                 {}},
        TextCase{"FileUrlIsDecoded", "file:///tmp/a%20b.nzb", {{Kind::File, "/tmp/a b.nzb"}}, {}},
        TextCase{"BlankLinesAreSkipped", "\n\n   \r\n", {}, {}},
        TextCase{"Garbage", "hello world, nothing here", {}, {P::NotLinkOrFile}},
        TextCase{"FtpIsNotTaken", "ftp://e.org/a.torrent", {}, {P::NotLinkOrFile}},
        TextCase{"RemoteFileUrl", "file://host/share/a.torrent", {}, {P::NotLinkOrFile}},
        TextCase{"RelativePath", "Downloads/a.torrent", {}, {P::RelativePath}},
        TextCase{"BareFileName", "a.nzb", {}, {P::RelativePath}},
        TextCase{"LinkOf30KB", kMagnet + "&tr=" + QString(30 * 1024, u'x'), {}, {P::TooLong}},
        TextCase{"LinkAtTheLimitIsTaken",
                 QString("https://e.org/") + QString(IntakeText::kMaxPieceUnits - 14, u'a'),
                 {{Kind::Link,
                   QString("https://e.org/") + QString(IntakeText::kMaxPieceUnits - 14, u'a')}},
                 {}},
        TextCase{"NulInsideALink",
                 QString("magnet:?xt=urn:btih:ab") + QChar(0) + "cd",
                 {},
                 {P::ControlCharacters}},
        TextCase{"TabInsideAPath", "/tmp/a\tb.torrent", {}, {P::ControlCharacters}},
        TextCase{"GoodLinesSurviveABadOne",
                 kMagnet + "\nnonsense\n/tmp/a.torrent",
                 {{Kind::Link, kMagnet}, {Kind::File, "/tmp/a.torrent"}},
                 {P::NotLinkOrFile}},
        TextCase{"HugeTextIsNotLookedInto",
                 kMagnet + "\n" + QString(IntakeText::kMaxTextUnits, u'z'),
                 {},
                 {P::TooLong}},
        TextCase{"TooManyLinksTakeTheFirstOnes",
                 manyMagnets(IntakeText::kMaxItems + 3),
                 magnets(IntakeText::kMaxItems),
                 {P::TooMany}}),
    [](const auto& info) { return std::string(info.param.name); });

// uriList holds raw bytes laid out as a browser or file manager drops them, with CRLF line ends.
struct UriListCase {
    const char* name;
    QByteArray uriList;
    std::vector<IntakeItem> items;
    std::vector<P> refused;
};

class IntakeFromUriList : public ::testing::TestWithParam<UriListCase> {};

// Lines starting with # are skipped. Web links keep their percent escapes, while file URLs are
// decoded as UTF-8, so %C3%A9 becomes é. A mailto link is refused.
TEST_P(IntakeFromUriList, TakesWhatABrowserOrFileManagerDrops) {
    const Intake intake = IntakeText::fromUriList(GetParam().uriList);
    EXPECT_EQ(intake.items, GetParam().items);
    std::vector<P> problems;
    for (const IntakeRefusal& r : intake.refused)
        problems.push_back(r.problem);
    EXPECT_EQ(problems, GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntakeFromUriList,
    ::testing::Values(UriListCase{"BrowserLink",
                                  "https://e.org/get?id=5&x=%2F\r\n",
                                  {{Kind::Link, "https://e.org/get?id=5&x=%2F"}},
                                  {}},
                      UriListCase{"CommentsAreSkipped",
                                  "# dragged from a page\r\nmagnet:?xt=urn:btih:ab\r\n",
                                  {{Kind::Link, "magnet:?xt=urn:btih:ab"}},
                                  {}},
                      UriListCase{"FilesFromAFileManager",
                                  "file:///tmp/a.torrent\r\nfile:///tmp/%C3%A9.nzb\r\n",
                                  {{Kind::File, "/tmp/a.torrent"},
                                   {Kind::File, QString::fromUtf8("/tmp/é.nzb")}},
                                  {}},
                      UriListCase{"MailtoIsRefused", "mailto:a@b.c\r\n", {}, {P::NotLinkOrFile}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentCase {
    const char* name;
    QString argument;
    QString expected;
};

class IntakeArgument : public ::testing::TestWithParam<ArgumentCase> {};

// Relative paths are resolved against the given folder and cleaned, so "x/../a.nzb" becomes
// "/work/dir/a.nzb". Links are returned untouched, and an empty argument stays empty.
TEST_P(IntakeArgument, LinksStayAsGivenPathsBecomeAbsolute) {
    EXPECT_EQ(IntakeText::argument(GetParam().argument, "/work/dir"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntakeArgument,
    ::testing::Values(
        ArgumentCase{"Empty", "", ""}, ArgumentCase{"Magnet", kMagnet, kMagnet},
        // Cleaning the path would fold "//" and make it a file in the folder.
        ArgumentCase{"WebLink", "https://e.org//a/../b.torrent", "https://e.org//a/../b.torrent"},
        ArgumentCase{"FileUrlFromTheDesktop", "file:///tmp/a%20b.torrent", "/tmp/a b.torrent"},
        ArgumentCase{"Relative", "x/../a.nzb", "/work/dir/a.nzb"},
        ArgumentCase{"Absolute", "/a.nzb", "/a.nzb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntakeText, TildeIsTheHomeFolder) {
    // A leading ~ is replaced by QDir::homePath().
    EXPECT_EQ(IntakeText::fromText(u"~/x.torrent").items,
              (std::vector<IntakeItem>{{Kind::File, QDir::homePath() + "/x.torrent"}}));
}

TEST(IntakeText, PreviewIsShortAndShowsNoControlCharacters) {
    // The 103-unit input is cut to kPreviewUnits plus U+2026. The NUL at index 2 shows as U+FFFD.
    const QString preview = IntakeText::preview(QString("ab") + QChar(0) + QString(100, u'c'));
    EXPECT_EQ(preview.size(), IntakeText::kPreviewUnits + 1);
    EXPECT_EQ(preview.at(2), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(preview.back(), QChar(0x2026));
}

}  // namespace
}  // namespace fv
