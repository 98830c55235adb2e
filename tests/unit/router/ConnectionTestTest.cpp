// The connection test's threads, the wait between them, the wizard's address test, and two
// logins racing for the session header.
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <condition_variable>
#include <thread>

#include "LoopbackServer.h"
#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"
#include "router/ConnectionTest.h"
#include "router/LoginForms.h"
#include "router/ProbeResults.h"
#include "router/SessionLogin.h"

namespace fv {
namespace {

using test::LoopbackServer;
namespace n = setup_names;

// Runs the Qt event loop in 10 ms slices so that queued signals from worker threads reach the
// form. It stops once the predicate holds or ms milliseconds have passed. It returns the
// predicate's final value, so a condition that comes true during the last slice still counts.
template <typename Pred>
bool pumpUntil(Pred done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Three cases: a thread that ends at once gives Signaled within a 1000 ms wait; a thread sleeping
// 400 ms gives TimedOut against a 30 ms wait; a null thread gives Failed. Each case must log
// exactly one CRLF-terminated line.
TEST(ConnectionTest, WaitForThreadEndLogsEachResult) {
    struct Case {
        int workMs;  // -1: no thread at all
        int waitMs;
        ThreadWaitResult result;
        const char* line;
    };
    const Case cases[] = {
        {0, 1000, ThreadWaitResult::Signaled,
         "WaitForThreadEnd():The state of the specified object is signaled.\r\n"},
        {400, 30, ThreadWaitResult::TimedOut,
         "WaitForThreadEnd():The time-out interval elapsed, and the object's state is "
         "nonsignaled.\r\n"},
        {-1, 10, ThreadWaitResult::Failed, "WaitForThreadEnd():Send FAILED; Error: 22\r\n"},
    };
    for (const Case& c : cases) {
        // The capture is made inside the loop so each case's log lines are checked on their own.
        LogCapture log;
        QThread* thread = nullptr;
        if (c.workMs >= 0) {
            thread = QThread::create(
                [ms = c.workMs] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
            thread->start();
        }
        EXPECT_EQ(ConnectionTest::waitForThreadEnd(thread, c.waitMs), c.result);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        // In the timed-out case the thread is still sleeping when the wait returns, so it is
        // joined before delete. Qt does not allow destroying a QThread that is still running.
        if (thread) {
            thread->wait();
            delete thread;
        }
    }
}

struct SetupArea {
    FormState form;
    LoginForms forms{form};
    SettingsRecords records;
    ProbeResults probe;

    explicit SetupArea(uint16_t port) {
        form.setChecked(n::kLocal, true);
        form.setText(n::kLocalAddressList, "127.0.0.1 (FV-Router)");
        form.setText(n::kPort, QString::number(port));
        form.setText(n::kUserName, "admin");
        form.setText(n::kPassword, "pw-123");
        // This list of seven controls must match the one in buttonsEnabled, because the tests
        // treat all of them being enabled again as the sign that a test run has ended.
        for (const char* name : {n::kTestButton, n::kDetectButton, n::kOkPanel, n::kApplyPanel,
                                 n::kBitTorrentTab, n::kNzbTab, n::kAboutTab})
            form.setEnabled(name, false);
    }
    // Each call builds a new context over this area's own records, probe results and login forms.
    RouterContext ctx() { return RouterContext(records, defaultHttpTransport(), &probe, &forms); }
    bool buttonsEnabled() const {
        for (const char* name : {n::kTestButton, n::kDetectButton, n::kOkPanel, n::kApplyPanel,
                                 n::kBitTorrentTab, n::kNzbTab, n::kAboutTab})
            if (!form.enabled(name))
                return false;
        return true;
    }
};

// The server answers the login with 200 and a cookie, then the account check with 401. The test
// waits until both requests have arrived and the controls are enabled again. It then waits for the
// message to leave FormSetupMsg3 before checking which text remains.
TEST(ConnectionTest, LoginThenAccountCheckReportOnThePage) {
    LoopbackServer server({
        {LoopbackServer::reply("HTTP/1.1 200 OK", {"Set-Cookie: AuthByPasswd=abc; path=/"})},
        {LoopbackServer::reply("HTTP/1.1 401 Unauthorized")},
    });
    SetupArea area(server.port());
    LogCapture log;
    ConnectionTest::start(area.ctx());

    // Both conditions are awaited together, so neither request count nor re-enabled buttons alone
    // ends the wait.
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 2 && area.buttonsEnabled(); }));
    // The page text may change after the buttons come back, so this second wait waits for
    // FormSetupMsg3 to be replaced before the text is compared.
    ASSERT_TRUE(pumpUntil([&] {
        return area.form.text(n::kTestMessage) != MessageTexts::english()[Msg::FormSetupMsg3];
    }));
    // rfind(prefix, 0) == 0 is a prefix test: the login asks check.asp first and the account check
    // asks the root path second.
    EXPECT_EQ(server.requests()[0].rfind("GET /check.asp?", 0), 0u);
    EXPECT_EQ(server.requests()[1].rfind("GET / HTTP/1.1", 0), 0u);
    // The account check runs last and its rejection is what the page shows.
    EXPECT_EQ(area.form.text(n::kTestMessage), MessageTexts::english()[Msg::FormSetupMsg4] +
                                                   QStringLiteral(", ") +
                                                   MessageTexts::english()[Msg::FormSetupMsg18]);
    // Only the cookie's name and value are kept, with the path attribute dropped, and prefixed as
    // a Cookie header.
    EXPECT_EQ(area.records.sessionTokenHeader(), "Cookie: AuthByPasswd=abc");
    EXPECT_TRUE(log.contains("WaitForThreadEnd():The state of the specified object is signaled."));
    EXPECT_TRUE(
        log.contains("FVUserPwAuth: Failed to check username and password in the second "
                     "time because of 401 UnAuthentication"));
}

// Nothing listens on the closed port, so the login is refused. The page must still enable its
// controls again, show FormSetupMsg6, put focus on the password control and store no session
// header.
TEST(ConnectionTest, LoginAloneReEnablesThePageEvenWhenRefused) {
    SetupArea area(test::closedLoopbackPort());
    ConnectionTest::startLogin(area.ctx());
    ASSERT_TRUE(pumpUntil([&] { return area.buttonsEnabled(); }));
    ASSERT_TRUE(pumpUntil([&] {
        return area.form.text(n::kTestMessage) == MessageTexts::english()[Msg::FormSetupMsg6];
    }));
    EXPECT_EQ(area.form.text(n::kActiveControl), n::kPassword);
    EXPECT_TRUE(area.records.sessionTokenHeader().isEmpty());
}

// A 600 reply still counts as an answering service, so the wizard test returns true. The handler
// records the auto-detect control's enabled state at each change of that control, which shows it
// was disabled once and then enabled once, in that order.
TEST(ConnectionTest, WizardAddressTestDisablesAutoDetectionWhileRunning) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 600 Busy")}});
    SetupArea area(server.port());
    area.form.setText(n::kWizardLocalAddress, "127.0.0.1");
    // The probe results also carry the server's port as the service port.
    area.probe.edit([&](ProbeState& s) { s.servicePort = std::to_string(server.port()); });
    std::vector<bool> states;
    QObject::connect(&area.form, &FormState::controlChanged, [&](const QString& name) {
        if (name == n::kWizardAutoDetect)
            states.push_back(area.form.enabled(n::kWizardAutoDetect));
    });
    EXPECT_TRUE(ConnectionTest::testServiceForWizard(area.ctx()));
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_EQ(server.requests().at(0).rfind("GET / HTTP/1.1", 0), 0u);
}

