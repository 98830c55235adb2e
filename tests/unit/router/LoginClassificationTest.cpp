// Every outcome row of the login, the account check and the service test, from real replies
// of a loopback server (a fake transport only for the time-out, which the login fixes at four
// seconds), including the session header each leaves and the log lines.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "FakeTransport.h"
#include "LoopbackServer.h"
#include "platform/DebugLog.h"
#include "router/ProbeResults.h"
#include "router/RouterOutcome.h"
#include "router/SessionLogin.h"

namespace fv {
namespace {

using test::CannedReply;
using test::FakeTransport;
using test::LoopbackServer;

// The ways a router can answer in these rows: a status line, a refused connection, an unresolvable
// name, a time-out, or a connection closed without any reply.
enum class Wire { Status, Refused, NoSuchHost, TimeOut, NoReply };

// One table row: how the router answers, the expected result of the login, of the account check
// and of the service test, and whether the session header ends up set.
struct Row {
    const char* name;
    Wire wire;
    const char* statusLine;  // for Wire::Status
    LoginOutcome login;
    LoginOutcome account;
    bool serviceAnswers;
    bool keepsCookie;  // the login's first reply header line set the session
};

// Each Status row's server sends this as its first header line, after the status line.
const char* kCookieLine = "Set-Cookie: AuthByPasswd=T0k3n; path=/";

// In this table 307 and 404 count as a login Success, but 404 fails the account check. An
// unresolvable host is Rejected, like 401. Refusal, time-out and a closed connection are
// OtherFailure. The service test counts 200, 307, 401 and 600 as answers, but not 404 or 500.
const Row kRows[] = {
    {"s200", Wire::Status, "HTTP/1.1 200 OK", LoginOutcome::Success, LoginOutcome::Success, true,
     true},
    {"s307", Wire::Status, "HTTP/1.1 307 Temporary Redirect", LoginOutcome::Success,
     LoginOutcome::Success, true, true},
    {"s404", Wire::Status, "HTTP/1.1 404 Not Found", LoginOutcome::Success,
     LoginOutcome::OtherFailure, false, true},
    {"s401", Wire::Status, "HTTP/1.1 401 Unauthorized", LoginOutcome::Rejected,
     LoginOutcome::Rejected, true, true},
    {"s600", Wire::Status, "HTTP/1.1 600 Busy", LoginOutcome::Busy, LoginOutcome::Busy, true, true},
    {"s500", Wire::Status, "HTTP/1.1 500 Internal Server Error", LoginOutcome::OtherFailure,
     LoginOutcome::OtherFailure, false, true},
    {"host11001", Wire::NoSuchHost, "", LoginOutcome::Rejected, LoginOutcome::Rejected, false,
     false},
    {"refused10061", Wire::Refused, "", LoginOutcome::OtherFailure, LoginOutcome::OtherFailure,
     false, false},
    {"timeout", Wire::TimeOut, "", LoginOutcome::OtherFailure, LoginOutcome::OtherFailure, false,
     false},
    {"noReply", Wire::NoReply, "", LoginOutcome::OtherFailure, LoginOutcome::OtherFailure, false,
     false},
};

// One router per row: the server (if any), the host and port to ask, the transport.
struct Router {
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<FakeTransport> fake;
    QString host = "127.0.0.1";
    // Filled in by the constructor for each kind of row; the NoSuchHost and TimeOut rows use 8081,
    // which is never actually reached.
    QString port;

