// Login, account check, service test and the application-list probe against the simulated
// router on loopback (real HTTP and, for the authentication port, real TLS).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RequestRecord.h"
#include "SimConnection.h"
#include "Simulator.h"
#include "platform/DebugLog.h"
#include "router/AppListProbe.h"
#include "router/ProbeResults.h"
#include "router/SessionLogin.h"
#include "router/StandardRequest.h"

namespace fv {
namespace {

using routersim::AuthMode;
using routersim::Listener;

// Each test gets its own simulator, started here with discovery off, and the records pointed at
// its listeners. TearDown hands the requests the simulator saw to test::recordRequests, so a
// failing test can be read back from its exchanges.
class RouterConnectionE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // ASSERT inside SetUp ends the test before its body runs when the simulator cannot bind,
        // and prints the reason it gave.
        ASSERT_TRUE(sim.start(&error)) << error;
        ConnectionProfile conn = test::connectionTo(sim);
        records.setConnection(conn);
    }
    void TearDown() override { test::recordRequests(sim); }
    // Every call gets a fresh context over the fixture's own records and probe results. A login
    // therefore stores its session header, and a probe its findings, where the test then reads
    // them.
    RouterContext ctx() { return RouterContext(records, defaultHttpTransport(), &probe); }
    QString webHost() const { return QString("127.0.0.1:%1").arg(sim.port(Listener::Web)); }

    routersim::Simulator sim{[] {
        routersim::SimulatorConfig c;
        c.discovery = false;
        return c;
    }()};
    SettingsRecords records;
    ProbeResults probe;
};

TEST_F(RouterConnectionE2E, LoginOutcomes) {
    struct Case {
        const char* password;
        bool otherUser;
        const char* statusLine;
        LoginOutcome outcome;
        bool session;
    };
    // The first three rows show that, with the right password, 200, 404 and 307 all count as
    // Success and leave a cookie. A wrong password is Rejected, and another user already logged in
    // gives Busy; neither leaves a session.
    const Case cases[] = {
        {"admin", false, "HTTP/1.1 200 OK", LoginOutcome::Success, true},
        {"admin", false, "HTTP/1.1 404 Not Found", LoginOutcome::Success, true},
        {"admin", false, "HTTP/1.1 307 Temporary Redirect", LoginOutcome::Success, true},
        {"wrong", false, "HTTP/1.1 200 OK", LoginOutcome::Rejected, false},
        {"admin", true, "HTTP/1.1 200 OK", LoginOutcome::Busy, false},
    };
    for (const Case& c : cases) {
        sim.auth().setLoginStatusLine(c.statusLine);
        sim.auth().setOtherUserLoggedIn(c.otherUser);
        records.editConnection([&](ConnectionProfile& conn) { conn.Password = c.password; });
        // The header is cleared before each case so a cookie left by an earlier row cannot make
        // the session column pass.
        records.setSessionTokenHeader(QString());
        EXPECT_EQ(fetchSessionToken(ctx(), "127.0.0.1"), c.outcome) << c.statusLine;
        EXPECT_EQ(records.sessionTokenHeader().startsWith("Cookie: AuthByPasswd="), c.session)
            << c.password << c.statusLine;
    }
}

// Session mode: the plain settings read is refused with 307. The task-list fetch of the same page
// succeeds and leaves a session token in the records, and the account check passes after it.
TEST_F(RouterConnectionE2E, SessionRouterServesTheTaskListAfterLogin) {
    sim.auth().setMode(AuthMode::Session);
    const ConnectionProfile conn = records.connection();
    // Without logging in the session router redirects, which is a failure with status 307.
    const HttpResponse refused = performStandardGet(ctx(), conn, request_kind::kGeneralSettingsRead,
                                                    "//ferrovane//fv_print_status.cgi?x=1");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.statusCode, 307) << refused.failureText();

    const HttpResponse res =
        performStandardGet(ctx(), conn, request_kind::kTaskListFetch,
                           "//ferrovane//fv_print_status.cgi?x=1" + makeCacheBreaker());
    EXPECT_TRUE(res.ok) << res.failureText();
    EXPECT_FALSE(records.sessionTokenHeader().isEmpty());
    EXPECT_TRUE(checkAccount(ctx(), "127.0.0.1"));
}

// The app-list probe reports the simulator's service port, installed and enabled, and version 110.
// The service test passes in both auth modes, since a 307 counts as reachable. Once the service is
// disabled, the probe clears the port and reports it as not enabled.
TEST_F(RouterConnectionE2E, ProbeThenServiceTest) {
    fetchAppListPage(ctx(), webHost(), {});
    ProbeState s = probe.get();
    EXPECT_EQ(s.servicePort, std::to_string(sim.port(Listener::Service)));
    EXPECT_EQ(s.installed, "yes");
    EXPECT_EQ(s.enabled, "yes");
    EXPECT_EQ(s.version, "110");
    EXPECT_TRUE(testService(ctx(), "127.0.0.1"));

    sim.auth().setMode(AuthMode::Session);
    EXPECT_TRUE(testService(ctx(), "127.0.0.1"));  // answers 307: reachable

    sim.profile().update([](routersim::RouterFacts& f) { f.serviceEnabled = false; });
    fetchAppListPage(ctx(), webHost(), {});
    s = probe.get();
    EXPECT_EQ(s.servicePort, "");
    EXPECT_EQ(s.enabled, "no");
}

TEST_F(RouterConnectionE2E, HttpsProbeOnTheAuthenticationPort) {
    // Same probe, but its options name the authentication listener's port, which the simulator
    // serves over real TLS.
    fetchAppListPage(ctx(), "127.0.0.1", {1, QString::number(sim.port(Listener::Auth))});
    const ProbeState s = probe.get();
    EXPECT_EQ(s.servicePort, std::to_string(sim.port(Listener::Service)));
    EXPECT_EQ(s.version, "110");
}

// The simulator closes its listening socket on its own loop; wait until it has.
bool refusedSoon(std::uint16_t port) {
    HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    // Both timeouts are kept short so that a try which is not refused cannot hold up the loop.
    req.connectTimeoutMs = req.readTimeoutMs = 500;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (HttpClient().perform(req).error == TransportError::Refused)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(RouterConnectionE2E, RefusedProbeAndServiceTest) {
    sim.faults(Listener::Web).setRefuse(true);
    sim.faults(Listener::Service).setRefuse(true);
    ASSERT_TRUE(refusedSoon(sim.port(Listener::Web)));
    ASSERT_TRUE(refusedSoon(sim.port(Listener::Service)));
    // The probe is seeded with the service port so testService has a port to try. The refused
    // app-list fetch must then mark the connection refused and clear that port.
    probe.edit([&](ProbeState& s) { s.servicePort = std::to_string(sim.port(Listener::Service)); });
    EXPECT_FALSE(testService(ctx(), "127.0.0.1"));
    fetchAppListPage(ctx(), webHost(), {});
    EXPECT_TRUE(probe.get().connectionRefused);
    EXPECT_EQ(probe.get().servicePort, "");
}

}  // namespace
}  // namespace fv
