// The transport error of every way libcurl and the socket report a failed exchange, and the
// text each kind shows in the log: worded and numbered as the router protocol's callers have
// always read them.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cerrno>

#include "platform/HttpClient.h"
#include "platform/HttpResponse.h"

namespace fv {
namespace {

TEST(TransportError, EachCurlCodeAndErrnoHasItsKind) {
    const struct {
        const char* what;
        CURLcode code;
        long osErrno;
        bool replied;
        TransportError kind;
    } cases[] = {
        {"success", CURLE_OK, 0, true, TransportError::None},
        {"refused", CURLE_COULDNT_CONNECT, ECONNREFUSED, false, TransportError::Refused},
        {"network unreachable", CURLE_COULDNT_CONNECT, ENETUNREACH, false,
         TransportError::NetworkUnreachable},
        {"host unreachable", CURLE_COULDNT_CONNECT, EHOSTUNREACH, false,
         TransportError::HostUnreachable},
        {"reset while connecting", CURLE_COULDNT_CONNECT, ECONNRESET, false, TransportError::Reset},
        {"aborted", CURLE_COULDNT_CONNECT, ECONNABORTED, false, TransportError::Aborted},
        {"network down", CURLE_COULDNT_CONNECT, ENETDOWN, false, TransportError::NetworkDown},
        {"connect timed out in the kernel", CURLE_COULDNT_CONNECT, ETIMEDOUT, false,
         TransportError::ConnectTimedOut},
        {"connect failed otherwise", CURLE_COULDNT_CONNECT, EACCES, false, TransportError::Other},
        {"name not resolved", CURLE_COULDNT_RESOLVE_HOST, 0, false, TransportError::HostNotFound},
        {"time-out before a reply", CURLE_OPERATION_TIMEDOUT, 0, false,
         TransportError::ConnectTimedOut},
        {"time-out after the status line", CURLE_OPERATION_TIMEDOUT, 0, true,
         TransportError::ReadTimedOut},
        {"nothing came back", CURLE_GOT_NOTHING, 0, false, TransportError::ClosedByPeer},
        {"reset while reading", CURLE_RECV_ERROR, ECONNRESET, true, TransportError::Reset},
        {"reset while sending", CURLE_SEND_ERROR, ECONNRESET, false, TransportError::Reset},
        {"read failed otherwise", CURLE_RECV_ERROR, EIO, true, TransportError::Other},
        {"tls handshake", CURLE_SSL_CONNECT_ERROR, 0, false, TransportError::Tls},
        {"certificate", CURLE_PEER_FAILED_VERIFICATION, 0, false, TransportError::Tls},
        {"pinned key", CURLE_SSL_PINNEDPUBKEYNOTMATCH, 0, false, TransportError::Tls},
        {"weird reply", CURLE_WEIRD_SERVER_REPLY, 0, false, TransportError::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transportErrorOf(c.code, c.osErrno, c.replied), c.kind) << c.what;
}

TEST(TransportError, EachKindShowsItsText) {
    const struct {
        TransportError kind;
        const char* text;
    } cases[] = {
        {TransportError::None, ""},
        {TransportError::Refused, "Socket Error # 10061 Connection refused"},
        {TransportError::HostNotFound, "Socket Error # 11001 Name or service not known"},
        {TransportError::NetworkUnreachable, "Socket Error # 10051 Network is unreachable"},
        {TransportError::HostUnreachable, "Socket Error # 10065 No route to host"},
        {TransportError::NetworkDown, "Socket Error # 10050 Network is down"},
        {TransportError::Aborted, "Socket Error # 10053 Software caused connection abort"},
        {TransportError::Reset, "Socket Error # 10054 Connection reset by peer"},
        {TransportError::ClosedByPeer, "Connection Closed Gracefully."},
        {TransportError::ConnectTimedOut, "Connect timed out."},
        {TransportError::ReadTimedOut, "Read timed out."},
        {TransportError::TooLarge, "Reply too large"},
        {TransportError::Cancelled, "Cancelled"},
        {TransportError::InvalidAddress, "Invalid address"},
        {TransportError::NoClient, "HTTP client could not be created"},
        {TransportError::Tls, "SSL connect error"},
        {TransportError::Other, "SSL connect error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transportErrorText(c.kind, "SSL connect error"), c.text)
            << static_cast<int>(c.kind);
        HttpResponse res;
        res.error = c.kind;
        res.libraryText = "SSL connect error";
        EXPECT_EQ(res.failureText(), c.text) << static_cast<int>(c.kind);
    }
}

// The failure text of a reply that arrived is its status line; a success has none.
TEST(TransportError, StatusLinesAreTheFailureTextOfAnErrorStatus) {
    HttpResponse status;
    status.replied = true;
    status.statusCode = 401;
    status.statusText = "HTTP/1.1 401 Unauthorized";
    EXPECT_EQ(status.failureText(), "HTTP/1.1 401 Unauthorized");
    status.error = TransportError::ReadTimedOut;  // the body stalled after the status line
    EXPECT_EQ(status.failureText(), "Read timed out.");

    HttpResponse success;
    success.replied = success.ok = true;
    success.statusCode = 200;
    success.statusText = "HTTP/1.1 200 OK";
    EXPECT_EQ(success.failureText(), "");
    EXPECT_EQ(HttpResponse{}.failureText(), "");
}

}  // namespace
}  // namespace fv
