// The version-info text, the comparison of versions, the file names the update window asks
// for, and the published checksum's format.
#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "update/PackageChecksum.h"
#include "update/VersionText.h"

namespace fv {
namespace {

// Expected results for one version-info text; both strings are empty when no version can be read.
struct InfoCase {
    const char* text;
    const char* compact;
    const char* dotted;
};

class VersionInfoText : public ::testing::TestWithParam<InfoCase> {};

TEST_P(VersionInfoText, GivesTheCompactAndDottedVersion) {
    const PublishedVersion v = parseVersionInfo(GetParam().text);
    EXPECT_EQ(v.compact.toStdString(), GetParam().compact) << GetParam().text;
    EXPECT_EQ(v.dotted.toStdString(), GetParam().dotted) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionInfoText,
    ::testing::Values(
        InfoCase{"x V12234", "2234", "2.2.3.4"},
        InfoCase{"FV22#V12234#2026-12-01\r\n", "2234", "2.2.3.4"},  // "#" separates
        InfoCase{"FV22,V12235", "2235", "2.2.3.5"},
        InfoCase{"FV22\tV122310\r\n", "22310", "2.2.3.10"},   // the last part takes the rest
        InfoCase{"\"FV 22\" \"V12234\"", "2234", "2.2.3.4"},  // quotes group a token
        InfoCase{"FV22,,V12234", "", ""},                     // an empty token is the second one
        InfoCase{"FV22##V12234", "2234", "2.2.3.4"},          // blanks in a row are one separator
        InfoCase{"FV22", "", ""}, InfoCase{"", "", ""}, InfoCase{"FV22 V1", "", ""},
        InfoCase{"FV22 V1223", "", ""},            // three digits make no four parts
        InfoCase{"FV22 V122a4", "", ""},           // not all digits
        InfoCase{"FV22 V11234567890123", "", ""},  // beyond twelve digits
        InfoCase{"<html>404 Not Found</html>", "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// problem is the sentence shown to the person; empty means the text holds a version.
struct ProblemCase {
    const char* name;
    std::string text;
    QString problem;  // empty: a version is found
};

class VersionInfoProblem : public ::testing::TestWithParam<ProblemCase> {};

// A signed file without a version is not a missing network; the person is told what is in it.
TEST_P(VersionInfoProblem, SaysWhatIsWrongWithTheText) {
    EXPECT_EQ(versionInfoProblem(GetParam().text), GetParam().problem);
}

// A bad token is quoted as it stands, but a long one is cut: "V1" plus 60 nines is shown as its
// first 40 characters ("V1" and 38 nines) followed by "...".
INSTANTIATE_TEST_SUITE_P(
    Table, VersionInfoProblem,
    ::testing::Values(ProblemCase{"Readable", "FV22#V12234#2026-12-01\r\n", ""},
                      ProblemCase{"Empty", "", "it is empty"},
                      ProblemCase{"OneToken", "FV22", "it names no version"},
                      ProblemCase{"NoDigits", "FV22#V1#2026-12-01\r\n",
                                  "\"V1\" is not a version number"},
                      ProblemCase{"Letters", "FV22 V122a4", "\"V122a4\" is not a version number"},
                      ProblemCase{"LongTokenCut", "FV22 V1" + std::string(60, '9'),
                                  "\"V1" + QString(38, u'9') + "...\" is not a version number"}),
    [](const auto& info) { return std::string(info.param.name); });

// newer is the expected answer to whether candidate is later than current.
struct CompareCase {
    const char* candidate;
    const char* current;
    bool newer;
};

class VersionComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionComparison, ComparesTheFourPartsAsNumbers) {
    EXPECT_EQ(isNewerVersion(GetParam().candidate, GetParam().current), GetParam().newer)
        << GetParam().candidate << " against " << GetParam().current;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionComparison,
    ::testing::Values(
        CompareCase{"2.2.3.4", "2.2.3.4", false}, CompareCase{"2.2.3.5", "2.2.3.4", true},
        CompareCase{"2.2.3.10", "2.2.3.4", true}, CompareCase{"2.2.3.4", "2.2.3.10", false},
        CompareCase{"2.2.3.3", "2.2.3.4", false}, CompareCase{"3.0.0.0", "2.9.9.9", true},
        CompareCase{"2.10.0.0", "2.9.0.0", true}, CompareCase{"2.2.0.1", "2.2.0.0", true},
        CompareCase{"", "2.2.3.4", false}, CompareCase{"2.2.3.5", "", false},
        CompareCase{"2.2.3", "2.2.3.4", false}, CompareCase{"2.2.3.5.1", "2.2.3.4", false},
        CompareCase{"2.2.3.x", "2.2.3.4", false}, CompareCase{"2.2.3.70000", "2.2.3.4", false}));

// The release note's name uses the compact version and a language tag chosen by the flag; the
// package's name uses the dotted version and an architecture.
TEST(UpdateFileNames, ReleaseNoteByLanguageAndPackageByVersion) {
    EXPECT_EQ(releaseNoteFileName("2234", true), "FV_2234_CHS_note.zip");
    EXPECT_EQ(releaseNoteFileName("2234", false), "FV_2234_CHT_note.zip");
    EXPECT_EQ(packageFileName("2.2.3.4", "amd64"), "ferrovane_2.2.3.4_amd64.deb");
}

// zh_SG counts as Simplified along with zh_CN while zh_TW and zh_HK do not, so the answer follows
// the locale's script, not the language alone; non-Chinese locales are false.
TEST(UpdateFileNames, SimplifiedChineseIsTheScriptNotTheLanguage) {
    struct Row {
        const char* locale;
        bool simplified;
    };
    for (const Row& r : {Row{"zh_CN", true}, Row{"zh_SG", true}, Row{"zh_TW", false},
                         Row{"zh_HK", false}, Row{"en_US", false}, Row{"ja_JP", false}})
        EXPECT_EQ(isSimplifiedChinese(QLocale(QString::fromLatin1(r.locale))), r.simplified)
            << r.locale;
}

// digest is empty where the text has no valid line for the file.
struct ChecksumCase {
    const char* text;
    const char* digest;  // expected for "pkg.deb"
};

class PublishedChecksum : public ::testing::TestWithParam<ChecksumCase> {};

// The same 64 hex digits in lower and upper case; no file is hashed here, only checksum text is
// parsed.
constexpr const char* kDigest = "715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e";
constexpr const char* kUpper = "715C2ACC29E38728D8A618E1DFCBB5A2C707E46A3C4D2736C1647E0FCE81CF5E";

// publishedSha256 looks in the checksum text for the named file and returns its digest, or an
// empty string.
TEST_P(PublishedChecksum, FindsTheDigestForTheFile) {
    EXPECT_EQ(publishedSha256(GetParam().text, "pkg.deb").toStdString(), GetParam().digest)
        << GetParam().text;
}

// Both sha256sum separators, two spaces or a space and "*", are accepted, as is a lone digest with
// no name; a line for another file is skipped, and 63 digits, a non-hex "g", an HTML page or empty
// text give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishedChecksum,
    ::testing::Values(
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e  pkg.deb\n",
                     kDigest},
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e *pkg.deb",
                     kDigest},
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e\n", kDigest},
        ChecksumCase{"715C2ACC29E38728D8A618E1DFCBB5A2C707E46A3C4D2736C1647E0FCE81CF5E  pkg.deb",
                     kDigest},
        // Another file's line first: the file's own line counts.
        ChecksumCase{"0000000000000000000000000000000000000000000000000000000000000000  other.deb\n"
                     "715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e  pkg.deb\n",
                     kDigest},
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5e  other.deb",
                     ""},
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5  pkg.deb",
                     ""},  // 63 digits
        ChecksumCase{"715c2acc29e38728d8a618e1dfcbb5a2c707e46a3c4d2736c1647e0fce81cf5g  pkg.deb",
                     ""},
        ChecksumCase{"<html>404</html>", ""}, ChecksumCase{"", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A digest published in upper case comes back lowered, so callers can compare it as lower-case
// hex.
TEST(PublishedChecksumCase, UpperCaseDigestsAreLowered) {
    EXPECT_EQ(publishedSha256(kUpper, "pkg.deb").toStdString(), kDigest);
}

}  // namespace
}  // namespace fv
