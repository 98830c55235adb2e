// The libcurl client against a loopback server made here: what goes on the wire and how
// replies and network failures become status and failure texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "LoopbackServer.h"
#include "platform/HttpClient.h"
#include "platform/MultipartBody.h"

namespace fv {
namespace {

using test::CannedReply;
using test::LoopbackServer;

// Builds a GET with a 2000 ms connect time-out and a read time-out that defaults to 2000 ms; every
// other field keeps HttpRequest's defaults.
HttpRequest getOf(const std::string& url, int readMs = 2000) {
    HttpRequest req;
    req.url = url;
    req.connectTimeoutMs = 2000;
    req.readTimeoutMs = readMs;
    return req;
}

// Restarts the search one byte after each match, so overlapping matches count too: "aaa" holds
// "aa" twice.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The doubled slashes in the path and each header line the caller sets must reach the wire
// unchanged and exactly once. The Host line must be the caller's, with no second Host line added
// beside it.
TEST(HttpClient, SendsPathAndHeaderLinesExactly) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 200 OK", {}, "body")}});
    HttpRequest req = getOf(server.base() + "//ferrovane//fv_apply.cgi?a=1&t=3");
    req.setHeader("Connection", "Keep-Alive");
    req.setHeader("Cache-control", "no-cache");
    req.setHeader("User-Agent", "KOVAFVUtility/2.2");
    req.setHeader("Cookie", "AuthByPasswd=tok");
    req.setHeader("Host", "router.example:8081");
    req.setHeader("Accept-Encoding", "gzip, deflate");

    const HttpResponse res = HttpClient().perform(req);
    ASSERT_TRUE(res.ok) << res.failureText();
    EXPECT_EQ(res.body, "body");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string raw = server.requests()[0];
    EXPECT_EQ(raw.rfind("GET //ferrovane//fv_apply.cgi?a=1&t=3 HTTP/1.1\r\n", 0), 0u) << raw;
    for (const char* line :
         {"\r\nConnection: Keep-Alive\r\n", "\r\nCache-control: no-cache\r\n",
          "\r\nUser-Agent: KOVAFVUtility/2.2\r\n", "\r\nCookie: AuthByPasswd=tok\r\n",
          "\r\nHost: router.example:8081\r\n", "\r\nAccept-Encoding: gzip, deflate\r\n"}) {
        EXPECT_EQ(countOf(raw, line), 1) << line << " in\n" << raw;
    }
    // Counting "\r\nHost:" with no value shows that no other Host line, with any value, was sent.
    EXPECT_EQ(countOf(raw, "\r\nHost:"), 1);
}

struct StatusCase {
    const char* statusLine;
    bool ok;
    int code;
};

class HttpClientStatus : public ::testing::TestWithParam<StatusCase> {};

// Each status line is sent with a cookie header and a body. The client must report a reply with no
// transport error, take the code from the status line and keep the header line as sent. ok follows
// the code: in the cases below 200 and 204 are ok, while 401, 404, 500 and 600 are not.
TEST_P(HttpClientStatus, StatusLineAndFailureText) {
    const StatusCase c = GetParam();
    LoopbackServer server(
        {{LoopbackServer::reply(c.statusLine, {"Set-Cookie: AuthByPasswd=x; path=/"}, "page")}});
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/x"));
    EXPECT_TRUE(res.replied);
    EXPECT_EQ(res.ok, c.ok);
    EXPECT_EQ(res.statusText, c.statusLine);
    EXPECT_EQ(res.statusCode, c.code);
    EXPECT_EQ(res.error, TransportError::None);
    ASSERT_FALSE(res.headerLines.empty());
    EXPECT_EQ(res.headerLines[0], "Set-Cookie: AuthByPasswd=x; path=/");
    // An error status shows its status line.
    EXPECT_EQ(res.failureText(), c.ok ? std::string() : std::string(c.statusLine));
}

// 600 lies outside the standard status range yet is still read as a code and treated as a failure.
INSTANTIATE_TEST_SUITE_P(Replies, HttpClientStatus,
                         ::testing::Values(StatusCase{"HTTP/1.1 200 OK", true, 200},
                                           StatusCase{"HTTP/1.1 204 No Content", true, 204},
                                           StatusCase{"HTTP/1.1 401 Unauthorized", false, 401},
                                           StatusCase{"HTTP/1.1 404 Not Found", false, 404},
                                           StatusCase{"HTTP/1.1 500 Internal Server Error", false,
                                                      500},
                                           StatusCase{"HTTP/1.1 600 Busy", false, 600}));

// The redirect's Location points at a second server. The client must report the 307 as a failure,
// with its status line as the text, and the target server must receive no request.
TEST(HttpClient, RedirectIsAFailureAndNotFollowed) {
    LoopbackServer target({{LoopbackServer::reply("HTTP/1.1 200 OK")}});
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 307 Temporary Redirect",
                                                  {"Location: " + target.base() + "/moved"})}});
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/"));
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.statusCode, 307);
    EXPECT_EQ(res.error, TransportError::None);
    EXPECT_EQ(res.failureText(), "HTTP/1.1 307 Temporary Redirect");
    EXPECT_TRUE(target.requests().empty());
}

