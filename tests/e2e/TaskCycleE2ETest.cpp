// The refresh cycle, the task list and the task commands against the simulated router on
// loopback. Workers run on the test's thread (a hand-stepped runner) so every tick is
// deterministic; the requests themselves are real HTTP exchanges.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "ManualClientCore.h"
#include "RequestRecord.h"
#include "SimConnection.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "i18n/MessageTexts.h"
#include "tasks/RefreshCycle.h"
#include "tasks/TaskCells.h"
#include "tasks/TaskCommands.h"

namespace fv {
namespace {

using routersim::Listener;

class TaskCycleE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        ConnectionProfile conn = test::connectionTo(sim);
        // 5000 ms differs from the 2000 ms interval that CommandUrlsByteExact expects after each
        // command, so that check cannot pass on the configured value alone.
        conn.RefreshIntervalMs = 5000;
        records.setConnection(conn);
        for (int i = 0; i < 3; ++i) {
            routersim::Task t;
            t.name = "task" + std::to_string(i) + ".iso";
            // 250000 of 1000000 bytes gives the "25%" progress text that ListFollowsTheRouter
            // checks on row 0.
            t.sizeBytes = 1000000;
            t.doneBytes = 250000;
            // The board's ids are kept in insertion order, and the tests compare row captions
            // against them by index.
            ids.push_back(sim.board().add(t));
        }
        cycle->show();
    }
    void TearDown() override {
        test::recordRequests(sim);
        sim.stop();
    }

    // One tick is one complete refresh: the timer must report a firing, then every worker it
    // queued runs to the end on this thread.
    void tick() {
        ASSERT_TRUE(timer.fire());
        runner.runAll();
    }
    // The simulator follows its refuse switch within a few milliseconds; wait until the
    // service port really refuses (or accepts) before the next tick.
    void routerOff(bool off) {
        sim.faults(Listener::Service).setRefuse(off);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Poll every 5 ms until the probe result differs from the requested state, giving up after
        // 5 s; the assertion below then fails the test if the port never followed.
        while (acceptsConnections() == off && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_NE(acceptsConnections(), off);
    }
    bool acceptsConnections() const {
        // A fresh TCP connect to the loopback service port is the probe: success means the
        // listener accepts, and the descriptor is closed either way.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(sim.port(Listener::Service));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }
    QString status() const { return form.text("Lab_ConnectStatus_Main"); }
    // Returns every recorded request target containing the substring, in the order the simulator
    // recorded them.
    std::vector<std::string> targets(const std::string& containing) const {
        std::vector<std::string> out;
        for (const routersim::Request& r : sim.requests()) {
            if (r.target.find(containing) != std::string::npos)
                out.push_back(r.target);
        }
        return out;
    }

    routersim::Simulator sim;
    test::ScratchDir dir;
    // `dir` is declared before `client` because members are initialized in declaration order, and
    // `client` is built from `dir.path()`.
    test::ManualClientCore client{dir.path()};
    SettingsRecords& records = client.core().records();
    TaskListModel& model = client.core().model();
    FormState& form = client.core().mainForm();
    FormState& setupForm = client.core().setupForm();
    ManualTimer& timer = client.refreshTimer();
    RefreshState* state = &client.core().refreshState();
    test::ManualRunner& runner = client.runner();
    RefreshCycle* cycle = &client.core().refresh();
    TaskCommands* commands = &client.core().commands();
    std::vector<std::string> ids;
};

TEST_F(TaskCycleE2E, ListFollowsTheRouter) {
    // Queuing a file before the first tick adds one upload row after the three router tasks, so
    // the list holds 4 rows and row 3 is the upload row.
    client.core().queue().addFile("wait.torrent", "All", "/x/wait.torrent");
    tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    ASSERT_EQ(model.rowCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.row(i).caption.toStdString(), ids[i]);
    EXPECT_EQ(TaskCells::progressText(model.row(0)), QStringLiteral("25%"));
    EXPECT_TRUE(model.row(3).isUploadRow());
    // The report request on the wire.
    const std::vector<std::string> fetches = targets("fv_print_status.cgi");
    ASSERT_EQ(fetches.size(), 1u);
    // `regex_match` must match the whole target, so exactly one digit may follow `t=`.
    EXPECT_TRUE(std::regex_match(
        fetches[0], std::regex(R"(/ferrovane/fv_print_status\.cgi\?action_mode=All&t=[0-9])")))
        << fetches[0];
}

TEST_F(TaskCycleE2E, RouterOffFromTheStart) {
    routerOff(true);
    // With the router refusing from the start, every tick reports offline, hides the connected
    // image, disables the setup radio button and leaves the list empty.
    for (int i = 0; i < 8; ++i) {
        tick();
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]) << i;
        EXPECT_FALSE(form.visible("Img_Connected_Main"));
        EXPECT_FALSE(setupForm.enabled("RadioBtnFVEnable_Setup"));
    }
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TaskCycleE2E, RouterSwitchedOffWhileOnline) {
    tick();
    ASSERT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    routerOff(true);
    // Five failed ticks after an online one still show the online text; only the sixth consecutive
    // failure switches to offline.
    for (int i = 1; i <= 5; ++i) {
        tick();
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]) << "failed tick " << i;
    }
    tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    EXPECT_EQ(model.rowCount(), 3) << "the last known tasks stay";
}

