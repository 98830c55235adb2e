/*
 * Tests TaskCommands, which turns task buttons and lists of task ids into router control requests
 * built by TaskCommandText, and removes queued uploads locally by their queue entry id. A click
 * disables the refresh timer and the clicked button, shows a "Sent" label, and hands one job to
 * the runner. Only when the runner runs that job does the gateway see the request; completion then
 * re-enables the timer and updates the shared RefreshState. The fixture wires every dependency to
 * a fake or a counter, so each step can be checked between the click and the completion.
 */
#include <gtest/gtest.h>

#include "TaskTestDoubles.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"
#include "tasks/TaskCommands.h"

namespace fv {
namespace {

using Row = TaskListRow;
using test::FakeGateway;

// Each case pins the exact query text for one command. The pause-all, resume-all and clear cases
// pass "0" for id and type and get no task_id at all, and clear expects download_type=All where
// the other two expect ALL. In the last case a space becomes %20, '#' becomes %23, and the two
// UTF-8 bytes of é become %C3%A9.
TEST(TaskCommandText, QueryTexts) {
    const struct {
        TaskCommand command;
        const char* id;
        const char* type;
        const char* text;
    } cases[] = {
        {TaskCommand::Remove, "12", "BT",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=cancel&task_id=12&download_type=BT"},
        {TaskCommand::Pause, "a&b=c", "NZB",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=paused&task_id=a&b=c&download_type=NZB"},
        {TaskCommand::Resume, "7", "BT",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=start&task_id=7&download_type=BT"},
        {TaskCommand::PauseAll, "0", "0",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=pause_all&download_type=ALL"},
        {TaskCommand::ResumeAll, "0", "0",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=start_all&download_type=ALL"},
        {TaskCommand::ClearComplete, "0", "0",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=clear&download_type=All"},
        // Bytes that cannot travel in a request line are escaped; nothing else is.
        {TaskCommand::Pause, "a b#1", "B\xC3\xA9",
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=paused&task_id=a%20b%231&download_type=B%C3%A9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskCommandText::build(c.command, c.id, c.type), c.text);
}

// Every test gets a fresh TaskCommands over one router row and one upload row. The timer starts
// enabled at 5000 ms, so a test can tell whether a command stopped it and which interval it
// re-armed with.
class TaskCommandsTest : public ::testing::Test {
  protected:
    TaskCommandsTest() {
        timer.setEnabled(true);
        timer.setInterval(5000);
        TaskCommands::Deps deps;
        deps.model = &model;
        deps.form = &form;
        deps.texts = &texts;
        deps.timerGetFVPage = &timer;
        deps.state = state;
        deps.gateway = gateway;
        deps.runner = &runner;
        deps.queue = &queue;
        // These callbacks only count calls or report the local flag, so tests can read how often a
        // command asked for an upload retry or a cursor restore.
        deps.retryUploads = [this] { ++retries; };
        deps.isLocalMode = [this] { return local; };
        deps.restoreCursor = [this] { ++cursorRestores; };
        commands = std::make_unique<TaskCommands>(std::move(deps));

        // Row 0 is router task "12" of type BT, the task the per-task buttons address when it is
        // selected.
        Row router;
        router.caption = QStringLiteral("12");
        router.name = QStringLiteral("movie.mkv");
        router.type = QStringLiteral("BT");
        router.status = {TaskState::Downloading, {}};
        Row upload;
        // Row 1 is an upload row whose queueEntryId picks one entry out of three queue rows that
        // share or nearly share its file name.
        upload.caption = Row::kUploadCaption;
        upload.name = QStringLiteral("x.torrent");
        upload.status = {TaskState::Sending, {}};
        upload.queueEntryId = 33;  // the second of two namesakes
        model.replaceRows({router, upload});
        // Entries 11 and 33 have the same name and 22 differs only in case, so only the id 33
        // tells the upload row's entry apart.
        queue.rows = {{QStringLiteral("x.torrent"), QStringLiteral("in progress"), 11},
                      {QStringLiteral("X.torrent"), QStringLiteral("in progress"), 22},
                      {QStringLiteral("x.torrent"), QStringLiteral("in progress"), 33}};
        // The default rule answers every request with success; OutcomeSetsTheOfflineFlagAndRearms
        // replaces it per case.
        gateway->setRule([](const RouterRequest&) { return FakeGateway::ok("ignored"); });
    }

    TaskListModel model;
    FormState form;
    MessageTexts texts;
    ManualTimer timer;
    // The fixture keeps its own pointers to the state and gateway it hands over, so a test can
    // read the offline flag, resetPending and the recorded requests the commands produced.
    std::shared_ptr<RefreshState> state = std::make_shared<RefreshState>();
    std::shared_ptr<FakeGateway> gateway = std::make_shared<FakeGateway>();
    // Holds each queued job until runAll or runAt, which lets tests inspect state after a click
    // but before the request goes out.
    test::ManualRunner runner;
    test::FakeQueue queue;
    int retries = 0;
    int cursorRestores = 0;
    bool local = true;
    std::unique_ptr<TaskCommands> commands;
};

TEST_F(TaskCommandsTest, PerTaskCommandsWithoutAValidRowSendNothing) {
    // -1 means no selection, 2 is one past the two rows and 99 is far out. Each of the nine calls
    // restores the cursor and does nothing else, so cursorRestores ends at 3 × 3 = 9.
    for (int selected : {-1, 2, 99}) {
        model.setSelectedRow(selected);
        commands->removeSelectedTask();
        commands->pauseSelectedTask();
        commands->resumeSelectedTask();
    }
    EXPECT_EQ(runner.pending(), 0u);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 5000);
    EXPECT_EQ(cursorRestores, 9);
    EXPECT_FALSE(form.has(TaskCommands::kLabelSent));
}

TEST_F(TaskCommandsTest, PerTaskCommandsSendTheSelectedTask) {
    const struct {
        // Member-function pointers let one loop drive the three buttons; each case names the
        // button that must end disabled and the label text its click shows.
        void (TaskCommands::*click)();
        const char* button;
        const char* label;
        const char* path;
    } cases[] = {
        {&TaskCommands::pauseSelectedTask, "BtnFVPagePause_Main", "\"Pause\" Sent",
         "//ferrovane//"
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=paused&task_id=12&download_type=BT&t=7"},
        {&TaskCommands::resumeSelectedTask, "BtnFVPageResume_Main", "\"Resume\" Sent",
         "//ferrovane//"
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=start&task_id=12&download_type=BT&t=7"},
        {&TaskCommands::removeSelectedTask, "BtnFVPageRemove_Main", "\"Remove\" Sent",
         "//ferrovane//"
         "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=cancel&task_id=12&download_type=BT&t=7"},
    };
    // Taken once, so every case can check that the click leaves the model's rows unchanged.
    const std::vector<Row> listed = model.rows();
    for (const auto& c : cases) {
        // Resets the selection, timer and recorded requests so that each case starts alike and
        // counts only its own request.
        model.setSelectedRow(0);
        timer.setEnabled(true);
        gateway->clearRequests();
        (commands.get()->*c.click)();
        // While the job waits, the timer is off and the clicked button is disabled.
        EXPECT_FALSE(timer.enabled()) << c.button;
        EXPECT_FALSE(form.enabled(c.button)) << c.button;
        EXPECT_EQ(form.text(TaskCommands::kLabelSent), QString::fromUtf8(c.label));
        EXPECT_TRUE(form.visible(TaskCommands::kLabelSent));
        EXPECT_EQ(model.rows(), listed) << "a command leaves the list's rows alone";
        // The click queues exactly one job and sends nothing itself; the request reaches the
        // gateway only inside runAll.
        ASSERT_EQ(runner.pending(), 1u);
        runner.runAll();
        ASSERT_EQ(gateway->requests().size(), 1u);
        const RouterRequest r = gateway->requests()[0];
        EXPECT_EQ(r.pathAndQuery, c.path);
        // Both timeouts are 2000 ms, and the request asks to log in first.
        EXPECT_EQ(r.connectTimeoutMs, 2000);
        EXPECT_EQ(r.readTimeoutMs, 2000);
        EXPECT_TRUE(r.loginFirst);
        // Completion re-enables the timer at 2000 ms because the fixture's local flag is true;
        // non-local mode re-arms at 5000, as OutcomeSetsTheOfflineFlagAndRearms shows.
        EXPECT_TRUE(timer.enabled());
        EXPECT_EQ(timer.interval(), 2000);
    }
    // After all three cases the pause and resume buttons are still disabled: finishing a request
    // does not re-enable the button its click disabled.
    EXPECT_FALSE(form.enabled("BtnFVPagePause_Main"));
    EXPECT_FALSE(form.enabled("BtnFVPageResume_Main"));
}

// The per-task commands act on the tasks they are given, whatever the list selects, with one
// request each (the same request a button sends for that task).
TEST_F(TaskCommandsTest, CommandsActOnTheTaskIdsGiven) {
    const std::string prefix = "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=";
    // Two router tasks of different types. Each command must send one request per id, in the order
    // given, with task 12 BT first and then 40 NZB.
    const TaskIds two = {{QStringLiteral("12"), QStringLiteral("BT"), 0},
                         {QStringLiteral("40"), QStringLiteral("NZB"), 0}};
    const struct {
        void (TaskCommands::*command)(const TaskIds&);
        const char* word;
    } cases[] = {
        {&TaskCommands::pauseTasks, "paused"},
        {&TaskCommands::resumeTasks, "start"},
        {&TaskCommands::removeTasks, "cancel"},
    };
    for (const auto& c : cases) {
        model.setSelectedRow(-1);  // no selection: the ids alone decide
        gateway->clearRequests();
        (commands.get()->*c.command)(two);
        runner.runAll();
        EXPECT_EQ(gateway->paths(),
                  (std::vector<std::string>{prefix + c.word + "&task_id=12&download_type=BT&t=7",
                                            prefix + c.word + "&task_id=40&download_type=NZB&t=7"}))
            << c.word;
    }
    // Unlike the button path with an invalid row, commands given ids do not restore the cursor.
    EXPECT_EQ(cursorRestores, 0);

    // A queued file's id removes exactly its queue entry and sends nothing.
    gateway->clearRequests();
    // TaskId::of on the upload row carries its queue entry 33, so the removal goes to the queue
    // and not to the gateway.
    commands->removeTasks({TaskId::of(model.row(1))});
    runner.runAll();
    EXPECT_TRUE(gateway->requests().empty());
    EXPECT_EQ(queue.removedIds, (std::vector<uint64_t>{33}));

    // No ids: nothing sent, nothing announced, the pointer put back.
    form.setVisible(TaskCommands::kLabelSent, false);
    commands->pauseTasks({});
    EXPECT_EQ(runner.pending(), 0u);
    EXPECT_FALSE(form.visible(TaskCommands::kLabelSent));
    EXPECT_EQ(cursorRestores, 1);
}

// Pause disables only its own button; Remove and Resume stay enabled.
TEST_F(TaskCommandsTest, PauseLeavesTheOtherButtonsAlone) {
    model.setSelectedRow(0);
    commands->pauseSelectedTask();
    EXPECT_TRUE(form.enabled("BtnFVPageRemove_Main"));
    EXPECT_TRUE(form.enabled("BtnFVPageResume_Main"));
}

// Removing a queued upload needs no router request. No job is queued, entry 33 alone leaves the
// queue while 11 and 22 remain in order, and the timer is re-enabled at once with a 1000 ms
// interval. resetPending is cleared, and all three per-task buttons end disabled.
TEST_F(TaskCommandsTest, RemoveOfAQueuedUploadDeletesExactlyItsEntryLocally) {
    // A non-zero start value, so the check below proves that the remove zeroes it.
    state->resetPending = 6;
    model.setSelectedRow(1);
    commands->removeSelectedTask();
    EXPECT_EQ(runner.pending(), 0u);
    EXPECT_TRUE(gateway->requests().empty());
    EXPECT_EQ(queue.removedIds, (std::vector<uint64_t>{33}));
    ASSERT_EQ(queue.rows.size(), 2u);
    EXPECT_EQ(queue.rows[0].fileName, QStringLiteral("x.torrent"));
    EXPECT_EQ(queue.rows[1].fileName, QStringLiteral("X.torrent"));
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(state->resetPending, 0);
    for (const char* b : {"BtnFVPageRemove_Main", "BtnFVPagePause_Main", "BtnFVPageResume_Main"})
        EXPECT_FALSE(form.enabled(b)) << b;
}

// Each all-command shows its label and sends one request. Only clear-complete calls retryUploads,
// and it does so at click time, since the count is checked before runAll.
TEST_F(TaskCommandsTest, AllCommands) {
    const struct {
        void (TaskCommands::*click)();
        const char* label;
        const char* path;
        int retries;
    } cases[] = {
        {&TaskCommands::pauseAllTasks, "\"Pause All\" Sent",
         "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=pause_all&download_type=ALL&t=7",
         0},
        {&TaskCommands::resumeAllTasks, "\"Resume All\" Sent",
         "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=start_all&download_type=ALL&t=7",
         0},
        {&TaskCommands::clearCompletedTasks, "\"Clear Complete\" Sent",
         "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=clear&download_type=All&t=7", 1},
    };
    model.setSelectedRow(-1);  // all-commands need no row
    for (const auto& c : cases) {
        retries = 0;
        gateway->clearRequests();
        (commands.get()->*c.click)();
        EXPECT_EQ(form.text(TaskCommands::kLabelSent), QString::fromUtf8(c.label));
        EXPECT_EQ(retries, c.retries) << c.label;
        runner.runAll();
        ASSERT_EQ(gateway->paths(), std::vector<std::string>{c.path});
    }
}

// The label is the button's current caption in quotes, a space, then the Msg::FormMainMsg9 text,
// so both the translated caption and the translated word appear.
TEST_F(TaskCommandsTest, TranslatedCaptionAndSentText) {
    texts.set(Msg::FormMainMsg9, QStringLiteral("Gesendet"));
    form.setText("BtnFVPagePauseAll_Main", QStringLiteral("Alle anhalten"));
    commands->pauseAllTasks();
    EXPECT_EQ(form.text(TaskCommands::kLabelSent), QStringLiteral("\"Alle anhalten\" Gesendet"));
}

// The offline flag ends as the opposite of success. The timer is re-armed after success and
// failure alike: at 2000 ms in local mode and at 5000 ms otherwise.
TEST_F(TaskCommandsTest, OutcomeSetsTheOfflineFlagAndRearms) {
    const struct {
        bool ok;
        bool local;
        bool offlineAfter;
        int interval;
    } cases[] = {
        {true, true, false, 2000},
        {false, true, true, 2000},
        {true, false, false, 5000},
        {false, false, true, 5000},
    };
    for (const auto& c : cases) {
        LogCapture log;
        local = c.local;
        // Starting from the opposite value makes each case prove that completion wrote the flag.
        state->offline = !c.offlineAfter;
        // The rule captures the case by reference; it is only called inside runAll within the same
        // iteration.
        gateway->setRule([&](const RouterRequest&) {
            return c.ok ? FakeGateway::ok("") : FakeGateway::failure(TransportError::Refused);
        });
        commands->resumeAllTasks();
        runner.runAll();
        EXPECT_EQ(state->offline, c.offlineAfter);
        EXPECT_TRUE(timer.enabled());
        EXPECT_EQ(timer.interval(), c.interval);
        // The connect-fault line appears only when the request failed; the done line is logged
        // either way.
        EXPECT_EQ(log.contains("TFVPageButtonControlThread - http connect fault!; E.Message = "
                               "Socket Error # 10061"),
                  !c.ok);
        EXPECT_TRUE(log.contains("TFormMain::FVPageButtonControlThreadDone"));
    }
}

// Three commands can be pending at once, each with its own job.
TEST_F(TaskCommandsTest, SeveralCommandsInFlight) {
    model.setSelectedRow(0);
    commands->pauseSelectedTask();
    commands->resumeSelectedTask();
    commands->pauseAllTasks();
    EXPECT_EQ(runner.pending(), 3u);
    // They finish in any order; each re-arms on its own.
    runner.runAt(2);
    // Running only the job at position 2 already re-enables the timer while two jobs are still
    // pending.
    EXPECT_TRUE(timer.enabled());
    runner.runAll();
    EXPECT_EQ(gateway->requests().size(), 3u);
}

// Remove asks first, naming the task. While the question shows the list goes on refreshing:
// the answer acts on the task asked about wherever it is now, and on nothing when it left.
TEST_F(TaskCommandsTest, RemoveAsksNamingTheTaskAndActsOnTheOneAskedAbout) {
    // Each case gives the selected row, the name the confirmation must show, the answer, a change
    // made to the list while the question is open, and the requests and queue removals expected.
    struct Case {
        const char* what;
        int selected;
        const char* name;
        bool answer;
        std::function<void(TaskListModel&)> whileAsking;
        std::vector<std::string> sent;
        std::vector<uint64_t> dequeued;
    };
    const std::string cancel12 =
        "//ferrovane//"
        "fv_apply.cgi?action_mode=FV_CTRL&fv_ctrl=cancel&task_id=12&download_type=BT&t=7";
    // Inserts a copy of row 0 renamed as task 5 at the front. Task 12 moves to row 1 and the
    // upload row to row 2, so the row index chosen before the question now holds another task.
    auto reorder = [](TaskListModel& m) {
        std::vector<TaskListRow> rows = m.rows();
        Row other = rows[0];
        other.caption = QStringLiteral("5");
        other.name = QStringLiteral("other.iso");
        rows.insert(rows.begin(), other);
        m.replaceRows(rows);  // another task on the asked one's row
    };
    // Leaves only the upload row, so task 12 no longer exists when the answer comes and nothing
    // may be sent.
    auto leave = [](TaskListModel& m) { m.replaceRows({m.row(1)}); };
    const Case cases[] = {
        {"declined", 0, "movie.mkv", false, nullptr, {}, {}},
        {"accepted", 0, "movie.mkv", true, nullptr, {cancel12}, {}},
        {"accepted after the list moved", 0, "movie.mkv", true, reorder, {cancel12}, {}},
        {"accepted after the task left", 0, "movie.mkv", true, leave, {}, {}},
        {"a queued file after the list moved", 1, "x.torrent", true, reorder, {}, {33}},
        {"a queued file declined", 1, "x.torrent", false, nullptr, {}, {}},
    };
    // Snapshots are restored before each case, since earlier cases reorder the list or remove
    // queue entries.
    const std::vector<TaskListRow> rows = model.rows();
    const auto queued = queue.rows;
    for (const Case& c : cases) {
        model.replaceRows(rows);
        queue.rows = queued;
        queue.removedIds.clear();
        gateway->clearRequests();
        form.setVisible(TaskCommands::kLabelSent, false);
        QStringList asked;
        // The confirmation records the name it was asked about, lets the case change the list
        // while it is open, and then returns the case's answer.
        commands->setConfirmRemove([&](const QString& name) {
            asked << name;
            if (c.whileAsking)
                c.whileAsking(model);
            return c.answer;
        });
        model.setSelectedRow(c.selected);
        commands->removeSelectedTask();
        runner.runAll();
        // Asked exactly once per remove, naming the file rather than the caption.
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.name)}) << c.what;
        EXPECT_EQ(gateway->paths(), c.sent) << c.what;
        EXPECT_EQ(queue.removedIds, c.dequeued) << c.what;
        EXPECT_EQ(form.visible(TaskCommands::kLabelSent), !c.sent.empty() || !c.dequeued.empty())
            << c.what << ": nothing announced for nothing done";
    }
}

}  // namespace
}  // namespace fv