// Failure texts carry no digits of their own (a port, a duration) beside the socket number.
bool hasDigits(const std::string& text) {
    // Any decimal digit counts, so failure texts checked with this must not contain a port, a
    // duration or an error number.
    return std::regex_search(text, std::regex("[0-9]"));
}

// closedLoopbackPort gives a port where nothing listens. The failure text carries the fixed socket
// error number 10061, not the port.
TEST(HttpClient, RefusedConnectionIsRefused) {
    const uint16_t port = test::closedLoopbackPort();
    const HttpResponse res =
        HttpClient().perform(getOf("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_FALSE(res.replied);
    EXPECT_EQ(res.error, TransportError::Refused) << res.failureText();
    EXPECT_EQ(res.failureText(), "Socket Error # 10061 Connection refused");
}

// The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
// network. Only the prefix of the text is compared, since more may follow the number.
TEST(HttpClient, UnresolvableNameIsHostNotFound) {
    const HttpResponse res = HttpClient().perform(getOf("http://no-such-router.invalid:8081/"));
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error, TransportError::HostNotFound) << res.failureText();
    EXPECT_EQ(res.failureText().rfind("Socket Error # 11001 ", 0), 0u) << res.failureText();
}

// With this canned reply no bytes arrive, so the 300 ms read time-out must end the call with
// ReadTimedOut, no status and a text without digits. The bounds allow it to end 50 ms early but
// not to run to a second.
TEST(HttpClient, SilenceLongerThanReadTimeoutFailsWithoutCode) {
    LoopbackServer server({{"", 0, false, true}});
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/", 300));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(res.error, TransportError::ReadTimedOut);
    EXPECT_FALSE(res.replied);
    EXPECT_FALSE(hasDigits(res.failureText())) << res.failureText();
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
}

// A peer that sends a byte now and then never lets the silence time-out fire; the overall
// deadline still ends the exchange.
TEST(HttpClient, DrippingReplyEndsAtTheOverallDeadline) {
    // The reply comes 20 ms apart at a time, which stays far under the 300 ms read time-out, so
    // only the 600 ms total deadline can end the exchange. The bounds check that it ended near 600
    // ms.
    CannedReply drip{LoopbackServer::reply("HTTP/1.1 200 OK", {}, std::string(400, 'x'))};
    drip.dripMs = 20;
    LoopbackServer server({drip});
    HttpRequest req = getOf(server.base() + "/", 300);
    req.totalTimeoutMs = 600;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse res = HttpClient().perform(req);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.timedOut());
    EXPECT_GE(elapsed, std::chrono::milliseconds(550));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
}

// Without totalTimeoutMs the deadline grows from the two time-outs: 14000 ms for 2000 and 4000. A
// 64000-byte body adds 1000 ms more. A set totalTimeoutMs replaces the result outright, even when
// it is smaller.
TEST(HttpClient, DeadlineFollowsTheTimeOutsAndTheBody) {
    HttpRequest req;
    req.connectTimeoutMs = 2000;
    req.readTimeoutMs = 4000;
    EXPECT_EQ(req.deadlineMs(), 14000);
    req.body.assign(64 * 1000, 'b');
    EXPECT_EQ(req.deadlineMs(), 15000);
    req.totalTimeoutMs = 700;
    EXPECT_EQ(req.deadlineMs(), 700);
}

TEST(HttpClient, ReplyWithinReadTimeoutSucceeds) {
    // A reply held back 300 ms arrives well inside the 1500 ms read time-out and must succeed with
    // its body.
    CannedReply slow{LoopbackServer::reply("HTTP/1.1 200 OK", {}, "late"), 300};
    LoopbackServer server({slow});
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/", 1500));
    EXPECT_TRUE(res.ok) << res.failureText();
    EXPECT_EQ(res.body, "late");
}

TEST(HttpClient, ConnectionClosedWithoutReplyIsAFailureWithoutCode) {
    // The server closes the connection without sending a byte. The client must report
    // ClosedByPeer, no reply, and a text without digits.
    LoopbackServer server({{"", 0, true}});
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/"));
    EXPECT_FALSE(res.replied);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error, TransportError::ClosedByPeer);
    EXPECT_FALSE(hasDigits(res.failureText())) << res.failureText();
}

