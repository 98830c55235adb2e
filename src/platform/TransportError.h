// Why an HTTP exchange ended without a reply it could finish, as the HTTP library and the
// system reported it. Callers switch on the kind; the text a log line or a label shows is made
// from it only there (transportErrorText), worded as the router protocol's callers have always
// read it ("Socket Error # 10061 ...").
#pragma once

#include <string>
#include <string_view>

namespace fv {

enum class TransportError {
    None,                // a reply arrived whole, whatever its status
    Refused,             // nobody listens on the port
    HostNotFound,        // the name did not resolve
    NetworkUnreachable,  // no route to the network
    HostUnreachable,     // no route to the host
    NetworkDown,         // the local network is down
    Aborted,             // the connection was aborted on this side
    Reset,               // the peer reset the connection
    ClosedByPeer,        // the peer closed the connection before any reply
    ConnectTimedOut,     // no connection within the connect time-out
    ReadTimedOut,        // the reply stalled or outlasted the exchange's deadline
    Tls,                 // the TLS handshake or a certificate check failed
    TooLarge,            // the reply outgrew its cap
    Cancelled,           // the caller gave up on the exchange
    InvalidAddress,      // the address holds characters no request may carry
    NoClient,            // the HTTP library could not make a handle
    Other,               // anything else; the library's own words tell what
};

// The text shown for an error: the socket errors numbered as the original system's
// (10061 refused, 11001 host not found, ...) followed by the system's message, the time-outs
// without any number. libraryText is the HTTP library's message, used for Tls and Other.
std::string transportErrorText(TransportError error, std::string_view libraryText = {});

bool isTimeOut(TransportError error);

}  // namespace fv
