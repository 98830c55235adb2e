/*
 * Maps one HTTP exchange to a FailureKind, with the status and failure texts copied through
 * unchanged. A reply expected to be a report that looks like some other router page wins first.
 * Next comes the status code of any reply that arrived, then the transport error.
 */
#include "router/RouterOutcome.h"

namespace fv {

FailureKind RouterOutcome::kindOfStatus(int statusCode) {
    switch (statusCode) {
        case 200:
            return FailureKind::None;
        case 307:
            return FailureKind::Redirect;
        case 404:
            return FailureKind::NotFound;
        case 401:
            return FailureKind::Unauthorized;
        case 600:
            return FailureKind::Busy;
        default:
            return FailureKind::OtherStatus;
    }
}

FailureKind RouterOutcome::kindOfError(TransportError error) {
    switch (error) {
        case TransportError::Refused:
            return FailureKind::Refused;
        case TransportError::HostNotFound:
            return FailureKind::HostNotFound;
        case TransportError::Cancelled:
            return FailureKind::Cancelled;
        case TransportError::TooLarge:
            return FailureKind::TooLarge;
        case TransportError::ConnectTimedOut:
        case TransportError::ReadTimedOut:
            return FailureKind::TimedOut;
        case TransportError::Reset:
        case TransportError::ClosedByPeer:
            return FailureKind::ConnectionClosed;
        default:
            return FailureKind::Other;
    }
}

RouterOutcome RouterOutcome::of(const HttpResponse& res, Expecting expecting) {
    RouterOutcome outcome;
    outcome.httpStatus = res.replied ? res.statusCode : 0;
    outcome.statusText = res.statusText;
    outcome.failureText = res.failureText();
    // Only a successful reply is searched for "?xml"; a failed exchange falls through to the
    // status and error rules.
    if (expecting == Expecting::Report && res.ok && isOtherPage(res.body)) {
        outcome.kind = FailureKind::NotAReport;
        return outcome;
    }
    // Without a status line the kind is forced to OtherStatus, so the transport error decides. A
    // 401 whose body then broke off still yields Unauthorized.
    const FailureKind byStatus =
        res.replied ? kindOfStatus(res.statusCode) : FailureKind::OtherStatus;
    if (byStatus != FailureKind::OtherStatus) {
        outcome.kind = byStatus;
        return outcome;
    }
    outcome.kind = kindOfError(res.error);
    // An error the mapping does not name becomes OtherStatus whenever a reply or success arrived,
    // for example on a 500 reply. That leaves Other only for exchanges with no reply at all.
    if (outcome.kind == FailureKind::Other && (res.replied || res.ok))
        outcome.kind = FailureKind::OtherStatus;
    return outcome;
}

bool RouterOutcome::isOtherPage(std::string_view body) {
    return body.find("?xml") != std::string_view::npos;
}

}  // namespace fv
