/*
 * Turns a RouterRequest into a RouterReply: get copies the connection record, refuses at once when
 * no address is set, runs the standard GET with the request's timeouts and login flag, and
 * classifies the response once through replyOf. Each reply that came from a request is stored in
 * last_ under mutex_, so lastReply can read it from another thread; the no-address refusal returns
 * before that store, leaving last_ as it was.
 */
#include "router/StandardRouterGateway.h"

#include "router/RouterOutcome.h"
#include "router/StandardRequest.h"

namespace fv {

RouterReply StandardRouterGateway::replyOf(HttpResponse response, bool expectsReport) {
    const RouterOutcome outcome =
        RouterOutcome::of(response, expectsReport ? RouterOutcome::Expecting::Report
                                                  : RouterOutcome::Expecting::AnyPage);
    RouterReply reply;
    reply.ok = response.ok;
    reply.failureText = outcome.failureText;
    // The body and status text are moved out of the by-value response only after RouterOutcome::of
    // has read it above.
    reply.body = std::move(response.body);
    reply.statusText = std::move(response.statusText);
    // A failed response with no outcome text falls back to the status text, then to "no reply", so
    // a failed reply never has an empty failureText.
    if (!reply.ok && reply.failureText.empty())
        reply.failureText = reply.statusText.empty() ? "no reply" : reply.statusText;
    reply.kind = outcome.kind;
    reply.httpStatus = outcome.httpStatus;
    return reply;
}

RouterReply StandardRouterGateway::get(const RouterRequest& request) {
    // Each request copies the connection record once, as every worker does.
    const ConnectionProfile conn = ctx_.records->connection();
    if (conn.ServerAddress.trimmed().isEmpty()) {
        // No router set up yet (first start, before the wizard): nothing to ask.
        RouterReply none;
        none.failureText = kNoAddress;
        none.kind = FailureKind::NoAddress;
        return none;
    }
    const RequestKind kind{request.connectTimeoutMs, request.readTimeoutMs, request.loginFirst};
    RouterReply reply =
        replyOf(performStandardGet(ctx_, conn, kind, request.pathAndQuery), request.expectsReport);
    // The lock covers only the store, so a slow request never holds up lastReply.
    std::lock_guard lock(mutex_);
    last_ = reply;
    return reply;
}

std::string StandardRouterGateway::cacheBreaker() {
    return makeCacheBreaker();
}

RouterReply StandardRouterGateway::lastReply() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace fv