// Holds the first login's reply until the second login has finished, so the first login is
// the one that ends last.
class RacingTransport final : public HttpTransport {
  public:
    // Each call takes its number under the lock. Call 1 blocks until secondFinished is called, and
    // every reply sets a cookie naming its call number, so the tokens of the two logins can be
    // told apart.
    HttpResponse perform(const HttpRequest&) override {
        int mine = 0;
        {
            std::unique_lock lock(mutex_);
            mine = ++calls_;
            // The condition wait releases the mutex while it blocks, which lets the second call
            // take number 2 and return.
            if (mine == 1)
                cv_.wait(lock, [&] { return secondDone_; });
        }
        HttpResponse r;
        // replied and ok together mark a successful 200 exchange without any network.
        r.replied = r.ok = true;
        r.statusText = "HTTP/1.1 200 OK";
        r.headerLines = {"Set-Cookie: AuthByPasswd=login" + std::to_string(mine) + "; path=/"};
        return r;
    }
    // Called by the second login's thread once it has read its token; this wakes the first call.
    void secondFinished() {
        std::lock_guard lock(mutex_);
        secondDone_ = true;
        cv_.notify_all();
    }
    int calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    // Counts the perform calls made so far; read through calls() under the same mutex.
    int calls_ = 0;
    bool secondDone_ = false;
};

// The first login is started and held inside the transport. Only once calls() shows it has arrived
// does the second start. The second stores login2 and then releases the first, whose later write
// replaces it, so the login that finishes last decides the header.
TEST(ConnectionTest, TwoLoginsLeaveTheLaterToken) {
    SettingsRecords records;
    RacingTransport transport;
    RouterContext ctx(records, transport);
    std::thread first([&] { fetchSessionToken(ctx, "127.0.0.1"); });
    // Waiting until the first call is counted fixes the numbering; without this the second thread
    // could reach perform first.
    while (transport.calls() < 1)
        std::this_thread::yield();
    QString afterSecond;
    std::thread second([&] {
        fetchSessionToken(ctx, "127.0.0.1");
        afterSecond = records.sessionTokenHeader();
        transport.secondFinished();
    });
    // second is joined first because first can only finish after second has called secondFinished.
    second.join();
    EXPECT_EQ(afterSecond, "Cookie: AuthByPasswd=login2");
    first.join();
    EXPECT_EQ(records.sessionTokenHeader(), "Cookie: AuthByPasswd=login1");
}

}  // namespace
}  // namespace fv
