/*
 * Builds each flow's Parts from one ClientCore, so the window and the tests wire up the same
 * references. The core's router-side functions are wrapped in lambdas that capture the core by
 * reference, so the core must outlive every flow built here. The detection and wizard builders
 * both take the caller's WizardState, so the two flows share it.
 */
#include "app/setup/SetupFlowParts.h"

#include "app/core/ClientCore.h"

namespace fv {

SetupAreaFlow::Parts setupAreaParts(ClientCore& core) {
    // The brace list follows the declaration order of SetupAreaFlow::Parts, so a reordered or
    // added member there needs the same change here.
    return SetupAreaFlow::Parts{
        core.setupForm(),
        core.mainForm(),
        core.texts(),
        core.records(),
        core.timers(),
        core.setupDocument(),
        core.setupRules(),
        core.refreshState(),
        core.refresh(),
        core.model(),
        core.routerSearch(),
        core.generalSettings(),
        core.runner(),
        core.routerContext(),
        core.connectionTestContext(),
        [&core] { core.probeService(); },
        [&core](std::function<void()> done, std::function<RouterPages()> which) {
            core.readRouterSettingsIntoPages(std::move(done), std::move(which));
        },
        [&core](int kind, std::function<void(const RouterSettingsWrite::Result&)> done) {
            core.writeRouterSettings(kind, std::move(done));
        },
        [&core] { core.followFileTypes(); },
    };
}

ServerDetection::Parts detectionParts(ClientCore& core, WizardState& wizard) {
    return ServerDetection::Parts{core.setupForm(),
                                  core.texts(),
                                  core.timers().detectionTimer(),
                                  core.routerSearch(),
                                  core.probeResults(),
                                  core.runner(),
                                  core.probeContext(),
                                  wizard};
}

WizardFlow::Parts wizardParts(ClientCore& core, WizardState& wizard) {
    return WizardFlow::Parts{
        core.setupForm(),         core.setupRules(),   core.texts(), core.runner(),
        core.wizardTestContext(), core.probeResults(), wizard};
}

}  // namespace fv