    explicit Router(const Row& row) {
        switch (row.wire) {
            case Wire::Status:
                server = std::make_unique<LoopbackServer>(std::vector<CannedReply>{
                    {LoopbackServer::reply(row.statusLine, {kCookieLine}, "page")}});
                port = QString::number(server->port());
                break;
            case Wire::NoReply:
                server = std::make_unique<LoopbackServer>(
                    std::vector<CannedReply>{{"", 0, /*closeAtOnce=*/true}});
                port = QString::number(server->port());
                break;
            case Wire::Refused:
                port = QString::number(test::closedLoopbackPort());
                break;
            case Wire::NoSuchHost:
                host = "fv-router.invalid";
                port = "8081";
                break;
            // A fake stands in only for the time-out, so that the test does not wait out the
            // login's four seconds.
            case Wire::TimeOut:
                fake = std::make_unique<FakeTransport>(
                    std::vector<HttpResponse>{FakeTransport::timedOut()});
                port = "8081";
                break;
        }
    }
    // Uses the fake when one was made, and the real default transport otherwise.
    HttpTransport& transport() { return fake ? *fake : defaultHttpTransport(); }
};

class LoginRows : public ::testing::TestWithParam<Row> {
  protected:
    // Stores credentials and a stale session header, so that rows which clear the header and rows
    // which replace it both show a change.
    void SetUp() override {
        ConnectionProfile conn;
        conn.UserName = "admin";
        conn.Password = "s3cret!";
        records.setConnection(conn);
        records.setSessionTokenHeader("Cookie: AuthByPasswd=stale");
    }
    SettingsRecords records;
    ProbeResults probe;
};

TEST_P(LoginRows, Login) {
    const Row row = GetParam();
    Router router(row);
    // The login and the account check read the port from the connection profile; the service test
    // below takes it from the probe results instead.
    records.editConnection([&](ConnectionProfile& c) { c.ServerPort = router.port; });
    RouterContext ctx(records, router.transport(), &probe);
    LogCapture log;

    // A row with no reply must clear the stale header. Any Status row, even a failing one, stores
    // the token from the first header line in its place.
    EXPECT_EQ(fetchSessionToken(ctx, router.host), row.login);
    EXPECT_EQ(records.sessionTokenHeader(),
              row.keepsCookie ? QString("Cookie: AuthByPasswd=T0k3n") : QString());
    // Each login outcome has its own log phrase; Success shares a single phrase for 200, 307 and
    // 404.
    const char* expectedLine = nullptr;
    switch (row.login) {
        case LoginOutcome::Success:
            expectedLine = "because of 200/307/404 OK";
            break;
        case LoginOutcome::Rejected:
            expectedLine = "because of 401 UnAuthentication";
            break;
        case LoginOutcome::Busy:
            expectedLine = "because of 600 UnAuthentication";
            break;
        case LoginOutcome::OtherFailure:
            expectedLine = "SessionBaseGetTokenFunc - Failed to check others";
            break;
    }
    EXPECT_TRUE(log.contains(expectedLine));
    // Rows without a status line must also log the zero result of the token fetch.
    if (row.wire != Wire::Status) {
        EXPECT_TRUE(log.contains("SessionBaseGetTokenFunc(): 0"));
    }
    // The plain password must never appear in any log line, whatever the outcome.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// checkAccount returns true only for rows whose account result is Success. The request must be a
// GET of the root path that carries the stale session cookie and the user agent.
TEST_P(LoginRows, AccountCheck) {
    const Row row = GetParam();
    Router router(row);
    records.editConnection([&](ConnectionProfile& c) { c.ServerPort = router.port; });
    RouterContext ctx(records, router.transport(), &probe);
    EXPECT_EQ(checkAccount(ctx, router.host), row.account == LoginOutcome::Success);
    // The check's own Authorization and the session it carries.
    if (router.server) {
        ASSERT_EQ(router.server->requests().size(), 1u);
        const std::string raw = router.server->requests()[0];
        EXPECT_NE(raw.find("\r\nCookie: AuthByPasswd=stale\r\n"), std::string::npos);
        EXPECT_NE(raw.find("\r\nUser-Agent: KOVAFVUtility/2.2\r\n"), std::string::npos);
        EXPECT_EQ(raw.rfind("GET / HTTP/1.1", 0), 0u) << raw;
    }
}

// The service test sends a fixed Basic Authorization header and a bare multipart content type. It
// must send no Cookie at all, even though a stale session header is stored.
TEST_P(LoginRows, ServiceTest) {
    const Row row = GetParam();
    Router router(row);
    probe.edit([&](ProbeState& s) { s.servicePort = router.port.toStdString(); });
    RouterContext ctx(records, router.transport(), &probe);
    EXPECT_EQ(testService(ctx, router.host), row.serviceAnswers);
    if (router.server) {
        const std::string raw = router.server->requests().at(0);
        EXPECT_NE(raw.find("\r\nAuthorization: Basic Xq7LpR2vNw9KcT4=\r\n"), std::string::npos);
        EXPECT_NE(raw.find("\r\nContent-Type: multipart/form-data\r\n"), std::string::npos);
        EXPECT_EQ(raw.find("Cookie"), std::string::npos);
    }
}

// Naming each instance after its row's name makes failures read as Outcomes/LoginRows.Login/s401
// and the like.
INSTANTIATE_TEST_SUITE_P(Outcomes, LoginRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The kind of an exchange that left this status (0: none arrived) and transport error.
FailureKind kindOf(int status, const std::string& statusLine, TransportError error) {
    // Builds a response without any network; replied is set exactly when a status is given, so a
    // status of 0 means no reply arrived.
    HttpResponse res;
    res.replied = status != 0;
    res.statusCode = status;
    res.statusText = statusLine;
    res.error = error;
    return RouterOutcome::of(res).kind;
}

// The status code decides, never a code named in the reason text; without a status the
// transport error does.
TEST(LoginClassification, StatusCodeThenTransportErrorDecide) {
    struct Case {
        int status;
        const char* statusLine;
        TransportError error;
        LoginOutcome login;
        LoginOutcome account;
    };
    // The reason texts name other codes, such as 200 after 401 and 401 after 600, to show they are
    // ignored. A 200 with ReadTimedOut is still Success, because a status exists. Without a
    // status, HostNotFound is Rejected, while the other errors, and no error at all, are
    // OtherFailure.
    const Case cases[] = {
        {401, "HTTP/1.1 401 Unauthorized 200", TransportError::None, LoginOutcome::Rejected,
         LoginOutcome::Rejected},
        {600, "HTTP/1.1 600 Busy 401", TransportError::None, LoginOutcome::Busy,
         LoginOutcome::Busy},
        {404, "HTTP/1.1 404 Not Found", TransportError::None, LoginOutcome::Success,
         LoginOutcome::OtherFailure},
        {200, "HTTP/1.1 200 OK", TransportError::ReadTimedOut, LoginOutcome::Success,
         LoginOutcome::Success},
        {0, "", TransportError::HostNotFound, LoginOutcome::Rejected, LoginOutcome::Rejected},
        {0, "", TransportError::Refused, LoginOutcome::OtherFailure, LoginOutcome::OtherFailure},
        {0, "", TransportError::ConnectTimedOut, LoginOutcome::OtherFailure,
         LoginOutcome::OtherFailure},
        {0, "", TransportError::None, LoginOutcome::OtherFailure, LoginOutcome::OtherFailure},
    };
    for (const Case& c : cases) {
        const FailureKind kind = kindOf(c.status, c.statusLine, c.error);
        EXPECT_EQ(classifyLogin(kind), c.login) << c.statusLine << static_cast<int>(c.error);
        EXPECT_EQ(classifyAccountCheck(kind), c.account)
            << c.statusLine << static_cast<int>(c.error);
    }
    // 401, 600 and 307 prove a service is there. A refusal does not, and neither does a 500, even
    // one whose reason text says 401.
    EXPECT_TRUE(serviceAnswersDespiteFailure(kindOf(401, "HTTP/1.1 401 x", TransportError::None)));
    EXPECT_TRUE(serviceAnswersDespiteFailure(kindOf(600, "HTTP/1.1 600 x", TransportError::None)));
    EXPECT_TRUE(serviceAnswersDespiteFailure(kindOf(307, "HTTP/1.1 307 x", TransportError::None)));
    EXPECT_FALSE(serviceAnswersDespiteFailure(kindOf(0, "", TransportError::Refused)));
    EXPECT_FALSE(
        serviceAnswersDespiteFailure(kindOf(500, "HTTP/1.1 500 401", TransportError::None)));
}

// The user name is sent as Base64 alone: YWQ/Pg== keeps its slash and its padding. The password's
// Base64 is then percent-encoded, so + becomes %2B and = becomes %3D. The logged address masks the
// password as ****.
TEST(LoginRequest, AddressEncodesOnlyThePassword) {
    struct Case {
        const char* user;
        const char* password;
        const char* query;  // after "login_username="
    };
    const Case cases[] = {
        {"admin", "pword", "YWRtaW4=&login_passwd=cHdvcmQ%3D"},
        {"admin", "a>>", "YWRtaW4=&login_passwd=YT4%2B"},
        {"ad?>", "p?>x", "YWQ/Pg==&login_passwd=cD8%2BeA%3D%3D"},
        {"root", "1234567", "cm9vdA==&login_passwd=MTIzNDU2Nw%3D%3D"},
    };
    for (const Case& c : cases) {
        // Clears the log's secrets before each case, so that earlier cases in the loop do not
        // affect this case's log.
        DebugLog::clearSecrets();
        SettingsRecords records;
        ConnectionProfile conn;
        conn.UserName = c.user;
        conn.Password = c.password;
        conn.ServerPort = "8081";
        records.setConnection(conn);
        // The timed-out reply ends the login at once; only the request it records is checked.
        FakeTransport fake({FakeTransport::timedOut()});
        RouterContext ctx(records, fake);
        LogCapture log;
        fetchSessionToken(ctx, "10.0.0.1");
        ASSERT_EQ(fake.requests().size(), 1u);
        const HttpRequest req = fake.requests()[0];
        EXPECT_EQ(req.url,
                  std::string("http://10.0.0.1:8081/check.asp?flag=&foilautofill=admin&directurl="
                              "&login_username=") +
                      c.query);
        EXPECT_EQ(req.header("User-Agent"), "KOVAFVUtility/2.3");
        EXPECT_EQ(req.connectTimeoutMs, 4000);
        EXPECT_EQ(req.readTimeoutMs, 4000);
        const std::string query(c.query);
        // For "YWRtaW4=&login_passwd=cHdvcmQ%3D", user is "YWRtaW4=" (everything before the first
        // &). The password's own equals signs are percent-encoded, so the last = is the one after
        // login_passwd and password is "cHdvcmQ%3D".
        const std::string user = query.substr(0, query.find('&'));
        const std::string password = query.substr(query.rfind('=') + 1);
        EXPECT_TRUE(
            log.contains("SessionBaseGetTokenFunc Address:[http://10.0.0.1:8081/"
                         "check.asp?flag=&foilautofill=admin&directurl=&login_username=" +
                         user + "&login_passwd=****]"))
            << ::testing::PrintToString(log.lines());
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(password), std::string::npos) << line;
    }
}

// A router's status line that names other codes in its reason text is read by its status code
// alone (the login reply fuzz target once found such lines read as refusals or as busy).
TEST(LoginRequest, CodesInTheReasonTextAreNotRead) {
    struct Case {
        const char* statusLine;
        LoginOutcome login;
        bool accountAccepted;
        const char* accountLogLine;
    };
    const Case cases[] = {
        {"HTTP/1.1 500 10061 11001", LoginOutcome::OtherFailure, false,
         "FVUserPwAuth - Failed to check others"},
        {"HTTP/1.1 500 11001 600", LoginOutcome::OtherFailure, false,
         "FVUserPwAuth - Failed to check others"},
        {"HTTP/1.1 500 600 10061", LoginOutcome::OtherFailure, false,
         "FVUserPwAuth - Failed to check others"},
        {"HTTP/1.1 404 401", LoginOutcome::Success, false, "FVUserPwAuth - Failed to check others"},
        {"HTTP/1.1 401 307", LoginOutcome::Rejected, false, "because of 401"},
        {"HTTP/1.1 600 200", LoginOutcome::Busy, false, "because of 600"},
        {"HTTP/1.1 307 401", LoginOutcome::Success, true, "because of 200/307 OK"},
    };
    for (const Case& c : cases) {
        HttpResponse reply;
        reply.replied = true;
        // Offset 9 is the first character after "HTTP/1.1 ", so "HTTP/1.1 404 401" gives 404 and
        // the rest of the line is never parsed.
        reply.statusCode = std::atoi(c.statusLine + 9);
        reply.statusText = c.statusLine;
        SettingsRecords records;
        FakeTransport fake({reply});
        RouterContext ctx(records, fake);
        // The login runs first and the capture starts only after it, so only the account check's
        // lines are checked. The fake repeats its last scripted reply, so the check sees the same
        // status line.
        EXPECT_EQ(fetchSessionToken(ctx, "127.0.0.1"), c.login) << c.statusLine;
        LogCapture log;
        EXPECT_EQ(checkAccount(ctx, "127.0.0.1"), c.accountAccepted) << c.statusLine;
        EXPECT_TRUE(log.contains(c.accountLogLine)) << c.statusLine;
    }
}

// A router that echoes a form of the password in its status line: neither check logs it, the
// account check included, although it sends only the Base64 form (found by the login reply
// fuzz target: the account check did not know the login's percent-encoded form).
TEST(LoginRequest, EchoedPasswordFormsStayOutOfTheLog) {
    const std::string base64 = "cD8+eA==";  // "p?>x"
    // The plain password, its Base64 form, and that Base64 form percent-encoded as the login sends
    // it.
    const std::string echoes[] = {"p?>x", base64, "cD8%2BeA%3D%3D"};
    // Both the login and the account check are run against each echoed form.
    for (const bool account : {false, true}) {
        for (const std::string& echo : echoes) {
            DebugLog::clearSecrets();
            SettingsRecords records;
            ConnectionProfile conn;
            conn.UserName = "admin";
            conn.Password = "p?>x";
            conn.ServerPort = "8081";
            records.setConnection(conn);
            HttpResponse reply;
            reply.replied = true;
            reply.statusCode = 500;
            reply.statusText = "HTTP/1.1 500 " + echo;
            FakeTransport fake({reply});
            RouterContext ctx(records, fake);
            LogCapture log;
            if (account)
                checkAccount(ctx, "127.0.0.1");
            else
                fetchSessionToken(ctx, "127.0.0.1");
            // Requiring at least one line keeps the loop below from passing on an empty log.
            ASSERT_FALSE(log.lines().empty());
            for (const std::string& line : log.lines())
                EXPECT_EQ(line.find(echo), std::string::npos) << account << " " << line;
        }
    }
}

}  // namespace
}  // namespace fv
