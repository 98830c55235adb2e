#include "platform/PrintableText.h"

#include <gtest/gtest.h>

#include "platform/DebugLog.h"

namespace fv {
namespace {

struct BytesCase {
    const char* name;
    std::string in;
    std::string out;
};

// Each case is a way outside text has tried to act on a terminal or forge a log line.
TEST(PrintableText, EscapesWhatATerminalWouldActOn) {
    const BytesCase cases[] = {
        {"Plain", "film.mkv", "film.mkv"},
        {"ClearScreen", "esc\x1b[2J.mkv", "esc\\x1b[2J.mkv"},
        {"Bell",
         "a\x07"
         "b",
         "a\\x07b"},
        {"CarriageReturnOverwrite", "ok\rFAKE", "ok\\rFAKE"},
        {"ForgedLine", "a\n==FV2.2== forged", "a\\n==FV2.2== forged"},
        {"Nul", std::string("a\0b", 3), "a\\x00b"},
        {"Tab", "a\tb", "a\\tb"},
        {"Delete", "a\x7f", "a\\x7f"},
        {"C1Csi",
         "a\xc2\x9b"
         "31m",
         "a\\x9b31m"},
        {"RightToLeftOverride",
         "exe.\xe2\x80\xae"
         "vkm",
         "exe.\\u202evkm"},
        {"LoneContinuationByte",
         "a\x9b"
         "b",
         "a\\x9bb"},
        {"CutSequence", "a\xe2\x80", "a\\xe2\\x80"},
        {"OverlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
        {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"WideCharactersKept", "\xe5\x86\xac\xf0\x9f\x8e\xac", "\xe5\x86\xac\xf0\x9f\x8e\xac"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableBytes(c.in), c.out) << c.name;
        // The same text held as a QString (not-UTF-8 bytes are lost on the way in there).
        const QString text = QString::fromUtf8(c.in.data(), qsizetype(c.in.size()));
        if (text.toUtf8().toStdString() == c.in) {
            EXPECT_EQ(printableText(text).toStdString(), c.out) << c.name;
        }
    }
}

TEST(PrintableText, KeepsWhatTheWriterAskedFor) {
    EXPECT_EQ(printableBytes("line\r\n", true), "line\r\n");
    EXPECT_EQ(printableBytes("a\nb\n", true), "a\\nb\n");
    EXPECT_EQ(printableBytes("line\r\n", false), "line\\r\\n");
    EXPECT_EQ(printableText(u"id\tname", true), QStringLiteral("id\tname"));
    EXPECT_EQ(printableText(u"a\x1b"
                            "b\tc",
                            true),
              QStringLiteral("a\\x1bb\tc"));
}

// Found by the login reply's fuzz target: the letters of an escape completed an encoded password
// that a reply had cut with the byte the escape stands for.
TEST(PrintableText, AnEscapeNeverSpellsASecret) {
    DebugLog::addSecret("cD4/fnPDvHc=");
    LogCapture log;
    DebugLog::write(
        std::string("awthkey\xc3\xb9\x99\x9c"
                    "D4/fnPDvHc=\x01"));
    DebugLog::clearSecrets();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("cD4/fnPDvHc="), std::string::npos) << log.lines()[0];
}

TEST(PrintableText, LogLinesCarryNoRawControls) {
    LogCapture log;
    DebugLog::write(std::string("added esc\x1b[2J.mkv\nforged line"));
    DebugLog::write("TMainForm::TarnsferSelectHttpGet()-end\r\n");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "added esc\\x1b[2J.mkv\\nforged line");
    EXPECT_EQ(log.lines()[1], "TMainForm::TarnsferSelectHttpGet()-end\r\n");
}

}  // namespace
}  // namespace fv
