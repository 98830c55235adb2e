/*
 * Checks readableName, which turns raw name bytes into display text a terminal can print, and
 * fittedName, which appends a suffix while keeping the whole name within kNameMaxBytes. Each table
 * pairs raw bytes with the exact expected result.
 */
#include "upload/WatchedName.h"

#include <gtest/gtest.h>

#include "QStringPrinter.h"

namespace fv {
namespace {

TEST(WatchedName, ReadableNameEscapesWhatATerminalMustNotGetRaw) {
    const struct {
        const char* what;
        QByteArray raw;
        QString shown;
    } cases[] = {
        {"plain", "Show.S01.torrent", "Show.S01.torrent"},
        {"UTF-8 letters", "Sch\xc3\xb6n \xe2\x98\x83.torrent",
         QString::fromUtf8("Schön ☃.torrent")},
        {"four-byte character", "\xf0\x9f\x8e\xac.nzb", QString::fromUtf8("🎬.nzb")},
        {"Latin-1 byte", "caf\xe9.torrent", "caf\\xe9.torrent"},
        {"bytes that are no UTF-8", "\xff\xfe.torrent", "\\xff\\xfe.torrent"},
        {"escape sequence", "a\x1b[31mred.torrent", "a\\x1b[31mred.torrent"},
        {"newline and tab", "a\nb\tc.torrent", "a\\nb\\tc.torrent"},
        {"delete", "a\x7f.nzb", "a\\x7f.nzb"},
        {"C1 control",
         "a\xc2\x9b"
         "2J.torrent",
         "a\\x9b2J.torrent"},
        {"right-to-left override", "evil\xe2\x80\xaetnerrot.exe", "evil\\u202etnerrot.exe"},
        {"cut-short sequence", "a\xe2\x98.torrent", "a\\xe2\\x98.torrent"},
        {"overlong slash", "a\xc0\xaf.torrent", "a\\xc0\\xaf.torrent"},
        {"surrogate", "a\xed\xa0\x80.torrent", "a\\xed\\xa0\\x80.torrent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableName(c.raw), c.shown) << c.what;
}

TEST(WatchedName, FittedNameKeepsTheExtensionAndWholeCharacters) {
    // 83 snowmen × 3 bytes = 249 bytes.
    const QByteArray snowmen = QByteArray("\xe2\x98\x83").repeated(83);  // 249 bytes
    // Only the stem is cut, and the extension always stays. Trace: 247 x + ".torrent" + ".invalid"
    // is 263 bytes, so 8 are dropped, giving 239 + 8 + 8 = 255. For the snowmen, 249 + 4 + 10 =
    // 263 needs 8 dropped. Whole characters go, so 3 snowmen (9 bytes) are removed, leaving 254.
    // Bytes that are not UTF-8 are cut singly: 241 + 4 + 10 = 255.
    const struct {
        const char* what;
        QByteArray raw;
        QByteArray suffix;
        QByteArray fitted;
    } cases[] = {
        {"fits", "a.torrent", ".invalid", "a.torrent.invalid"},
        {"255 bytes and a suffix", QByteArray(247, 'x') + ".torrent", ".invalid",
         QByteArray(239, 'x') + ".torrent.invalid"},
        {"numbered", QByteArray(247, 'x') + ".torrent", ".invalid.12",
         QByteArray(236, 'x') + ".torrent.invalid.12"},
        {"no character cut in two", snowmen + ".nzb", ".invalid.1",
         QByteArray("\xe2\x98\x83").repeated(80) + ".nzb.invalid.1"},
        {"bytes that are no UTF-8 are cut anywhere", QByteArray(250, '\xff') + ".nzb", ".duplicate",
         QByteArray(241, '\xff') + ".nzb.duplicate"},
        {"no extension", QByteArray(255, 'y'), ".invalid", QByteArray(247, 'y') + ".invalid"},
    };
    for (const auto& c : cases) {
        const QByteArray fitted = fittedName(c.raw, c.suffix);
        EXPECT_EQ(fitted, c.fitted) << c.what;
        EXPECT_LE(fitted.size(), kNameMaxBytes) << c.what;
    }
}

}  // namespace
}  // namespace fv
