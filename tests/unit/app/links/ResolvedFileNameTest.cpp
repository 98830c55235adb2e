/*
 * Checks the helpers that turn a downloaded link into a file name. contentDispositionName reads a
 * Content-Disposition header, urlFileName takes a name from a URL, and safeFileName makes a name
 * fit to be one path component inside the folder. cutToUtf8Bytes shortens text by its encoded
 * size, and freeFileName joins folder, stem and extension into a path no existing file holds. Most
 * checks are tables whose rows are named, so a failure names its case, and the freeFileName tests
 * create files in a temporary folder to force numbered names.
 */
#include "app/links/ResolvedFileName.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace fv {
namespace {

// One header row: name labels the generated test, input holds the raw header bytes, and expected
// is the decoded file name, empty when the header offers none.
struct NameCase {
    const char* name;
    QByteArray input;
    QString expected;
};

class DispositionTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(DispositionTable, FindsTheOfferedName) {
    EXPECT_EQ(contentDispositionName(GetParam().input), GetParam().expected);
}

// The rows fix the precedence. A filename* value wins over filename in either order, except that
// an unknown charset falls back to the plain filename. filename* needs the charset'language'value
// form, and without it, and with no plain filename, the result is empty. Parameter names match
// regardless of case.
INSTANTIATE_TEST_SUITE_P(
    Table, DispositionTable,
    ::testing::Values(
        NameCase{"Quoted", R"(attachment; filename="Big Buck.torrent")", "Big Buck.torrent"},
        NameCase{"Bare", "attachment; filename=a.nzb", "a.nzb"},
        NameCase{"EscapedQuote", R"(attachment; filename="say \"hi\".nzb")", R"(say "hi".nzb)"},
        NameCase{
            "ExtendedWins",
            R"(attachment; filename="fallback.torrent"; filename*=UTF-8''%C3%A9t%C3%A9.torrent)",
            QString::fromUtf8("\xc3\xa9t\xc3\xa9.torrent")},
        NameCase{"ExtendedFirst", "attachment; filename*=utf-8'en'x%20y.nzb; filename=z.nzb",
                 "x y.nzb"},
        NameCase{"ExtendedLatin1", "attachment; filename*=iso-8859-1''%E9.nzb",
                 QString::fromUtf8("\xc3\xa9.nzb")},
        NameCase{"ExtendedUnknownCharsetFallsBack",
                 "attachment; filename*=koi8-r''%C1.nzb; filename=plain.nzb", "plain.nzb"},
        NameCase{"ExtendedWithoutQuotes", "attachment; filename*=UTF-8%C3.nzb", ""},
        NameCase{"KeyCase", "Attachment; FileName=\"A.torrent\"", "A.torrent"},
        NameCase{"NoName", "inline", ""}, NameCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

class UrlNameTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(UrlNameTable, TakesTheLastSegment) {
    EXPECT_EQ(urlFileName(GetParam().input), GetParam().expected);
}

// The name is the last path segment before any query, so a '/' inside the query is ignored.
// Percent-decoding comes after the split, so %2F yields a '/' inside the returned name, as the
// Decoded row shows.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlNameTable,
    ::testing::Values(TextCase{"Plain", "https://h/d/x.torrent", "x.torrent"},
                      TextCase{"QueryIgnored", "https://h/get/x.nzb?id=5&k=a/b", "x.nzb"},
                      TextCase{"Decoded", "http://h/a%20b%2Fc.torrent", "a b/c.torrent"},
                      TextCase{"FolderOnly", "https://h/dl/", ""},
                      TextCase{"HostOnly", "https://h", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class SafeNameTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(SafeNameTable, StaysInsideTheFolder) {
    EXPECT_EQ(safeFileName(GetParam().input), GetParam().expected);
}

// Traced: in ../../etc/passwd each separator becomes '_', giving .._.._etc_passwd, and then the
// leading dots go, leaving _.._etc_passwd. '..' and blank input end empty and fall back to link,
// and control characters including 0x7f become '_'. Names are cut to 150 UTF-16 units, and the
// last row's 149 x plus a surrogate pair is cut to 149 so the pair stays whole.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeNameTable,
    ::testing::Values(TextCase{"Kept", "Sintel (2010) [1080p]", "Sintel (2010) [1080p]"},
                      TextCase{"Separators", "../../etc/passwd", "_.._etc_passwd"},
                      TextCase{"Backslash", "a\\b", "a_b"},
                      TextCase{"Hidden", "..hidden", "hidden"},
                      TextCase{"ParentOnly", "..", "link"},
                      TextCase{"Controls", QString("a\nb\tc") + QChar(0x7f), "a_b_c_"},
                      TextCase{"Blank", "   ", "link"}, TextCase{"Empty", "", "link"},
                      TextCase{"LongCut", QString(400, u'x'), QString(150, u'x')},
                      TextCase{"CutNeverSplitsAPair",
                               QString(149, u'x') + QString::fromUtf8("\xf0\x9f\x98\x80"),
                               QString(149, u'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// Sintel.TORRENT shows the extension is matched regardless of case, written in the given form and
// never appended twice. Each created file pushes the next call one number higher: with
// Sintel.torrent and Sintel (2).torrent present, the next is Sintel (3).torrent. The stem follows
// the safeFileName rules, so ../x becomes _x.
TEST(FreeFileName, NeverReplacesAFileAndNeverDoublesTheExtension) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    EXPECT_EQ(freeFileName(folder, "Sintel", "torrent"), folder + "Sintel.torrent");
    EXPECT_EQ(freeFileName(folder, "Sintel.TORRENT", "torrent"), folder + "Sintel.torrent");
    QFile(folder + "Sintel.torrent").open(QIODevice::WriteOnly);
    EXPECT_EQ(freeFileName(folder, "Sintel", "torrent"), folder + "Sintel (2).torrent");
    QFile(folder + "Sintel (2).torrent").open(QIODevice::WriteOnly);
    EXPECT_EQ(freeFileName(folder, "Sintel.torrent", "torrent"), folder + "Sintel (3).torrent");
    EXPECT_EQ(freeFileName(folder, "../x", "nzb"), folder + "_x.nzb");
}

struct LongNameCase {
    const char* name;
    QString base;
};

QString repeated(const char* utf8, int times) {
    return QString::fromUtf8(utf8).repeated(times);
}

class LongNameTable : public ::testing::TestWithParam<LongNameCase> {};

// A name in another script takes two to four bytes a character: 150 characters of it no
// longer fit the file system's 255 bytes.
TEST_P(LongNameTable, FitsTheFileSystemWithItsNumberAndExtension) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QString stem = safeFileName(GetParam().base);
    // The first pass creates its file at the end of the loop, so the second call must number the
    // name (2) and still fit 255 bytes with that suffix added.
    for (int copy = 1; copy <= 2; ++copy) {
        const QString path = freeFileName(folder, GetParam().base + ".torrent", "torrent");
        const QString name = path.mid(folder.size());
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(
            name.endsWith(copy == 1 ? QStringLiteral(".torrent") : QStringLiteral(" (2).torrent")));
        // Drops the extension, and on the second pass also the four characters of ' (2)'. What is
        // left must be a prefix of the safeFileName stem: the name may be cut shorter but never
        // altered.
        EXPECT_TRUE(stem.startsWith(name.left(name.lastIndexOf(u'.')).chopped(copy == 1 ? 0 : 4)));
        // A replacement character here would mean a cut landed inside a multi-byte sequence.
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    }
}

// The rows range from one byte per character for Latin up to four, so in every row but Latin the
// 255-byte limit, not the 150-character cut, decides how long the name can be.
INSTANTIATE_TEST_SUITE_P(
    Table, LongNameTable,
    ::testing::Values(LongNameCase{"Latin", QString(300, u'x')},
                      LongNameCase{"Chinese", repeated("\xe4\xb8\xad", 150)},
                      LongNameCase{"Emoji", repeated("\xf0\x9f\x98\x80", 75)},
                      LongNameCase{"JoinedEmoji",
                                   repeated("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"
                                            "\xe2\x80\x8d\xf0\x9f\x91\xa7",
                                            40)},
                      LongNameCase{"MixedScripts", repeated("a\xc3\xa9\xe4\xb8\xad", 60)}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    QString text;
    qsizetype maxBytes;
    QString expected;
};

class Utf8CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(Utf8CutTable, CutsBetweenCharacters) {
    // Cuts to at most maxBytes of UTF-8 without splitting a character. In ThreeByteNotSplit, 5
    // bytes hold one three-byte character but not two, so one is kept. A joined sequence and an
    // accented letter are kept whole or dropped whole, which leaves only x and only a in the last
    // two rows.
    EXPECT_EQ(cutToUtf8Bytes(GetParam().text, GetParam().maxBytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8CutTable,
    ::testing::Values(CutCase{"Fits", "abc", 3, "abc"}, CutCase{"Ascii", "abcdef", 4, "abcd"},
                      CutCase{"TwoByteNotSplit", QString::fromUtf8("a\xc3\xa9"), 2, "a"},
                      CutCase{"ThreeByteNotSplit", QString::fromUtf8("\xe4\xb8\xad\xe4\xb8\xad"), 5,
                              QString::fromUtf8("\xe4\xb8\xad")},
                      CutCase{"PairNotSplit", QString::fromUtf8("\xf0\x9f\x98\x80"), 3, ""},
                      CutCase{"SequenceNotSplit",
                              QString::fromUtf8("x\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"), 9,
                              "x"},
                      CutCase{"AccentStaysWithItsLetter", QString::fromUtf8("ae\xcc\x81"), 3, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
