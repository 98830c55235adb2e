/*
 * Checks the parser for the router's task report. The parameterized suite feeds each ReportCase
 * body to TaskReport::parse with a fresh table and scratch, then compares the returned count, the
 * identifiers in order and, when given, the names. The plain tests cover how the fields of one
 * line are placed, a second parse into the same table, TaskReport::isReport, and the item-0 rules
 * of identifierFromItem. Bodies are mostly built from test::taskLine, which writes one bracketed
 * line of 13 quoted items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskTestDoubles.h"
#include "tasks/TaskReport.h"

namespace fv {
namespace {

using test::taskLine;

// One parse scenario; `what` labels failure messages, and an empty `names` means the names are not
// compared at all.
struct ReportCase {
    const char* what;
    std::string body;
    std::vector<std::string> ids;  // expected identifiers, in order
    std::vector<QString> names;    // expected names (checked when given)
};

// Carries no state of its own; each value from INSTANTIATE_TEST_SUITE_P below becomes one run of
// RowsAsExpected.
class FvPageReportParse : public ::testing::TestWithParam<ReportCase> {};

// The count is asserted before the loop, so a wrong count stops the case before rows past it are
// read or c.ids is indexed out of range.
TEST_P(FvPageReportParse, RowsAsExpected) {
    const ReportCase& c = GetParam();
    TaskReportTable table;
    TaskReport::Scratch scratch;
    // parse returns how many rows it filled into table.rows; the loop trusts that number as the
    // valid prefix.
    const int count = TaskReport::parse(c.body, table, scratch);
    ASSERT_EQ(count, static_cast<int>(c.ids.size())) << c.what;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(table.rows[i].id, c.ids[i]) << c.what << " row " << i;
        // Names are compared only for cases that list them, so cases about line splitting can
        // leave `names` empty.
        if (!c.names.empty()) {
            EXPECT_EQ(table.rows[i].name, c.names[i]) << c.what << " row " << i;
        }
    }
}

// Builds a bracketed report of n task lines joined by ",\n"; for n = 2 that is "[" + line0 + ",\n"
// + line1 + "]", with identifiers "0", "1" and names "task0", "task1".
std::string manyTasks(int n) {
    std::string body = "[";
    for (int i = 0; i < n; ++i)
        body += (i ? ",\n" : "") + taskLine(std::to_string(i), "task" + std::to_string(i));
    return body + "]";
}

// The identifiers manyTasks(n) writes, "0" through n-1 in order, so both stay in step.
std::vector<std::string> idsUpTo(int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(std::to_string(i));
    return ids;
}

// Eleven quoted items and the closing bracket, which counts as an item of its own.
const std::string kTwelveItems = R"(,["x","n","0","1","s","BT","6","7","8","9","10"])";

// Test names come from the index ("case0", "case1", ...) because the `what` texts contain blanks,
// which gtest does not accept in parameter names. The binary-noise body passes its length, 12, so
// the leading NUL byte and everything after it stay in the string. The 12-item case expects only
// row "1": the short middle line ends the parse and the third line is never read.
INSTANTIATE_TEST_SUITE_P(
    Cases, FvPageReportParse,
    ::testing::Values(
        ReportCase{"empty report", "", {}, {}},
        ReportCase{"two lines, the second after ,[",
                   "[" + taskLine("101", "a.iso") + "\n," + taskLine("102", "b.iso") + "]",
                   {"101", "102"},
                   {"a.iso", "b.iso"}},
        ReportCase{"CRLF and empty lines are skipped",
                   taskLine("1", "a") + "\r\n\r\n\n" + taskLine("2", "b") + "\r\n",
                   {"1", "2"},
                   {}},
        ReportCase{"a lone CR separates lines",
                   taskLine("1", "a") + "\r" + taskLine("2", "b"),
                   {"1", "2"},
                   {}},
        ReportCase{"item 0 without a quote is taken whole",
                   R"(77,"n","0","1","s","BT","6","7","8","9","10","11","12")",
                   {"77"},
                   {"n"}},
        ReportCase{"item 0 quoted from the start loses its quotes",
                   R"("77","n","0","1","s","BT","6","7","8","9","10","11","12")",
                   {"77"},
                   {}},
        ReportCase{"a 12-item line ends the parse",
                   taskLine("1", "a") + "\n" + kTwelveItems + "\n" + taskLine("3", "c"),
                   {"1"},
                   {}},
        ReportCase{"a blank inside the bracketed identifier splits item 0",
                   R"([" 42","n","0","1","s","BT","6","7","8","9","10","11"])",
                   {""},
                   {}},
        ReportCase{
            "a malformed first line gives no rows", "garbage line\n" + taskLine("1", "a"), {}, {}},
        ReportCase{"the name keeps characters of any script",
                   taskLine("5", "\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9.mkv"),
                   {"5"},
                   {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9.mkv")}},
        ReportCase{"a doubled quote in a name stands for one",
                   R"(["9","say ""hi"".txt","0","1","s","BT","6","7","8","9","10","11","12"])",
                   {"9"},
                   {QStringLiteral("say \"hi\".txt")}},
        ReportCase{"more than 64 tasks are all kept", manyTasks(200), idsUpTo(200), {}},
        ReportCase{"binary noise gives no rows and no crash",
                   std::string("\0\x01\xff\"\",[,[\"\n\"", 12),
                   {},
                   {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A 14-item line still makes one row. Fields keep their positions (2 progress, 3 size, 4 status, 5
// type, 7 download speed, 8 upload speed). progress() drops the surrounding blank and tab, while
// the fields[] entries are compared exactly as written.
TEST(TaskReport, FieldsTakenInOrderAndProgressTrimmed) {
    const std::string body =
        R"(["42","name"," 0.25 	","3.5 MB","Vfat4G","NZB","six","12 KBps","3 KBps","n9","n10","n11","n12","extra"])";
    TaskReportTable table;
    TaskReport::Scratch scratch;
    ASSERT_EQ(TaskReport::parse(body, table, scratch), 1);
    const TaskReportRow& row = table.rows[0];
    EXPECT_EQ(row.id, "42");
    EXPECT_EQ(row.progress(), "0.25");
    EXPECT_EQ(row.size(), "3.5 MB");
    EXPECT_EQ(row.status(), "Vfat4G");
    EXPECT_EQ(row.type(), "NZB");
    EXPECT_EQ(row.fields[6], "six");
    EXPECT_EQ(row.downloadSpeed(), "12 KBps");
    EXPECT_EQ(row.uploadSpeed(), "3 KBps");
    EXPECT_EQ(row.fields[12], "n12");
}

// The second parse must set count back to 1 and overwrite row 0. Row 1 from the first parse may
// still sit in table.rows, so only count marks which rows are valid.
TEST(TaskReport, ReparseResetsCountAndReusesRows) {
    TaskReportTable table;
    TaskReport::Scratch scratch;
    TaskReport::parse(taskLine("1", "a") + "\n" + taskLine("2", "b"), table, scratch);
    ASSERT_EQ(table.count, 2);
    TaskReport::parse(taskLine("3", "c"), table, scratch);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.rows[0].id, "3");
}

// An empty body, "[]", bare or bracketed lines, a damaged line after a good first one, and a blank
// progress all count as a report. Garbage, HTML, a line with too few items, and a progress that is
// not a number from 0 to 1 (inf, nan, 1.5, -0.1, "half") do not.
TEST(TaskReport, OnlyATaskReportIsOne) {
    const struct {
        const char* what;
        std::string body;
        bool report;
    } cases[] = {
        {"empty", "", true},
        {"no tasks", "[]\n", true},
        {"one task", "[" + taskLine("1", "a") + "]\n", true},
        {"two tasks", "[" + taskLine("1", "a") + "\n," + taskLine("2", "b") + "]\n", true},
        {"bare task line", taskLine("1", "a"), true},
        {"damaged second line", taskLine("1", "a") + "\ngarbage", true},
        {"progress 0 and 1", taskLine("1", "a", "0") + "\n" + taskLine("2", "b", "1"), true},
        {"progress not known yet", taskLine("1", "a", " "), true},
        {"garbage", "\x93\x01 x,y,z,,,,,,,,,,,,,,\n", false},
        {"plain word", "Weird\n", false},
        {"html", "<html><body>OK</body></html>", false},
        {"too few items", R"([["1","a","0.5"]])", false},
        {"progress inf", taskLine("1", "a", "inf"), false},
        {"progress nan", taskLine("1", "a", "nan"), false},
        {"progress above 1", taskLine("1", "a", "1.5"), false},
        {"progress negative", taskLine("1", "a", "-0.1"), false},
        {"progress text", taskLine("1", "a", "half"), false},
    };
    // Each case runs independently, and `what` names the failing one.
    for (const auto& c : cases)
        EXPECT_EQ(TaskReport::isReport(c.body), c.report) << c.what;
}

// Leading brackets and the opening quote are dropped, and the identifier ends at the next quote.
// An item with no quote at all is taken whole ("abc"). One that holds a quote without starting
// with [" gives "" (x" and a lone ").
TEST(TaskReport, IdentifierRules) {
    const struct {
        const char* item;
        const char* id;
    } cases[] = {
        {R"(["abc")", "abc"}, {R"([[["abc")", "abc"}, {"abc", "abc"}, {R"(["")", ""},
        {R"(x")", ""},        {R"(")", ""},           {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskReport::identifierFromItem(c.item), c.id) << c.item;
}

}  // namespace
}  // namespace fv