// Every proxy variable points at a closed port, so a client that honoured any of them would be
// refused. Success with the direct body, and the one request seen by the server, show the
// environment was ignored. The variables are unset right after the call so that later tests in the
// process do not see them.
TEST(HttpClient, ProxyFromEnvironmentIsIgnored) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 200 OK", {}, "direct")}});
    const std::string proxy = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        ::setenv(name, proxy.c_str(), 1);
    const HttpResponse res = HttpClient().perform(getOf(server.base() + "/p"));
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    EXPECT_TRUE(res.ok) << res.failureText();
    EXPECT_EQ(res.body, "direct");
    EXPECT_EQ(server.requests().size(), 1u);
}

// A 5000-byte body against a 1000-byte cap must fail with TooLarge and its fixed text.
TEST(HttpClient, ReplyLargerThanCapFails) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 200 OK", {}, std::string(5000, 'x'))}});
    HttpRequest req = getOf(server.base() + "/");
    req.maxBodyBytes = 1000;
    const HttpResponse res = HttpClient().perform(req);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error, TransportError::TooLarge);
    EXPECT_EQ(res.failureText(), "Reply too large");
}

// The cancel flag is already set before the call, and the server never answers. Only the flag can
// end the call early, well before the 5000 ms read time-out, and the error must be Cancelled.
TEST(HttpClient, CancelledBeforeReplyFails) {
    LoopbackServer server({{"", 0, false, true}});
    HttpRequest req = getOf(server.base() + "/", 5000);
    req.cancel = std::make_shared<std::atomic<bool>>(true);
    const HttpResponse res = HttpClient().perform(req);
    EXPECT_EQ(res.error, TransportError::Cancelled);
    EXPECT_FALSE(res.ok);
}

// A header value holding CRLF and a second header must not put X-Injected on the wire, while the
// other header still goes out exactly once. A URL holding CRLF must fail with no new request
// reaching the server, so the count stays at 1.
TEST(HttpClient, LineBreaksNeverReachTheWire) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 200 OK")}});
    HttpRequest req = getOf(server.base() + "/ok");
    req.setHeader("Cookie", "AuthByPasswd=a\r\nX-Injected: 1");
    req.setHeader("User-Agent", "KOVAFVUtility/2.2");
    EXPECT_TRUE(HttpClient().perform(req).ok);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(countOf(server.requests()[0], "X-Injected"), 0);
    EXPECT_EQ(countOf(server.requests()[0], "\r\nUser-Agent: KOVAFVUtility/2.2\r\n"), 1);

    const HttpResponse bad = HttpClient().perform(getOf(server.base() + "/x\r\nHost: evil"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, MultipartPostArrivesByteForByte) {
    LoopbackServer server({{LoopbackServer::reply("HTTP/1.1 200 OK", {}, "Success")}});
    // The explicit length 18 keeps the bytes after the embedded NUL; the plain C-string
    // constructor would stop at it.
    const std::string file("d8:announce\0\xff\r\n--x", 18);
    MultipartBody mp("BOUNDARYxyz");
    mp.addFile("filename", "12345.torrent", "application/x-bittorrent", file, "binary");
    HttpRequest req = getOf(server.base() + "//ferrovane//fv_uploadbt.cgi");
    req.method = HttpRequest::Method::Post;
    req.body = mp.bytes();
    req.contentType = mp.contentType();
    const HttpResponse res = HttpClient().perform(req);
    ASSERT_TRUE(res.ok) << res.failureText();

    const std::string expectedBody =
        "--BOUNDARYxyz\r\n"
        "Content-Disposition: form-data; name=\"filename\"; filename=\"12345.torrent\"\r\n"
        "Content-Type: application/x-bittorrent\r\n"
        "Content-Transfer-Encoding: binary\r\n\r\n" +
        file + "\r\n--BOUNDARYxyz--\r\n";
    const std::string raw = server.requests().at(0);
    // The body starts right after the first blank line, which ends the request headers.
    const size_t headEnd = raw.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_EQ(raw.substr(headEnd + 4), expectedBody);
    EXPECT_EQ(raw.rfind("POST //ferrovane//fv_uploadbt.cgi HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(countOf(raw, "\r\nContent-Type: multipart/form-data; boundary=BOUNDARYxyz\r\n"), 1);
    // The request must carry no Expect header at all, so the body goes out with the headers rather
    // than after a server go-ahead.
    EXPECT_EQ(countOf(raw, "Expect:"), 0);
}

}  // namespace
}  // namespace fv
