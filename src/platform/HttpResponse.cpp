/*
 * Builds the log text for a response: a transport error's text first, otherwise the status line,
 * and empty on success or when no reply arrived.
 */
#include "platform/HttpResponse.h"

namespace fv {

std::string HttpResponse::failureText() const {
    if (error != TransportError::None)
        return transportErrorText(error, libraryText);
    if (ok || !replied)
        return {};
    return statusText.empty() ? "HTTP/1.1 " + std::to_string(statusCode) : statusText;
}

}  // namespace fv
