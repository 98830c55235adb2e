/*
 * Runs the app-list probe off the UI thread and applies its result to the setup form. run probes
 * against a private copy of the probe results. start hands run to the runner, and its completion
 * callback merges the learnt results into the shared ProbeResults before setting the service
 * options.
 */
#include "router/AppListFetch.h"

#include <QPointer>

#include <memory>

#include "form/SetupControlNames.h"
#include "router/AppListProbe.h"
#include "router/ProbeScratch.h"

namespace fv {

AppListProbeOutcome AppListFetch::run(const RouterContext& ctx, const ProbeState& start) {
    const QString host = ctx.records->connection().ServerAddress;
    const ProbeScratch scratch(ctx, start);
    const AspPageParse parse = probeAppList(scratch.context(), host);
    AppListProbeOutcome outcome;
    // A found line is not enough: a service line with fewer than five items leaves complete false,
    // so only a line carrying both the installed and enabled items counts.
    outcome.serviceLineRead = parse.serviceLineFound && parse.complete;
    outcome.learnt = scratch.learnt();
    outcome.enabled = outcome.learnt.enabled;
    return outcome;
}

void AppListFetch::start(TaskRunner& runner, const RouterContext& ctx, FormState& setup) {
    QPointer<FormState> form(&setup);
    auto outcome = std::make_shared<AppListProbeOutcome>();
    ProbeResults* shared = ctx.probe;
    // The starting state is copied here, on the calling thread, so the worker never reads the
    // shared results; the outcome is shared because both lambdas use it.
    runner.run([ctx, start = shared->get(), outcome] { *outcome = run(ctx, start); },
               [form, shared, outcome] {
                   if (!form)
                       return;
                   shared->adopt(outcome->learnt, ProbeResults::ProbeKind::Worker);
                   onAppListProbed(*form, *outcome);
               });
}

void onAppListProbed(FormState& setup, const AppListProbeOutcome& outcome) {
    if (!outcome.serviceLineRead)
        return;
    showServiceState(setup, outcome.enabled == "yes");
}

void showServiceState(FormState& setup, bool enable) {
    const char* chosen = enable ? setup_names::kServiceEnable : setup_names::kServiceDisable;
    const char* other = enable ? setup_names::kServiceDisable : setup_names::kServiceEnable;
    // An option already selected returns before click, so its handler does not run again for a
    // state it already shows.
    if (setup.checked(chosen))
        return;
    setup.setChecked(chosen, true);
    setup.setChecked(other, false);
    setup.click(chosen);
}

}  // namespace fv
