/*
 * Turns a TransportError kind into the text that logs and labels show, and tells whether a kind is
 * a time-out. Socket-level kinds get a fixed number followed by the running system's own message.
 * Closed, time-out and local kinds get fixed wording, and only Tls and Other pass the HTTP
 * library's text through.
 */
#include "platform/TransportError.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace fv {
namespace {

// Builds "Socket Error # <number> <message>". For Refused that is 10061 followed by
// strerror(ECONNREFUSED), so the wording after the number follows the system's C library.
std::string socketError(int number, const char* systemMessage) {
    return "Socket Error # " + std::to_string(number) + " " + systemMessage;
}

}  // namespace

std::string transportErrorText(TransportError error, std::string_view libraryText) {
    switch (error) {
        case TransportError::None:
            return {};
        case TransportError::Refused:
            return socketError(10061, std::strerror(ECONNREFUSED));
        case TransportError::HostNotFound:
            return socketError(11001, gai_strerror(EAI_NONAME));
        case TransportError::NetworkUnreachable:
            return socketError(10051, std::strerror(ENETUNREACH));
        case TransportError::HostUnreachable:
            return socketError(10065, std::strerror(EHOSTUNREACH));
        case TransportError::NetworkDown:
            return socketError(10050, std::strerror(ENETDOWN));
        case TransportError::Aborted:
            return socketError(10053, std::strerror(ECONNABORTED));
        case TransportError::Reset:
            return socketError(10054, std::strerror(ECONNRESET));
        case TransportError::ClosedByPeer:
            return "Connection Closed Gracefully.";
        case TransportError::ConnectTimedOut:
            return "Connect timed out.";
        case TransportError::ReadTimedOut:
            return "Read timed out.";
        case TransportError::TooLarge:
            return "Reply too large";
        case TransportError::Cancelled:
            return "Cancelled";
        case TransportError::InvalidAddress:
            return "Invalid address";
        case TransportError::NoClient:
            return "HTTP client could not be created";
        // Tls and Other leave the switch and return libraryText as given, so an empty libraryText
        // yields an empty text, the same as None.
        case TransportError::Tls:
        case TransportError::Other:
            break;
    }
    return std::string(libraryText);
}

// Only the two time-out kinds count; Cancelled and every socket error do not.
bool isTimeOut(TransportError error) {
    return error == TransportError::ConnectTimedOut || error == TransportError::ReadTimedOut;
}

}  // namespace fv
