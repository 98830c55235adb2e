// The outcome of one HTTP exchange: the status that arrived and, beside it, the typed
// transport error. Callers decide on statusCode and error; failureText() is the text a log
// line shows.
#pragma once

#include <string>
#include <vector>

#include "platform/TransportError.h"

namespace fv {

struct HttpResponse {
    // A status line arrived (also for an error status).
    bool replied = false;
    // The exchange completed with a 1xx/2xx status.
    bool ok = false;

    int statusCode = 0;
    // The reply's status line, e.g. "HTTP/1.1 200 OK" (no line break); empty without reply.
    std::string statusText;
    // The reply's header lines after the status line, in order, without line breaks.
    std::vector<std::string> headerLines;
    std::string body;

    // None when the exchange ran to its end, whatever the status.
    TransportError error = TransportError::None;
    // The HTTP library's own message for an error of kind Tls or Other.
    std::string libraryText;

    bool timedOut() const { return isTimeOut(error); }
    bool cancelled() const { return error == TransportError::Cancelled; }

    // Empty on success. For a transport error its text (transportErrorText); for an error
    // status (3xx included: redirects are never followed) the status line.
    std::string failureText() const;
};

}  // namespace fv
