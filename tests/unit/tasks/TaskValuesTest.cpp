// The typed values a task's texts are read into once: its state, and sizes and speeds in bytes.
#include <gtest/gtest.h>

#include <QLocale>
#include <optional>

#include "tasks/ByteAmount.h"
#include "tasks/TaskState.h"

namespace fv {
namespace {

// Binary units: KB is 1024 bytes, MB 1,048,576, GB 1,073,741,824, and the TB case is written as GB
// * 1024.
constexpr double KB = 1024.0;
constexpr double MB = KB * 1024;
constexpr double GB = MB * 1024;

// parseBytes reads a number with a point or comma decimal, then an optional unit B, KB, MB, GB or
// TB in any case, optionally followed by "ps" or "/s", with blanks allowed around it. A bare
// number is bytes. Negative, overflowing, inf or nan values, unknown units, two decimal marks and
// trailing words all give nullopt.
TEST(ByteAmount, ReadsSizesAndSpeedsInEitherNotation) {
    const struct {
        const char* text;
        std::optional<double> bytes;
    } cases[] = {
        {"3.8 GB", 3.8 * GB},
        {"3,8 GB", 3.8 * GB},  // the other decimal separator
        {"2100.0 KB/s", 2100.0 * KB},
        {"12.5 KBps", 12.5 * KB},
        {"12KBps", 12 * KB},
        {"1.5 MBps", 1.5 * MB},
        {"1 TB", GB * 1024},
        {"300 B", 300.0},
        {"300 Bps", 300.0},
        {"300", 300.0},
        {" 7 kb ", 7 * KB},  // any case, blanks around
        {"0.0 KB/s", 0.0},
        // Garbage is no amount at all, never a crash or a made-up number.
        {"", std::nullopt},
        {"fast", std::nullopt},
        {"-4 KBps", std::nullopt},
        {"1e999 KBps", std::nullopt},
        {"inf", std::nullopt},
        {"nan KB", std::nullopt},
        {"12 XB", std::nullopt},
        {"1.2.3 MB", std::nullopt},
        {"12 KBps extra", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = ByteAmount::parseBytes(QString::fromLatin1(c.text));
        // Presence is asserted first, so *got is never read when parseBytes returned nullopt.
        ASSERT_EQ(got.has_value(), c.bytes.has_value()) << c.text;
        if (c.bytes) {
            // EXPECT_DOUBLE_EQ allows a few units of rounding, which products such as 3.8 * GB
            // need.
            EXPECT_DOUBLE_EQ(*got, *c.bytes) << c.text;
        }
    }
}

// fromReport keeps the router's text untouched in `wording` and sorts by bytes. "n/a" has no byte
// value, yet its sortKey must still fall below "0 B", whose key is 0.
TEST(ByteAmount, KeepsTheRoutersWordingAndOrdersUnreadableBelowNothing) {
    const ByteAmount size = ByteAmount::fromReport(QStringLiteral("890.0 MB"));
    EXPECT_EQ(size.wording, "890.0 MB");
    EXPECT_DOUBLE_EQ(size.sortKey(), 890.0 * MB);
    const ByteAmount garbage = ByteAmount::fromReport(QStringLiteral("n/a"));
    EXPECT_EQ(garbage.wording, "n/a");
    EXPECT_LT(garbage.sortKey(), ByteAmount::fromReport(QStringLiteral("0 B")).sortKey());
}

// The default locale is switched to ones whose own decimal separator is a comma (de_DE, fr_FR) and
// others. Reading must not depend on it, and the saved locale is set back so later tests start
// unchanged.
TEST(ByteAmount, ReadsTheSameInEveryLocale) {
    const QLocale before;
    for (const char* name : {"de_DE", "fr_FR", "en_US", "ar_EG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // An exact comparison is fine here because 1.5 * 1024 = 1536 is exactly representable.
        EXPECT_EQ(ByteAmount::parseBytes(QStringLiteral("1.5 KB")), 1.5 * KB) << name;
        EXPECT_EQ(ByteAmount::parseBytes(QStringLiteral("1,5 KB")), 1.5 * KB) << name;
    }
    QLocale::setDefault(before);
}

// The state comes from exact words, with "PAUSED" also read as Paused. text() shows the word as
// given, except Vfat4G, which is shown as "Format Error". An empty word is None, and any other
// spelling, a trailing blank included, is Other and keeps its text.
TEST(TaskStatus, ReadsEveryWordTheRouterAndTheQueueGive) {
    const struct {
        const char* word;
        TaskState state;
        const char* shown;  // the English word the list shows
    } cases[] = {
        {"Downloading", TaskState::Downloading, "Downloading"},
        {"Paused", TaskState::Paused, "Paused"},
        {"PAUSED", TaskState::Paused, "PAUSED"},  // paused in any case, shown as written
        {"Seeding", TaskState::Seeding, "Seeding"},
        {"Finished", TaskState::Finished, "Finished"},
        {"Waiting", TaskState::Waiting, "Waiting"},
        {"Vfat4G", TaskState::FormatError, "Format Error"},
        {"Format Error", TaskState::FormatError, "Format Error"},
        {"Formatting", TaskState::FormatError, "Formatting"},
        {"Disk Error", TaskState::Error, "Disk Error"},
        {"in progress", TaskState::Sending, "in progress"},
        {"Done", TaskState::Sent, "Done"},
        {"", TaskState::None, ""},
        // Only the exact words: other spellings are words this client does not know.
        {"finished", TaskState::Other, "finished"},
        {"Seeding ", TaskState::Other, "Seeding "},
        {"downloading", TaskState::Other, "downloading"},
        {"format", TaskState::Other, "format"},
        {"Checking", TaskState::Other, "Checking"},
        {"\xc3\xa9t\xc3\xa9", TaskState::Other, "\xc3\xa9t\xc3\xa9"},
    };
    // Each word is read from UTF-8, so the accented case is compared as the same characters it was
    // given as.
    for (const auto& c : cases) {
        const TaskStatus status = TaskStatus::fromReport(QString::fromUtf8(c.word));
        EXPECT_EQ(status.state, c.state) << c.word;
        EXPECT_EQ(status.text(), QString::fromUtf8(c.shown)) << c.word;
    }
}

// Of every TaskState listed, only Finished and Seeding count as a complete file; Sent and Done do
// not.
TEST(TaskStatus, FinishedOrSeedingIsTheOneRuleForACompleteFile) {
    const struct {
        TaskState state;
        bool complete;
    } cases[] = {
        {TaskState::Finished, true}, {TaskState::Seeding, true},  {TaskState::Downloading, false},
        {TaskState::Paused, false},  {TaskState::Waiting, false}, {TaskState::FormatError, false},
        {TaskState::Error, false},   {TaskState::Sending, false}, {TaskState::Sent, false},
        {TaskState::Other, false},   {TaskState::None, false},
    };
    // The state is cast to int so a failure prints a number.
    for (const auto& c : cases)
        EXPECT_EQ(finishedOrSeeding(c.state), c.complete) << static_cast<int>(c.state);
    // The words a file is complete under, and near misses that are not.
    for (const char* word : {"Finished", "Seeding"})
        EXPECT_TRUE(finishedOrSeeding(TaskStatus::fromReport(QString::fromLatin1(word)).state))
            << word;
    // Near misses read as Other, None or Sent, so none of them counts as complete.
    for (const char* word : {"finished", "Seeding ", "Done", "Finished!", ""})
        EXPECT_FALSE(finishedOrSeeding(TaskStatus::fromReport(QString::fromLatin1(word)).state))
            << word;
}

}  // namespace
}  // namespace fv
