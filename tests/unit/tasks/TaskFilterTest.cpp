// Which rows a search text and status choice let through.
#include <gtest/gtest.h>

#include "ReportedTask.h"
#include "tasks/TaskFilter.h"

namespace fv {
namespace {

using S = TaskFilter::Status;

// Each row is read into a TaskListRow through reportedRow with type BT and an empty progress and
// amounts, so only the name, caption and status can decide a match.
TEST(TaskFilter, NameAndStatusChoice) {
    struct Row {
        const char* caption;
        const char* name;
        const char* status;
    };
    const Row rows[] = {
        {"1", "debian-12.iso", "Downloading"},       // 0
        {"2", "Big Buck Bunny.mkv", "Seeding"},      // 1
        {"3", "Sintel.mkv", "Paused"},               // 2
        {"4", "arch.iso", "Finished"},               // 3
        {"5", "fedora.iso", "Waiting"},              // 4
        {"zzz999", "later.torrent", "in progress"},  // 5: queued upload
        {"6", "Élégie.flac", "Format Error"},        // 6
        {"7", "old.iso", "paused"},                  // 7: the router's word in another case
    };
    struct Case {
        const char* what;
        TaskFilter filter;
        std::vector<int> shown;
    };
    // Downloading lets through rows 0, 4 and 6 (Downloading, Waiting and Format Error); Finished
    // lets through Seeding and Finished; Queued lets through row 5 alone. A text is trimmed and
    // matched as a piece of the name, and with a status both must hold.
    const Case cases[] = {
        {"no filter", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"name piece, any case", {"ISO", S::All}, {0, 3, 4, 7}},
        {"blanks around the text", {"  mkv ", S::All}, {1, 2}},
        {"letters beyond ASCII", {"élég", S::All}, {6}},
        {"downloading: not finished, paused or queued", {"", S::Downloading}, {0, 4, 6}},
        {"seeding and finished", {"", S::Finished}, {1, 3}},
        {"paused, in any case", {"", S::Paused}, {2, 7}},
        {"queued uploads only", {"", S::Queued}, {5}},
        {"text and status together", {"iso", S::Finished}, {3}},
        {"nothing matches", {"nothing", S::All}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const TaskListRow row = test::reportedRow(
                rows[i].caption,
                {QString::fromUtf8(rows[i].name), "BT", "", rows[i].status, "", "", ""});
            // matches judges each row on its own, so the shown indexes come out in row order.
            if (c.filter.matches(row))
                shown.push_back(i);
        }
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// active() is false for the default filter and for a blank-only text with All; any visible text,
// or a status other than All, makes it true. Every status survives key then fromKey, while fromKey
// rejects both the empty string and the text Paused.
TEST(TaskFilter, ActiveAndKeys) {
    EXPECT_FALSE(TaskFilter{}.active());
    EXPECT_FALSE((TaskFilter{"   ", S::All}.active()));
    EXPECT_TRUE((TaskFilter{"a", S::All}.active()));
    EXPECT_TRUE((TaskFilter{"", S::Paused}.active()));
    for (int i = 0; i < TaskFilter::kStatusCount; ++i) {
        const auto s = static_cast<S>(i);
        EXPECT_EQ(TaskFilter::fromKey(TaskFilter::key(s)), s);
    }
    EXPECT_EQ(TaskFilter::fromKey("Paused"), std::nullopt) << "keys are exact";
    EXPECT_EQ(TaskFilter::fromKey(""), std::nullopt);
}

}  // namespace
}  // namespace fv
