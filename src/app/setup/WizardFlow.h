// The set-up wizard inside the setup area (`StartSetupWizard` and its buttons): the welcome
// page with the agreement, the account page whose Next runs the detection under the busy
// overlay, the address page with its address test, and the completion page; Finish applies
// and saves the connection, Skip leaves without saving anything.
//
// UI thread only.
#pragma once

#include <QString>
#include <functional>

#include "app/setup/ServerDetection.h"
#include "app/setup/SetupAreaFlow.h"
#include "app/setup/WizardState.h"
#include "i18n/MessageTexts.h"
#include "router/RouterContext.h"
#include "settings/WizardFieldRules.h"

namespace fv {

class FormState;
class ProbeResults;
class SetupFieldRules;
class TaskRunner;

class WizardFlow {
  public:
    // The pieces of the client the wizard works with (SetupFlowParts assembles them).
    struct Parts {
        FormState& setup;
        SetupFieldRules& rules;
        const MessageTexts& texts;
        TaskRunner& runner;
        // The address test's requests: probes record their findings, the host comes from the
        // address page.
        RouterContext testContext;
        ProbeResults& probe;  // the probes' findings are adopted here on the UI thread
        // Where the wizard stands; the detection moves it too.
        WizardState& state;
    };
    struct Hooks {
        // The busy overlay over the window while the detection runs.
        std::function<void()> showBusy;
        // The default browser, for the router's application installation page.
        std::function<void(const QString& url)> openUrl;
    };

    WizardFlow(Parts parts, SetupAreaFlow& setup, ServerDetection& detection, Hooks hooks);

    void start();            // StartSetupWizard
    void startFromButton();  // Btn_SetupWizard_SetupClick
    void next();
    void previous();
    void skip();
    void finish();
    // The busy overlay gave up (61 ticks without the detection ending): back to the address
    // page with Finish.
    void detectionGaveUp();

    bool showing() const { return parts_.state.showing(); }
    // The page while the wizard shows, and what its panels do there.
    const WizardState& state() const { return parts_.state; }

  private:
    void takeAddressPageValues();
    void agreementChanged();
    void testAddress();
    void addressTested(bool found);
    void normalButtons();

    Parts parts_;
    SetupAreaFlow& setup_;
    ServerDetection& detection_;
    Hooks hooks_;
    WizardFieldRules rules_;
};

}  // namespace fv
