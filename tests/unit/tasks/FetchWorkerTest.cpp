/*
 * Checks how a single report fetch, run against a fake gateway, turns each kind of router reply
 * into a read flag and a row count in the table it returns. Each case starts with two rows already
 * in the shared table, and that table must still hold them afterwards. Every case also pins the
 * one request sent: the status path, 4000 ms connect and read timeouts, and login first. A second
 * test runs two fetches on separate threads at the same time and records how many are inside the
 * gateway together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TaskTestDoubles.h"
#include "platform/DebugLog.h"
#include "tasks/TaskReportFetch.h"

namespace fv {
namespace {

using test::FakeGateway;
using test::taskLine;

TEST(FetchWorker, OutcomesAndTheTableRead) {
    // Each case pairs a reply with the expected read flag, the rows in the fetch's own table and
    // whether the connect-fault line is logged. Of these cases, only the refused connection and
    // the 500 status log it.
    const struct {
        const char* what;
        HttpResponse reply;
        bool ok;
        int rowsRead;
        bool logsFault;
    } cases[] = {
        {"report", FakeGateway::ok(taskLine("9", "n")), true, 1, false},
        {"empty report", FakeGateway::ok(""), true, 0, false},
        {"other page", FakeGateway::ok("<?xml version=\"1.0\"?>"), false, 0, false},
        {"empty list", FakeGateway::ok("[]\n"), true, 0, false},
        // Not a task report either: a failed fetch, never a list of no tasks.
        {"garbage", FakeGateway::ok("\x93\x01 garbage,,,,,,,,,,,,,,,\n"), false, 0, false},
        {"progress beyond 1", FakeGateway::ok(taskLine("9", "n", "inf")), false, 0, false},
        {"plain text", FakeGateway::ok("Weird\n"), false, 0, false},
        {"refused", FakeGateway::failure(TransportError::Refused), false, 0, true},
        {"error status", test::answered(500, "HTTP/1.1 500 Internal Server Error"), false, 0, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TaskTable table;
        // The two rows are put in first so that a fetch writing into the shared table, rather than
        // into a table of its own, would change the count checked below.
        table.parseReport(taskLine("1", "a") + "\n" + taskLine("2", "b"));
        FakeGateway gateway([&](const RouterRequest&) { return c.reply; });
        const TaskReportFetch::Result result = TaskReportFetch(gateway, table).execute();
        EXPECT_EQ(result.read, c.ok) << c.what;
        EXPECT_EQ(result.table.count, c.rowsRead) << c.what;
        // The fetch returns its table; the shared one is put in place by the caller.
        EXPECT_EQ(table.count(), 2) << c.what;
        // The expected line ends with the reply's own failure text, so it differs from case to
        // case.
        EXPECT_EQ(log.contains("FVPageHttpGet - http connect fault!; E.Message = " +
                               c.reply.failureText()),
                  c.logsFault)
            << c.what;
        // This is an ASSERT because the next line reads the first request, and an empty list would
        // leave nothing to read.
        ASSERT_EQ(gateway.requests().size(), 1u);
        const RouterRequest r = gateway.requests()[0];
        EXPECT_EQ(r.pathAndQuery, "/ferrovane/fv_print_status.cgi?action_mode=All&t=7");
        EXPECT_EQ(r.connectTimeoutMs, 4000);
        EXPECT_EQ(r.readTimeoutMs, 4000);
        EXPECT_TRUE(r.loginFirst);
    }
}

TEST(FetchWorker, FetchesNeverOverlap) {
    TaskTable table;
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    // Each call raises inside, records the highest count seen in most, holds 20 ms so the other
    // thread can arrive, then lowers inside again. A peak of 1 means the second fetch never ran
    // while the first was in the gateway.
    FakeGateway gateway([&](const RouterRequest&) {
        const int now = ++inside;
        most = std::max(most.load(), now);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inside;
        return FakeGateway::ok(taskLine("1", "a"));
    });
    std::thread a([&] { TaskReportFetch(gateway, table).execute(); });
    std::thread b([&] { TaskReportFetch(gateway, table).execute(); });
    a.join();
    b.join();
    EXPECT_EQ(gateway.requests().size(), 2u);
    EXPECT_EQ(most.load(), 1);
}

}  // namespace
}  // namespace fv