TEST_F(TaskCycleE2E, OneFailedTickThenSuccess) {
    tick();
    model.setSelectedRow(2);
    routerOff(true);
    // A single failed tick neither changes the status nor arms sending; the next successful tick
    // re-enables the send timer and clears the selection.
    tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    EXPECT_FALSE(client.sendTimer().enabled());
    routerOff(false);
    tick();
    EXPECT_TRUE(client.sendTimer().enabled()) << "the comeback retried the uploads";
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
}

TEST_F(TaskCycleE2E, ExpiredSessionLogsInAgain) {
    // In session mode the first tick logs in once through /check.asp and stores the cookie header;
    // after the sessions expire, it takes one tick to drop the token and another to log in with a
    // new one.
    sim.auth().setMode(routersim::AuthMode::Session);
    tick();
    ASSERT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    const QString first = records.sessionTokenHeader();
    ASSERT_TRUE(first.startsWith(QStringLiteral("Cookie: AuthByPasswd="))) << first.toStdString();
    EXPECT_EQ(targets("/check.asp").size(), 1u);

    sim.auth().expireAllSessions();
    tick();  // both requests answered 307; the general read ends the session
    EXPECT_TRUE(records.sessionTokenHeader().isEmpty());
    tick();  // the fetch logs in again and succeeds
    EXPECT_EQ(targets("/check.asp").size(), 2u);
    EXPECT_FALSE(records.sessionTokenHeader().isEmpty());
    EXPECT_NE(records.sessionTokenHeader(), first);
    EXPECT_EQ(state->failureCounter, 0);
    EXPECT_TRUE(client.sendTimer().enabled()) << "the comeback retried the uploads";
}

// The refresh after a session ended: the task fetch logs in while the general read, sent
// without a session, still waits for its redirect. That redirect must not end the session
// the login has just made, or every refresh logs in again.
TEST_F(TaskCycleE2E, OneLoginPerEndedSession) {
    sim.auth().setMode(routersim::AuthMode::Session);
    tick();
    sim.auth().expireAllSessions();
    tick();  // both requests answered 307; the general read ends the session
    ASSERT_TRUE(records.sessionTokenHeader().isEmpty());
    ASSERT_EQ(targets("/check.asp").size(), 1u);

    routersim::Faults slowRead;
    slowRead.delayMs = 500;
    slowRead.onlyTarget = "download_type=General";
    slowRead.remaining = 1;
    sim.faults(Listener::Service).set(slowRead);
    // The timer is fired without running its workers so the two requests can be split: the worker
    // at index 1 is the general read, run on its own thread while the fetch stays queued.
    ASSERT_TRUE(timer.fire());
    ASSERT_EQ(runner.pending(), 2u);
    auto [readWork, readDone] = runner.takeAt(1);
    std::thread reader(readWork);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Two general reads were sent on earlier ticks, so a third one at the simulator means this
    // read is in flight and held by the 500 ms delay.
    while (targets("download_type=General").size() < 3 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    runner.runAll();  // the fetch logs in while the read waits
    reader.join();
    // The read's completion is delivered only after the fetch has logged in, which is the order
    // that must keep the new session.
    readDone();
    // Runs whatever the completions queued before the login count is checked.
    runner.runAll();
    EXPECT_EQ(targets("/check.asp").size(), 2u);
    ASSERT_FALSE(records.sessionTokenHeader().isEmpty()) << "the read's redirect ended it";

    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(targets("/check.asp").size(), 2u) << "one login per ended session";
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
}

TEST_F(TaskCycleE2E, OtherPageCountsAsFailure) {
    tick();
    routersim::Faults f = routersim::Faults::xmlPage();
    f.onlyTarget = "fv_print_status";
    sim.faults(Listener::Service).set(f);
    // After one online tick, six wrong pages flip the status to offline, the same count as refused
    // connections, and the last known rows stay.
    for (int i = 0; i < 6; ++i)
        tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(TaskCycleE2E, MalformedLineEndsTheList) {
    const char* lines[] = {
        R"(,["x","n","0","1","s","BT","6","7","8","9","10"])",
        "garbage",
        ",[",
    };
    // Each malformed report line follows the first task; every case keeps that task, shows one row
    // and stays online.
    for (const char* line : lines) {
        routersim::Faults f;
        f.reportLine = line;
        sim.faults(Listener::Service).set(f);
        tick();
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]) << line;
        ASSERT_EQ(model.rowCount(), 1) << line;
        EXPECT_EQ(model.row(0).caption.toStdString(), ids[0]);
    }
}

