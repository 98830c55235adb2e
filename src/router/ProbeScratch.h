// A private copy of the probe results for probe work on a worker thread: the probe and the
// service test run against it, and what they learnt goes back to the shared results only on
// the caller's thread (ProbeResults::adopt).
//
// Usage: copy ProbeResults::get() on the caller's thread, then on the worker
//     ProbeScratch scratch(ctx, copied);
//     fetchAppListPage(scratch.context(), host, target);
//     return scratch.learnt();
#pragma once

#include "router/ProbeResults.h"
#include "router/RouterContext.h"

namespace fv {

class ProbeScratch {
  public:
    ProbeScratch(const RouterContext& ctx, const ProbeState& start) : ctx_(ctx) {
        results_.set(start);
        ctx_.probe = &results_;
    }
    ProbeScratch(const ProbeScratch&) = delete;
    ProbeScratch& operator=(const ProbeScratch&) = delete;

    // ctx with its probe results replaced by this copy.
    const RouterContext& context() const { return ctx_; }
    ProbeState learnt() const { return results_.get(); }

  private:
    ProbeResults results_;
    RouterContext ctx_;
};

}  // namespace fv
