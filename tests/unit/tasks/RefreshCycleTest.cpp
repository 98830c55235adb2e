/*
 * Drives the refresh cycle with test doubles: a manual timer and clock, a runner that holds queued
 * jobs until the test runs them, a fake gateway, forms and an upload queue. A timer tick stops the
 * refresh timer and queues a task-report fetch and a general-settings read. The fetch's done
 * starts a list build, and the general read's done re-arms the timer with the configured interval.
 * Failed ticks are counted, and the sixth failure in a row shows offline and marks the router's
 * rows stale. A final test runs one tick on real worker threads to check that the model changes on
 * its own thread.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include "TaskTestDoubles.h"
#include "i18n/MessageTexts.h"
#include "platform/Clock.h"
#include "platform/WorkerThread.h"
#include "tasks/MainTimers.h"
#include "tasks/RefreshCycle.h"
#include "tasks/TimeLeft.h"

namespace fv {
namespace {

using Row = TaskListRow;
using test::FakeGateway;
using test::taskLine;

const char* kStatusPath = "/ferrovane/fv_print_status.cgi";

// A request counts as a report fetch when its path contains the status script; every other request
// is answered as the general read.
bool isFetch(const RouterRequest& r) {
    return r.pathAndQuery.find(kStatusPath) != std::string::npos;
}

class RefreshCycleTest : public ::testing::Test {
  protected:
    // The cycle gets raw pointers to the model, forms, timer, records, runner and queue, and
    // shared pointers to the state, table, settings values and gateway. The test therefore reads
    // the very objects the cycle writes.
    RefreshCycleTest() {
        ConnectionProfile c;
        c.ServerAddress = "127.0.0.1";
        c.RefreshIntervalMs = 5000;
        records.setConnection(c);
        RefreshCycle::Deps deps;
        deps.model = &model;
        deps.mainForm = &mainForm;
        deps.setupForm = &setupForm;
        deps.timerGetFVPage = &timer;
        deps.records = &records;
        deps.state = state;
        deps.table = table;
        deps.general = general;
        deps.gateway = gateway;
        deps.runner = &runner;
        deps.queue = &queue;
        deps.retryUploads = [this] { ++retries; };
        // The cycle is built after every dependency it points to exists. Being declared last, it
        // is also destroyed first.
        cycle = std::make_unique<RefreshCycle>(std::move(deps));
        setRouter(true);
    }

    // The router answers (report with `tasks` tasks) or refuses every request.
    void setRouter(bool on, int tasks = 2) {
        // The clock time of every fetch is recorded, refused ones included, before the reply is
        // chosen, so tests can check how fetches are spaced.
        gateway->setRule([this, on, tasks](const RouterRequest& r) {
            if (isFetch(r))
                fetchTimes.push_back(clock.nowMs());
            if (!on)
                return FakeGateway::failure(TransportError::Refused);
            if (!isFetch(r))
                return FakeGateway::ok("[]");
            std::string body;
            for (int i = 0; i < tasks; ++i)
                body += (i ? "\n," : "[") + taskLine(std::to_string(i + 1), "t");
            return FakeGateway::ok(body + "]");
        });
    }

    // Lets the armed refresh timer elapse, then finishes everything the tick started.
    void tick() {
        // Asserting the timer is armed makes a tick taken while an earlier one is still unfinished
        // fail the test, instead of silently firing nothing.
        ASSERT_TRUE(timer.enabled());
        clock.advance(timer.interval());
        ASSERT_TRUE(timer.fire());
        // Running every pending job completes the fetch, its list build and the general read
        // before the next tick.
        runner.runAll();
    }

    QString status() const { return mainForm.text("Lab_ConnectStatus_Main"); }
    bool onlinePicture() const {
        return mainForm.visible("Img_Connected_Main") && !mainForm.visible("Img_DisConnected_Main");
    }

    TaskListModel model;
    FormState mainForm;
    FormState setupForm;
    // The timer is created with 500 ms, which is the delay before the first fetch.
    ManualTimer timer{500};
    ManualClock clock;
    SettingsRecords records;
    std::shared_ptr<RefreshState> state = std::make_shared<RefreshState>();
    std::shared_ptr<TaskTable> table = std::make_shared<TaskTable>();
    std::shared_ptr<GeneralSettingsValues> general = std::make_shared<GeneralSettingsValues>();
    std::shared_ptr<FakeGateway> gateway = std::make_shared<FakeGateway>();
    test::ManualRunner runner;
    test::FakeQueue queue;
    int retries = 0;
    std::vector<int64_t> fetchTimes;
    std::unique_ptr<RefreshCycle> cycle;
};

TEST_F(RefreshCycleTest, FirstFetchAfter500MsThenOneIntervalAfterEachGeneralRead) {
    cycle->show();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    EXPECT_FALSE(onlinePicture());
    ASSERT_TRUE(timer.enabled());
    clock.advance(timer.interval());
    ASSERT_TRUE(timer.fire());
    // The tick stops the timer and starts exactly the fetch and the general read.
    EXPECT_FALSE(timer.enabled());
    // The two pending jobs are the fetch and the general read, which the runner holds in the order
    // they were queued.
    ASSERT_EQ(runner.pending(), 2u);
    runner.runNext();  // the fetch (and its callback, which starts the list build)
    EXPECT_FALSE(timer.enabled()) << "only the general read re-arms";
    // The time the general read takes delays the next arming, so each interval counts from that
    // read's done rather than from the tick.
    clock.advance(1200);  // the general read takes its time
    runner.runAll();
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 5000);
    tick();
    tick();
    // Worked through: the first fetch is at 500 and the read is done at 500 + 1200 = 1700.
    // Re-armed with 5000, the next fetches come at 6700 and then at 11700.
    EXPECT_EQ(fetchTimes, (std::vector<int64_t>{500, 500 + 1200 + 5000, 500 + 1200 + 10000}));
}

// First start, no settings file: nothing to ask, but the cycle keeps its rhythm and counts.
TEST_F(RefreshCycleTest, WithoutARouterAddressNothingIsAsked) {
    ConnectionProfile c = records.connection();
    // A blank address is treated as no router: no request is sent, yet each tick still re-arms the
    // timer at the configured 10000 ms.
    c.ServerAddress = " ";
    c.RefreshIntervalMs = 10000;
    records.setConnection(c);
    cycle->show();
    for (int i = 0; i < 7; ++i)
        tick();
    EXPECT_TRUE(gateway->requests().empty());
    EXPECT_EQ(runner.pending(), 0u);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 10000);
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    // Seven ticks give a counter of 6; here and in the later tests the counter stops at six.
    EXPECT_EQ(state->failureCounter, 6);
}

TEST_F(RefreshCycleTest, ZeroIntervalKeepsTheTimersOwnInterval) {
    ConnectionProfile c = records.connection();
    c.RefreshIntervalMs = 0;
    records.setConnection(c);
    cycle->show();
    tick();
    // A zero interval leaves the timer at the 500 ms it was created with.
    EXPECT_EQ(timer.interval(), 500);
}

TEST_F(RefreshCycleTest, RouterOffFromTheStart) {
    setRouter(false);
    cycle->show();
    for (int i = 0; i < 10; ++i) {
        tick();
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]) << "tick " << i;
        EXPECT_FALSE(onlinePicture());
        // The setup radio buttons stay disabled as long as no router has answered.
        EXPECT_FALSE(setupForm.enabled("RadioBtnFVEnable_Setup"));
        EXPECT_FALSE(setupForm.enabled("RadioBtnFVDisable_Setup"));
        EXPECT_TRUE(state->offline);
    }
    EXPECT_EQ(state->failureCounter, 6);
    // The router never came back, so uploads were never retried.
    EXPECT_EQ(retries, 0);
}

TEST_F(RefreshCycleTest, SwitchedOffWhileOnlineShowsOfflineOnTheSixthFailure) {
    cycle->show();
    tick();
    ASSERT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    ASSERT_TRUE(onlinePicture());
    EXPECT_TRUE(setupForm.enabled("RadioBtnFVEnable_Setup"));
    setRouter(false);
    // Failures one to five fall within the grace and keep the online status and picture.
    for (int i = 1; i <= 5; ++i) {
        tick();
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]) << "failure " << i;
        EXPECT_TRUE(onlinePicture());
    }
    tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    EXPECT_FALSE(onlinePicture());
}

// Offline shown, the router's tasks stay listed as last reported but stale: no speeds and no
// time left pass for live ones. Queued files are the client's own and stay as they are. The
// next answer of the router lists everything live again.
TEST_F(RefreshCycleTest, OfflineRowsAreStaleUntilTheNextGoodRefresh) {
    // The one queued upload adds a third row after the router's two tasks.
    queue.rows = {{QStringLiteral("q.torrent"), QStringLiteral("in progress")}};
    cycle->show();
    tick();
    ASSERT_EQ(model.rowCount(), 3);
    auto staleRows = [&] {
        int n = 0;
        for (const Row& r : model.rows())
            n += r.stale ? 1 : 0;
        return n;
    };
    setRouter(false);
    for (int i = 1; i <= RefreshCycle::kGraceFailures; ++i) {
        tick();
        EXPECT_EQ(staleRows(), 0) << "failure " << i << " is still within the grace";
    }
    EXPECT_EQ(model.row(0).downloadSpeed.wording, "10 KBps");
    tick();
    ASSERT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    // Only the two router rows turn stale; the queued row is checked on its own below.
    EXPECT_EQ(staleRows(), 2);
    for (int i = 0; i < 2; ++i) {
        const Row& r = model.row(i);
        EXPECT_TRUE(r.stale);
        EXPECT_EQ(r.downloadSpeed, ByteAmount{}) << "no speed shown, none counted";
        EXPECT_EQ(r.uploadSpeed, ByteAmount{});
        EXPECT_EQ(TimeLeft::of(r), TimeLeft()) << "no estimate without a speed";
        EXPECT_EQ(r.size.wording, "1.2 GB") << "what does not go stale stays";
    }
    EXPECT_FALSE(model.row(2).stale) << "a queued file";
    tick();
    EXPECT_EQ(staleRows(), 2);
    setRouter(true);
    tick();
    EXPECT_EQ(staleRows(), 0);
    EXPECT_EQ(model.row(0).downloadSpeed.wording, "10 KBps");
}

TEST_F(RefreshCycleTest, ComebackRetriesUploadsAndResetsTheList) {
    // With no failures, the selection and the top row are kept. Any failure before the comeback
    // retries uploads once and resets the list to no selection with top row 0, and seven failures
    // still give a single retry.
    const struct {
        int failures;
        int retries;
    } cases[] = {{0, 0}, {1, 1}, {7, 1}};
    for (const auto& c : cases) {
        retries = 0;
        cycle->show();
        tick();  // online, first reset done
        model.setSelectedRow(1);
        model.setTopRow(1);
        setRouter(false);
        for (int i = 0; i < c.failures; ++i)
            tick();
        setRouter(true);
        tick();
        EXPECT_EQ(retries, c.retries) << c.failures;
        EXPECT_EQ(model.selectedRow(), c.failures ? -1 : 1) << c.failures;
        EXPECT_EQ(model.topRow(), c.failures ? 0 : 1) << c.failures;
        EXPECT_EQ(state->failureCounter, 0);
        EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    }
}

TEST_F(RefreshCycleTest, ResetPendingMarker) {
    // Markers 0 and 5 reset the selection and leave the marker at 6, while markers 6 and 3 change
    // neither. The cases run in order on the same cycle, each one after a tick.
    const struct {
        int marker;
        bool resets;
    } cases[] = {{0, true}, {5, true}, {6, false}, {3, false}};
    cycle->show();
    tick();
    for (const auto& c : cases) {
        model.setSelectedRow(1);
        state->resetPending = c.marker;
        tick();
        EXPECT_EQ(model.selectedRow(), c.resets ? -1 : 1) << c.marker;
        EXPECT_EQ(state->resetPending, c.resets ? 6 : c.marker);
    }
}

TEST_F(RefreshCycleTest, ListFollowsTheReportWithOneRepaintPerRefresh) {
    queue.rows = {{QStringLiteral("q.torrent"), QStringLiteral("in progress")}};
    cycle->show();
    QSignalSpy spy(&model, &TaskListModel::rowsChanged);
    setRouter(true, 3);
    clock.advance(timer.interval());
    timer.fire();
    runner.runNext();  // fetch; its callback resets the list once and starts the build
    // The count is taken after the fetch's callback has reset the list, so only the build's own
    // repaint is compared.
    const int beforeBuild = spy.count();
    runner.runAll();
    EXPECT_EQ(spy.count(), beforeBuild + 1);
    // The three router tasks come first in report order, followed by the queued upload row.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.row(0).caption, QStringLiteral("1"));
    EXPECT_EQ(model.row(2).caption, QStringLiteral("3"));
    EXPECT_TRUE(model.row(3).isUploadRow());
    // A 200-task report gives 201 rows together with the upload row.
    setRouter(true, 200);
    tick();
    EXPECT_EQ(model.rowCount(), 201);
}

TEST_F(RefreshCycleTest, AnOlderBuildNeverReplacesANewerOne) {
    cycle->show();
    setRouter(true, 1);
    clock.advance(500);
    timer.fire();
    runner.runNext();  // fetch 1 done: build 1 waits
    runner.runNext();  // general read
    ASSERT_EQ(runner.pending(), 1u);
    setRouter(true, 3);
    // The timer is fired again without advancing the clock, because only the order in which the
    // runner finishes the builds matters here.
    timer.fire();
    runner.runAt(1);  // fetch 2 done: build 2 waits behind build 1 and general read 2
    ASSERT_EQ(runner.pending(), 3u);
    runner.runAt(2);  // build 2 first
    EXPECT_EQ(model.rowCount(), 3);
    runner.runAll();  // then build 1, which is stale
    // Build 1 would list a single row, so the count staying at 3 shows that it was not applied.
    EXPECT_EQ(model.rowCount(), 3);
}

// A fetch that has not ended by the next tick (a router dripping its reply) is not joined
// by another one: the tick counts as failed, and the running fetch still reports.
TEST_F(RefreshCycleTest, TickWhileAFetchRunsStartsNoSecondFetch) {
    cycle->show();
    tick();  // online
    // Firing again without running the runner leaves the fetch and the read from this tick
    // pending.
    ASSERT_TRUE(timer.fire());
    ASSERT_EQ(runner.pending(), 2u);  // fetch and general read, both still running
    for (int i = 0; i < 8; ++i) {
        timer.setEnabled(true);  // a command's end re-arms the timer meanwhile
        ASSERT_TRUE(timer.fire());
        // The count is still two, so none of the overlapping ticks queued a job.
        EXPECT_EQ(runner.pending(), 2u) << "tick " << i;
    }
    // Eight overlapping ticks hold the counter at 6, and offline is shown.
    EXPECT_EQ(state->failureCounter, 6);
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    runner.runAll();  // the slow fetch succeeds after all
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    EXPECT_EQ(state->failureCounter, 0);
    tick();
    // Three fetches in all: the first tick's, the slow one and the one after it. The overlapping
    // ticks sent none.
    EXPECT_EQ(fetchTimes.size(), 3u);
}

TEST_F(RefreshCycleTest, OtherPageCountsAsFailureAndKeepsTheList) {
    cycle->show();
    tick();
    ASSERT_EQ(model.rowCount(), 2);
    // From here on the fetch gets an XML page, which the fetch reports as not read.
    gateway->setRule([](const RouterRequest& r) {
        return isFetch(r) ? FakeGateway::ok("<?xml version=\"1.0\"?><html/>")
                          : FakeGateway::ok("[]");
    });
    for (int i = 0; i < 6; ++i)
        tick();
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg5]);
    // The list and the shared table keep the last good report throughout the six failures.
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(table->count(), 2);
}

// Workers only return what they read: until a job's done runs on the UI thread (and when it
// is dropped, its receiver gone) the table, the online state and the session stay as they were.
TEST_F(RefreshCycleTest, WorkersChangeNothingSharedBeforeTheirDone) {
    cycle->show();
    records.setSessionTokenHeader(QStringLiteral("Cookie: AuthByPasswd=old"));
    gateway->setRule([](const RouterRequest& r) {
        // The general read learns that the session has ended.
        return isFetch(r) ? FakeGateway::ok(taskLine("1", "a"))
                          : test::answered(307, "HTTP/1.1 307 Temporary Redirect");
    });
    clock.advance(timer.interval());
    ASSERT_TRUE(timer.fire());
    ASSERT_EQ(runner.pending(), 2u);
    // takeAt splits each job into its work and its done, so the two works can be run without any
    // done.
    auto [fetchWork, fetchDone] = runner.takeAt(0);
    auto [readWork, readDone] = runner.takeAt(0);
    fetchWork();
    readWork();
    // No done has run yet, so the table is still empty and the offline flag is still the one set
    // by show.
    EXPECT_EQ(table->count(), 0);
    EXPECT_TRUE(state->offline);
    EXPECT_EQ(records.sessionTokenHeader(), QStringLiteral("Cookie: AuthByPasswd=old"));

    fetchDone();
    readDone();
    EXPECT_EQ(table->count(), 1);
    EXPECT_FALSE(state->offline);
    EXPECT_EQ(status(), MessageTexts::english()[Msg::FormMainMsg6]);
    // The 307 seen by the general read takes effect only in its done, which clears the session
    // token.
    EXPECT_TRUE(records.sessionTokenHeader().isEmpty());
}

TEST_F(RefreshCycleTest, TickHidesTheCommandAndUploadLines) {
    cycle->show();
    mainForm.setVisible("LabCmdSendMsg_Main", true);
    mainForm.setVisible("LabTaskStatus_LinkContext_Main", true);
    // The fire comes without running the runner, so the state is still offline from show.
    clock.advance(500);
    timer.fire();
    EXPECT_TRUE(state->offline);
    EXPECT_FALSE(mainForm.visible("LabCmdSendMsg_Main"));
    EXPECT_FALSE(mainForm.visible("LabTaskStatus_LinkContext_Main"));

    // A failure that holds the queue is no passing notice: it stays until the user answers it.
    queue.failureHeld = true;
    mainForm.setVisible("LabTaskStatus_LinkContext_Main", true);
    // onRefreshTick is called directly because the tick above stopped the timer.
    cycle->onRefreshTick();
    EXPECT_TRUE(mainForm.visible("LabTaskStatus_LinkContext_Main"));
}

TEST_F(RefreshCycleTest, OfflineListRefreshReplacesQueuedRows) {
    std::vector<Row> rows(3);
    rows[0].caption = QStringLiteral("1");
    rows[0].status = TaskStatus::fromReport(QStringLiteral("Seeding"));
    rows[1].caption = Row::kUploadCaption;
    rows[1].status = TaskStatus::fromReport(QStringLiteral("in progress"));
    rows[2].caption = Row::kUploadCaption;
    rows[2].status = TaskStatus::fromReport(QStringLiteral("Done"));
    queue.rows = {{QStringLiteral("a.torrent"), QStringLiteral("in progress")}};

    // These cases start from three rows (one task and two upload rows) and one queued file.
    // Without the queued-file marker three rows remain, and with it four. The selection is reset,
    // and the reset recorded, only when neither the marker nor an earlier offline reset is set.
    const struct {
        bool queuedMarker;
        bool resetDone;
        int rowsAfter;
        bool resets;
    } cases[] = {
        {false, false, 3, true},
        {false, true, 3, false},
        {true, false, 4, false},
    };
    for (const auto& c : cases) {
        model.replaceRows(rows);
        model.setSelectedRow(0);
        state->queuedFileMarker = c.queuedMarker;
        state->offlineResetDone = c.resetDone;
        QSignalSpy spy(&model, &TaskListModel::rowsChanged);
        cycle->refreshOfflineRows();
        EXPECT_EQ(spy.count(), 1);
        ASSERT_EQ(model.rowCount(), c.rowsAfter);
        EXPECT_EQ(model.selectedRow(), c.resets ? -1 : 0);
        EXPECT_EQ(state->offlineResetDone, c.resetDone || c.resets);
        EXPECT_FALSE(state->queuedFileMarker);
        const Row& last = model.row(model.rowCount() - 1);
        EXPECT_EQ(last.name, QStringLiteral("a.torrent"));
        EXPECT_TRUE(last.type.isEmpty());
        EXPECT_EQ(last.progress, std::nullopt);
        EXPECT_EQ(model.row(0).caption, QStringLiteral("1"));
    }
}

// The factory is handed each interval and hands back the timer, which MainTimers then owns; the
// test keeps raw pointers only to count how many were made.
TEST(MainTimers, TableOfTimers) {
    std::vector<ManualTimer*> made;
    MainTimers timers([&](int ms) {
        auto t = std::make_unique<ManualTimer>(ms);
        made.push_back(t.get());
        return t;
    });
    const struct {
        const char* name;
        int interval;
        bool enabled;
    } expected[] = {
        {"TimerGetFVPage", 500, false}, {"TimerTaskListUpdate", 3000, false},
        {"TimerSendTask", 500, false},  {"TimerCountDown", 100, false},
        {"TimerBlackLV", 1000, false},  {"TimerFVDetect_Main_Setup", 4000, false},
        {"TimerAtBegin", 1000, true},
    };
    // Seven timers are made, and of these only TimerAtBegin starts enabled.
    ASSERT_EQ(made.size(), std::size(expected));
    for (const auto& e : expected) {
        Timer* t = timers.byName(QString::fromLatin1(e.name));
        ASSERT_NE(t, nullptr) << e.name;
        EXPECT_EQ(t->interval(), e.interval) << e.name;
        EXPECT_EQ(t->enabled(), e.enabled) << e.name;
    }
    // The refresh timer that refreshTimer returns is the one registered as TimerGetFVPage.
    EXPECT_EQ(&timers.refreshTimer(), timers.byName(QStringLiteral("TimerGetFVPage")));
    // An unknown name yields a null pointer rather than a timer.
    EXPECT_EQ(timers.byName(QStringLiteral("TimerNope")), nullptr);
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// The same cycle on real worker threads: the work runs elsewhere, the model changes on the
// thread that owns it.
TEST(RefreshCycleThreads, WorkersReportOnTheUiThread) {
    QObject receiver;
    // The runner is given the receiver living on the test's thread, which is where the model and
    // form are also used.
    WorkerThreadRunner runner(&receiver);
    TaskListModel model;
    FormState form;
    ManualTimer timer{500};
    SettingsRecords records;
    records.editConnection([](ConnectionProfile& c) { c.ServerAddress = "127.0.0.1"; });
    auto gateway = std::make_shared<test::FakeGateway>([](const RouterRequest& r) {
        return isFetch(r) ? test::FakeGateway::ok(taskLine("1", "a") + "\n," + taskLine("2", "b"))
                          : test::FakeGateway::ok("[]");
    });
    RefreshCycle::Deps deps;
    deps.model = &model;
    deps.mainForm = &form;
    deps.timerGetFVPage = &timer;
    deps.records = &records;
    deps.state = std::make_shared<RefreshState>();
    deps.table = std::make_shared<TaskTable>();
    deps.general = std::make_shared<GeneralSettingsValues>();
    deps.gateway = gateway;
    deps.runner = &runner;
    RefreshCycle cycle(std::move(deps));

    bool changedOnOwnerThread = true;
    // The flag stays true only while every rowsChanged signal arrives on the thread that owns the
    // model.
    QObject::connect(&model, &TaskListModel::rowsChanged, [&] {
        changedOnOwnerThread = changedOnOwnerThread && QThread::currentThread() == model.thread();
    });
    cycle.show();
    ASSERT_TRUE(timer.fire());
    QElapsedTimer waited;
    waited.start();
    // Spins the event loop in 10 ms slices until two rows are listed and the general read's done
    // has re-armed the timer, or until 10 s have passed.
    while ((model.rowCount() < 2 || !timer.enabled()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(form.text("Lab_ConnectStatus_Main"), MessageTexts::english()[Msg::FormMainMsg6]);
    EXPECT_TRUE(changedOnOwnerThread);
    // Checks that every worker thread ends within 10 s, before the locals the cycle points to go
    // out of scope.
    EXPECT_TRUE(WorkerThread::waitForAll(10000));
}

}  // namespace
}  // namespace fv
