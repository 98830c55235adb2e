// The one classification of a router exchange: every kind from the responses the HTTP client
// and the test fakes leave. The status code that arrived decides before the transport error;
// no text is read for a code.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "router/RouterOutcome.h"

namespace fv {
namespace {

using Expecting = RouterOutcome::Expecting;
using E = TransportError;

// Bit flags that are combined per case; responseOf turns each bit into one bool of the response.
enum Flags { kNone = 0, kOk = 1, kReplied = 2 };

// One row: the response fields the client would leave, what the caller expects to receive, and the
// FailureKind RouterOutcome::of must give.
struct Case {
    const char* what;
    int flags;
    int statusCode;
    const char* statusText;
    TransportError error;
    const char* body;
    Expecting expecting;
    FailureKind kind;
};

// The bitmask is narrowed to bools, so kAnswered (3) sets both ok and replied, while kReplied (2)
// sets only replied, as for a non-2xx answer.
HttpResponse responseOf(const Case& c) {
    HttpResponse res;
    res.ok = c.flags & kOk;
    res.replied = c.flags & kReplied;
    res.statusCode = c.statusCode;
    res.statusText = c.statusText;
    res.error = c.error;
    res.body = c.body;
    return res;
}

// kAnswered stands for a 2xx exchange. Rows with other codes use kReplied alone because ok stays
// false for them.
constexpr int kAnswered = kOk | kReplied;
constexpr Expecting kAny = Expecting::AnyPage;
constexpr Expecting kReport = Expecting::Report;

// What the HTTP client leaves for each way an exchange ends.
const Case kClientCases[] = {
    {"200", kAnswered, 200, "HTTP/1.1 200 OK", E::None, "page", kAny, FailureKind::None},
    {"204 is no 200", kAnswered, 204, "HTTP/1.1 204 No Content", E::None, "", kAny,
     FailureKind::OtherStatus},
    {"307", kReplied, 307, "HTTP/1.1 307 Temporary Redirect", E::None, "", kAny,
     FailureKind::Redirect},
    {"404", kReplied, 404, "HTTP/1.1 404 Not Found", E::None, "", kAny, FailureKind::NotFound},
    {"401", kReplied, 401, "HTTP/1.1 401 Unauthorized", E::None, "", kAny,
     FailureKind::Unauthorized},
    {"600", kReplied, 600, "HTTP/1.1 600 Another user is logged in", E::None, "", kAny,
     FailureKind::Busy},
    {"500", kReplied, 500, "HTTP/1.1 500 Internal Server Error", E::None, "", kAny,
     FailureKind::OtherStatus},
    {"refused", kNone, 0, "", E::Refused, "", kAny, FailureKind::Refused},
    {"host not found", kNone, 0, "", E::HostNotFound, "", kAny, FailureKind::HostNotFound},
    {"unreachable", kNone, 0, "", E::HostUnreachable, "", kAny, FailureKind::Other},
    {"network unreachable", kNone, 0, "", E::NetworkUnreachable, "", kAny, FailureKind::Other},
    {"connect time-out", kNone, 0, "", E::ConnectTimedOut, "", kAny, FailureKind::TimedOut},
    {"read time-out", kReplied, 500, "HTTP/1.1 500 Oops", E::ReadTimedOut, "", kAny,
     FailureKind::TimedOut},
    {"too large", kReplied, 201, "HTTP/1.1 201 Created", E::TooLarge, "", kAny,
     FailureKind::TooLarge},
    {"cancelled", kNone, 0, "", E::Cancelled, "", kAny, FailureKind::Cancelled},
    {"closed", kNone, 0, "", E::ClosedByPeer, "", kAny, FailureKind::ConnectionClosed},
    {"reset", kReplied, 202, "HTTP/1.1 202 Accepted", E::Reset, "", kAny,
     FailureKind::ConnectionClosed},
    {"tls", kNone, 0, "", E::Tls, "", kAny, FailureKind::Other},
    {"invalid address", kNone, 0, "", E::InvalidAddress, "", kAny, FailureKind::Other},
    {"nothing at all", kNone, 0, "", E::None, "", kAny, FailureKind::Other},
};

// The report page, and the status code before the transport error and before any text.
const Case kRuleCases[] = {
    {"other page for a report", kAnswered, 200, "HTTP/1.1 200 OK", E::None,
     "<?xml version=\"1.0\"?>", kReport, FailureKind::NotAReport},
    {"other page where any page will do", kAnswered, 200, "HTTP/1.1 200 OK", E::None, "<?xml?>",
     kAny, FailureKind::None},
    {"a report", kAnswered, 200, "HTTP/1.1 200 OK", E::None, "[\"1\",\"a\"]", kReport,
     FailureKind::None},
    {"an error page is no report", kReplied, 500, "HTTP/1.1 500 X", E::None, "<?xml?>", kReport,
     FailureKind::OtherStatus},
    {"xml in capitals is a report", kAnswered, 200, "HTTP/1.1 200 OK", E::None, "?XML", kReport,
     FailureKind::None},
    {"the status of a timed-out 200 decides", kReplied, 200, "HTTP/1.1 200 OK", E::ReadTimedOut, "",
     kAny, FailureKind::None},
    {"the status of a cut-off 401 decides", kReplied, 401, "HTTP/1.1 401 x", E::Reset, "", kAny,
     FailureKind::Unauthorized},
    {"a status that did not arrive", kNone, 200, "HTTP/1.1 200 OK", E::None, "", kAny,
     FailureKind::Other},
    {"a code in the reason text is no status", kReplied, 499, "HTTP/1.1 499 code 600", E::None, "",
     kAny, FailureKind::OtherStatus},
    {"a socket number in the reason text is no error", kReplied, 499, "HTTP/1.1 499 10061", E::None,
     "", kAny, FailureKind::OtherStatus},
    {"200 in the reason of a 401", kReplied, 401, "HTTP/1.1 401 Unauthorized 200", E::None, "",
     kAny, FailureKind::Unauthorized},
    {"401 in the reason of a 600", kReplied, 600, "HTTP/1.1 600 Busy 401", E::None, "", kAny,
     FailureKind::Busy},
    {"200 in the reason of a 500", kReplied, 500, "HTTP/1.1 500 200", E::None, "", kAny,
     FailureKind::OtherStatus},
};

// One test body runs both tables, so a row states the whole expectation through its FailureKind.
class Classification : public ::testing::TestWithParam<Case> {};

TEST_P(Classification, Kind) {
    const Case c = GetParam();
    EXPECT_EQ(RouterOutcome::of(responseOf(c), c.expecting).kind, c.kind);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// "204 is no 200" becomes "204_is_no_200". The cast keeps isalnum defined for bytes above 127.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The two instantiations prefix their names with Client and Rules, so rows in different tables
// never clash.
INSTANTIATE_TEST_SUITE_P(Client, Classification, ::testing::ValuesIn(kClientCases), nameOf);
INSTANTIATE_TEST_SUITE_P(Rules, Classification, ::testing::ValuesIn(kRuleCases), nameOf);

TEST(RouterOutcome, KeepsTheTextsAndTheStatusThatArrived) {
    HttpResponse res;
    res.replied = true;
    res.statusCode = 307;
    res.statusText = "HTTP/1.1 307 Temporary Redirect";
    // Called without an Expecting argument. For a status line that arrived, both statusText and
    // failureText hold that line.
    const RouterOutcome outcome = RouterOutcome::of(res);
    EXPECT_EQ(outcome.httpStatus, 307);
    EXPECT_EQ(outcome.statusText, "HTTP/1.1 307 Temporary Redirect");
    EXPECT_EQ(outcome.failureText, "HTTP/1.1 307 Temporary Redirect");

    HttpResponse refused;
    refused.statusCode = 7;  // whatever the client left, no status line arrived
    refused.error = TransportError::Refused;
    const RouterOutcome none = RouterOutcome::of(refused);
    // Without replied the stored statusCode is ignored, and the failure text comes from the
    // transport error instead.
    EXPECT_EQ(none.httpStatus, 0);
    EXPECT_EQ(none.statusText, "");
    EXPECT_EQ(none.failureText, "Socket Error # 10061 Connection refused");
}

// isOtherPage looks for a lowercase "?xml" anywhere in the body, even inside a report array. The
// uppercase form and an empty body do not count.
TEST(RouterOutcome, OtherPagesAreRecognised) {
    const struct {
        const char* body;
        bool other;
    } cases[] = {
        {"<?xml version=\"1.0\"?><html/>", true},
        {"[\"1\",\"a?xml\"]", true},
        {"[\"1\",\"a\"]", false},
        {"", false},
        {"?XML", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouterOutcome::isOtherPage(c.body), c.other) << c.body;
}

}  // namespace
}  // namespace fv
