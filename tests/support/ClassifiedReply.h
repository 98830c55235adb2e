// Test replies are written as the typed responses a router exchange leaves behind (a status
// that arrived, a transport error); the gateway's own classification gives them their outcome.
#pragma once

#include <string>

#include "platform/HttpResponse.h"
#include "router/StandardRouterGateway.h"

namespace fv::test {

// A reply whose status line arrived: a success for 2xx, an error status otherwise.
inline HttpResponse answered(int code, std::string statusLine, std::string body = {}) {
    HttpResponse r;
    r.replied = true;
    r.ok = code >= 200 && code < 300;
    r.statusCode = code;
    r.statusText = std::move(statusLine);
    r.body = std::move(body);
    return r;
}

// An exchange that ended without a reply it could finish.
inline HttpResponse transportFailure(TransportError error) {
    HttpResponse r;
    r.error = error;
    return r;
}

inline RouterReply classified(HttpResponse response, bool expectsReport = false) {
    return StandardRouterGateway::replyOf(std::move(response), expectsReport);
}

}  // namespace fv::test