TEST_F(TaskCycleE2E, TwoHundredTasks) {
    // 197 added here plus the fixture's 3 make 200 rows.
    for (int i = 0; i < 197; ++i) {
        routersim::Task t;
        t.name = "bulk" + std::to_string(i);
        sim.board().add(t);
    }
    tick();
    EXPECT_EQ(model.rowCount(), 200);
}

TEST_F(TaskCycleE2E, CommandUrlsByteExact) {
    tick();
    const std::string id = ids[1];
    // Each case pairs a command member function with the exact query it must send for row 1.
    const struct {
        void (TaskCommands::*click)();
        std::string query;
    } cases[] = {
        {&TaskCommands::pauseSelectedTask, "fv_ctrl=paused&task_id=" + id + "&download_type=BT"},
        {&TaskCommands::resumeSelectedTask, "fv_ctrl=start&task_id=" + id + "&download_type=BT"},
        {&TaskCommands::pauseAllTasks, "fv_ctrl=pause_all&download_type=ALL"},
        {&TaskCommands::resumeAllTasks, "fv_ctrl=start_all&download_type=ALL"},
        {&TaskCommands::clearCompletedTasks, "fv_ctrl=clear&download_type=All"},
        {&TaskCommands::removeSelectedTask, "fv_ctrl=cancel&task_id=" + id + "&download_type=BT"},
    };
    for (const auto& c : cases) {
        sim.clearRequests();
        // Row 1 is reselected before each command so the per-task commands name `ids[1]`.
        model.setSelectedRow(1);
        (commands->*c.click)();
        runner.runAll();
        const std::vector<std::string> sent = targets("fv_apply.cgi");
        ASSERT_EQ(sent.size(), 1u) << c.query;
        const std::string prefix =
            "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&" + c.query + "&t=";
        // The length check allows exactly one character after `t=`, and the next check requires it
        // to be a digit.
        ASSERT_EQ(sent[0].size(), prefix.size() + 1) << sent[0];
        EXPECT_EQ(sent[0].substr(0, prefix.size()), prefix);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(sent[0].back())));
        EXPECT_FALSE(state->offline);
        // Every command leaves the router online and sets the refresh interval to 2000 ms.
        EXPECT_EQ(timer.interval(), 2000);
    }
    // The cancel case is last, so the earlier commands all act on an existing task before the
    // router drops it.
    EXPECT_FALSE(sim.board().find(id).has_value()) << "the router removed the task";
}

TEST_F(TaskCycleE2E, CommandAgainstAnAbsentRouterSetsOffline) {
    tick();
    routerOff(true);
    // Offline is cleared by hand after the good tick so that only the failed command can set it.
    state->offline = false;
    commands->pauseAllTasks();
    runner.runAll();
    EXPECT_TRUE(state->offline);
    EXPECT_TRUE(timer.enabled());
}

}  // namespace
}  // namespace fv
