// The typed outcome of one router exchange, classified once from its response's status code
// and transport error so that no caller has to read status lines or failure texts. The texts
// are kept as they came: logs and labels show them unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/HttpResponse.h"
#include "router/FailureKind.h"

namespace fv {

class RouterOutcome {
  public:
    enum class Expecting { AnyPage, Report };

    FailureKind kind = FailureKind::Other;
    int httpStatus = 0;       // 0 when no status line arrived
    std::string statusText;   // the status line, when one arrived
    std::string failureText;  // when the exchange failed: its cause as reported

    // The status that arrived decides first (200, 307, 404, 401 and 600 are the router's
    // answers, also when the body then failed to arrive), then the transport error.
    static RouterOutcome of(const HttpResponse& response, Expecting expecting = Expecting::AnyPage);

    // The kind a status code stands for; OtherStatus for a code the router protocol does not
    // name.
    static FailureKind kindOfStatus(int statusCode);
    // The kind a transport error stands for; Other for one no caller tells apart.
    static FailureKind kindOfError(TransportError error);

    // A reply holding "?xml" anywhere is some other page of the router, not a task report.
    static bool isOtherPage(std::string_view body);
};

}  // namespace fv
