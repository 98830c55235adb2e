/*
 * Logs in to the router to obtain a session cookie, checks the account a second time, and tests
 * whether the router's web service answers. Entries come from the login forms when the context has
 * them, otherwise from the saved connection profile. Each exchange is classified through
 * RouterOutcome into a LoginOutcome, logged with passwords and cookies masked, and reported to the
 * forms. The cookie parsed from the login reply is stored in SettingsRecords, and the account
 * check sends it from there.
 */
#include "router/SessionLogin.h"

#include "platform/DebugLog.h"
#include "platform/HttpRequest.h"
#include "router/LoginEncoding.h"
#include "router/LoginForms.h"
#include "router/ProbeResults.h"
#include "router/RouterOutcome.h"
#include "router/StandardRequest.h"

namespace fv {
namespace {

// The forms' snapshot wins when present, so a check can use entries that have not been saved yet.
LoginInputs inputsOf(const RouterContext& ctx) {
    if (ctx.forms)
        return ctx.forms->inputs();
    const ConnectionProfile conn = ctx.records->connection();
    LoginInputs in;
    in.userName = conn.UserName;
    in.password = conn.Password;
    in.port = conn.ServerPort;
    return in;
}

// Gives 0 when the context holds no probe results.
int levelOf(const RouterContext& ctx) {
    return ctx.probe ? ctx.probe->serviceLevel() : 0;
}

// Without forms nothing is shown; the callers still return the outcome or its success.
void report(const RouterContext& ctx, LoginCheck check, LoginOutcome outcome, int level) {
    if (ctx.forms)
        ctx.forms->report({check, outcome, level});
}

// Keeps every form of the password out of the log, whatever line carries it: both checks
// register all of them, since a router may echo the login's form to the account check too.
void registerSecrets(const QString& password) {
    const std::string base64 = base64Encode(password);
    DebugLog::addSecret(password.toStdString());
    DebugLog::addSecret(base64);
    DebugLog::addSecret(percentEncode(base64));
}

// The session cookie lets whoever holds it act as the user until it expires: logs show
// whether there is one, never its value.
std::string hiddenToken(const std::string& token) {
    return token.empty() ? std::string() : std::string("****");
}

void logLoginOutcome(LoginOutcome outcome) {
    switch (outcome) {
        case LoginOutcome::Success:
            DebugLog::write(
                "SessionBaseGetTokenFunc: Success to check username and password because of "
                "200/307/404 OK");
            break;
        case LoginOutcome::Rejected:
            DebugLog::write(
                "SessionBaseGetTokenFunc: Failed to check username and password because of 401 "
                "UnAuthentication");
            break;
        case LoginOutcome::Busy:
            DebugLog::write(
                "SessionBaseGetTokenFunc: Failed to check username and password because of 600 "
                "UnAuthentication");
            break;
        case LoginOutcome::OtherFailure:
            DebugLog::write("SessionBaseGetTokenFunc - Failed to check others");
            break;
    }
}

void logAccountOutcome(LoginOutcome outcome) {
    switch (outcome) {
        case LoginOutcome::Success:
            DebugLog::write(
                "FVUserPwAuth: Success to check username and password in the second time "
                "because of 200/307 OK");
            break;
        case LoginOutcome::Rejected:
            DebugLog::write(
                "FVUserPwAuth: Failed to check username and password in the second time because "
                "of 401 UnAuthentication");
            break;
        case LoginOutcome::Busy:
            DebugLog::write(
                "FVUserPwAuth: Failed to check username and password in the second time because "
                "of 600 UnAuthentication");
            break;
        case LoginOutcome::OtherFailure:
            DebugLog::write("FVUserPwAuth - Failed to check others");
            break;
    }
}

}  // namespace

// A 307 or 404 still means the router took the account, and an unknown host is grouped with a
// wrong password as Rejected. Every other kind, such as a time-out or a refused connection, is
// OtherFailure.
LoginOutcome classifyLogin(FailureKind kind) {
    switch (kind) {
        case FailureKind::None:
        case FailureKind::Redirect:
        case FailureKind::NotFound:
            return LoginOutcome::Success;
        case FailureKind::Unauthorized:
        case FailureKind::HostNotFound:
            return LoginOutcome::Rejected;
        case FailureKind::Busy:
            return LoginOutcome::Busy;
        default:
            return LoginOutcome::OtherFailure;
    }
}

// As the login, except that a missing page (404) is no success the second time.
LoginOutcome classifyAccountCheck(FailureKind kind) {
    if (kind == FailureKind::NotFound)
        return LoginOutcome::OtherFailure;
    return classifyLogin(kind);
}

// Takes the text right after "AuthByPasswd=". Its length is the 1-based position of the first ';'
// minus that of the first '=' in the whole line, minus 1. Example: in "Set-Cookie:
// AuthByPasswd=abc; path=/" the '=' is at 25 and the ';' at 29, giving 3 characters, "abc". With
// no ';', or a ';' before the first '=', the token is empty.
std::string sessionTokenFromLine(const std::string& line) {
    static constexpr std::string_view kKey = "AuthByPasswd=";
    const size_t keyAt = line.find(kKey);
    if (keyAt == std::string::npos)
        return {};
    // 1-based positions as the original computed them; 0 means absent.
    const auto pos1 = [](size_t p) -> long long {
        return p == std::string::npos ? 0 : static_cast<long long>(p) + 1;
    };
    const long long s = pos1(line.find(';'));
    const long long e = pos1(line.find('='));
    const long long count = s - e - 1;
    const size_t start = keyAt + kKey.size();
    if (count <= 0 || start >= line.size())
        return {};
    // The length is capped at what remains of the line.
    return line.substr(start, std::min<size_t>(static_cast<size_t>(count), line.size() - start));
}

// An empty line, or one with no usable token, empties the stored session header, so a failed login
// leaves no old cookie to send.
std::string parseSessionToken(const RouterContext& ctx, const std::string& line) {
    if (line.empty()) {
        ctx.records->setSessionTokenHeader(QString());
        return {};
    }
    const std::string token = sessionTokenFromLine(line);
    DebugLog::write("ParseFVSessionToken(): " + hiddenToken(token));
    ctx.records->setSessionTokenHeader(
        token.empty() ? QString() : QString::fromStdString("Cookie: AuthByPasswd=" + token));
    return token;
}

// The user name is base64-encoded, and the password is base64 then percent-encoded. The URL and
// the Authorization header (base64 of those two joined by ':') both use these forms. Only the
// first header line of a reply is searched for the cookie; with no reply at all, the cookie is
// cleared.
LoginOutcome fetchSessionToken(const RouterContext& ctx, const QString& host) {
    DebugLog::write("SessionBaseGetTokenFunc()");
    const LoginInputs in = inputsOf(ctx);
    const int level = levelOf(ctx);
    const std::string user = base64Encode(in.userName);
    const std::string passwordBase64 = base64Encode(in.password);
    const std::string password = percentEncode(passwordBase64);
    // Registered before the request and before any log line that could carry the password.
    registerSecrets(in.password);

    HttpRequest req;
    // These match the time-outs of request_kind::kLogin.
    req.connectTimeoutMs = 4000;
    req.readTimeoutMs = 4000;
    req.setHeader("User-Agent", "KOVAFVUtility/2.3");
    req.setHeader("Authorization", "Basic " + base64Encode(user + ":" + password));
    // The prefix ends where the encoded password begins, so it can be logged whole with the
    // password shown as ****.
    const std::string prefix =
        "http://" + host.toStdString() + ":" + in.port.toStdString() +
        "/check.asp?flag=&foilautofill=admin&directurl=&login_username=" + user + "&login_passwd=";
    req.url = prefix + password;
    DebugLog::write("SessionBaseGetTokenFunc Address:[" + prefix + "****]");

    // Stays "0" when no reply arrived; otherwise it becomes the status line.
    std::string status = "0";
    const HttpResponse res = ctx.transport->perform(req);
    if (res.replied) {
        status = res.statusText;
        parseSessionToken(ctx, res.headerLines.empty() ? std::string() : res.headerLines[0]);
    } else {
        parseSessionToken(ctx, std::string());
    }
    if (!res.ok)
        DebugLog::write("SessionBaseGetTokenFunc - E.Message = " + res.failureText() + "::end");
    DebugLog::write("SessionBaseGetTokenFunc(): " + status);

    // Every login outcome is reported to the forms, success included.
    const LoginOutcome outcome = classifyLogin(RouterOutcome::of(res).kind);
    logLoginOutcome(outcome);
    report(ctx, LoginCheck::Login, outcome, level);
    return outcome;
}

// Checks the account again against the bare host:port, carrying the stored session cookie when
// there is one. Here the password inside the double-encoded Authorization header is base64 without
// percent-encoding. Only failures are reported to the forms; the return value is whether the
// outcome was Success.
bool checkAccount(const RouterContext& ctx, const QString& host) {
    const int level = levelOf(ctx);
    const LoginInputs in = inputsOf(ctx);
    const std::string passwordBase64 = base64Encode(in.password);
    registerSecrets(in.password);

    HttpRequest req;
    // These match the time-outs of request_kind::kAccountCheck.
    req.connectTimeoutMs = 5000;
    req.readTimeoutMs = 5000;
    req.setHeader("User-Agent", "KOVAFVUtility/2.2");
    req.setHeader("Authorization",
                  "Basic " + base64Encode(base64Encode(in.userName) + ":" + passwordBase64));
    const QString session = ctx.records->sessionTokenHeader();
    DebugLog::write("TestFVHttpSrvWithUsPw," +
                    (session.isEmpty() ? std::string() : "Cookie: AuthByPasswd=****"));
    if (!session.isEmpty())
        addHeaderLine(req, session.toStdString());
    req.url = "http://" + host.toStdString() + ":" + in.port.toStdString();
    DebugLog::write("FVUserPwAuth Address:[" + req.url + "]");

    const HttpResponse res = ctx.transport->perform(req);
    if (!res.ok)
        DebugLog::write("FVUserPwAuth - E.Message = " + res.failureText());

    const LoginOutcome outcome = classifyAccountCheck(RouterOutcome::of(res).kind);
    logAccountOutcome(outcome);
    if (outcome != LoginOutcome::Success)
        report(ctx, LoginCheck::AccountCheck, outcome, level);
    return outcome == LoginOutcome::Success;
}

// Decides whether the service answered even though the test failed. A 401, a 600 and a 307 each
// count as an answer; a refused connection and every other kind count as no service.
bool serviceAnswersDespiteFailure(FailureKind kind) {
    switch (kind) {
        case FailureKind::Unauthorized:
        case FailureKind::Busy:
            DebugLog::write("TestFVHttpSrv - E.Message: 401/600 UnAuthentication");
            return true;
        case FailureKind::Refused:
            DebugLog::write("TestFVHttpSrv - E.Message: 10061 ");
            return false;
        case FailureKind::Redirect:
            DebugLog::write("TestFVHttpSrv - E.Message: Session Base");
            return true;
        default:
            return false;
    }
}

// Tests the router's web service on the port the last probe found; without probe results the port
// part is empty. Any successful reply passes, and a failed one passes only when
// serviceAnswersDespiteFailure says so.
bool testService(const RouterContext& ctx, const QString& host) {
    const std::string port = ctx.probe ? ctx.probe->get().servicePort : std::string();
    const std::string hostPort = host.toStdString() + ":" + port;
    HttpRequest req;
    req.url = "http://" + hostPort;
    // These match the time-outs of request_kind::kServiceTest.
    req.connectTimeoutMs = 2000;
    req.readTimeoutMs = 2000;
    req.setHeader("Accept", "*/*");
    req.setHeader("Referer", req.url);
    req.setHeader("Accept-Language", "zh-tw");
    req.setHeader("Content-Type", "multipart/form-data");
    req.setHeader("Accept-Encoding", "gzip, deflate");
    req.setHeader("User-Agent", "KOVAFVUtility/2.2");
    req.setHeader("Host", hostPort);
    req.setHeader("Connection", "Keep-Alive");
    req.setHeader("Cache-control", "no-cache");
    // This Authorization value is fixed, the same on every test; no account entry goes into it.
    req.setHeader("Authorization", "Basic Xq7LpR2vNw9KcT4=");

    const HttpResponse res = ctx.transport->perform(req);
    if (res.ok)
        return true;
    DebugLog::write("TestFVHttpSrv - http connect fault!;" + res.failureText());
    return serviceAnswersDespiteFailure(RouterOutcome::of(res).kind);
}

}  // namespace fv
