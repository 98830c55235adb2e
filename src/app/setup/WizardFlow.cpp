/*
 * Drives the set-up wizard on the shared setup form. start shows the welcome page with the
 * agreement, and Next and Skip stay disabled until the agreement box is checked. next moves
 * Welcome to Account, Account to the router detection, and Address to an address test. The address
 * test runs on the task runner against a scratch copy of the probe results, and its completion
 * adopts what it learnt into the shared ProbeResults on the UI thread before showing the outcome.
 * WizardState holds the page and what the panels mean; skip and finish end it and restore the
 * setup area's normal buttons and tabs.
 */
#include "app/setup/WizardFlow.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "platform/DebugLog.h"
#include "platform/TaskRunner.h"
#include "router/AppListProbe.h"
#include "router/ConnectionTest.h"
#include "router/LoginForms.h"
#include "router/ProbeResults.h"
#include "router/ProbeScratch.h"

namespace fv {
namespace {

namespace n = setup_names;

constexpr const char* kAgreement = setup_names::kWizardAgreement;
// The agreement's text parts and its check box, always shown or hidden as one group: start shows
// them, startFromButton hides them.
constexpr const char* kAgreementLine[] = {
    setup_names::kLabWizard0Dec3, setup_names::kLabWizard0Terms, setup_names::kLabWizard0Dec5,
    setup_names::kLabWizard0Privacy, kAgreement};
// Says why Next and Skip Wizard wait while the agreement is not given.
constexpr const char* kAgreementHint = setup_names::kWizardAgreementHint;
// Next on the account page with no account.
constexpr const char* kNoAccount = setup_names::kWizardNoAccount;
// The setup area's own tabs, hidden by start and shown again by normalButtons.
constexpr const char* kTabs[] = {setup_names::kConnectionTab, n::kBitTorrentTab, n::kNzbTab,
                                 n::kAboutTab};
constexpr const char* kDetect = setup_names::kWizardDetectMessage;
// The failure message of the address test, which doubles as a clickable link to the router's
// installation page.
constexpr const char* kDetect2 = setup_names::kWizardDetectFailure;
constexpr const char* kAddressText = setup_names::kWizardAddressText;
constexpr const char* kAddressFailure = setup_names::kWizardAddressFailure;

}  // namespace

WizardFlow::WizardFlow(Parts parts, SetupAreaFlow& setup, ServerDetection& detection, Hooks hooks)
    : parts_(std::move(parts)),
      setup_(setup),
      detection_(detection),
      hooks_(std::move(hooks)),
      rules_(parts_.setup, parts_.rules) {
    // The field rules are installed before the change handlers below, so the handlers are in place
    // only afterwards.
    rules_.installWithInitialValues();
    FormState& f = parts_.setup;
    // Every toggle of the agreement box re-decides whether the buttons are enabled.
    f.onChange(kAgreement, [this](const QString&) { agreementChanged(); });
    // The request for an account goes once one is typed.
    f.onChange(n::kWizardUserName, [this](const QString&) {
        FormState& form = parts_.setup;
        // Trimmed, so an account of only spaces still leaves the request visible.
        if (!form.text(n::kWizardUserName).trimmed().isEmpty())
            form.setVisible(kNoAccount, false);
    });
    // The URL is built from the address page's local address at click time; without an openUrl
    // hook the click does nothing.
    f.onClick(kDetect2, [this](const QString&) {
        if (hooks_.openUrl)
            hooks_.openUrl(QStringLiteral("http://%1/APP_Installation.asp")
                               .arg(parts_.setup.text(n::kWizardLocalAddress)));
    });
    // Until start runs, the form shows the setup area's normal buttons and none of the wizard's.
    normalButtons();
}

void WizardFlow::start() {
    DebugLog::write("StartSetupWizard()");
    setup_.enter();
    parts_.state.start();
    FormState& f = parts_.setup;
    f.setVisible(n::kNextButton, true);
    // Next is shown but disabled; agreementChanged enables it once the agreement box is checked.
    f.setEnabled(n::kNextButton, false);
    for (const char* hidden : {n::kOkButton, n::kFinishButton, setup_names::kAutoSearchCaption,
                               n::kApplyCaption, setup_names::kApplySent})
        f.setVisible(hidden, false);
    f.setEnabled(n::kOkPanel, false);
    f.setEnabled(setup_names::kSkipCaption, false);
    f.setEnabled(n::kSkipPanel, false);
    f.setVisible(n::kApplyPanel, false);
    for (const char* tab : kTabs)
        f.setVisible(tab, false);
    // The Skip panel is visible but stays disabled (as set above) until the agreement is given.
    f.setVisible(n::kSkipPanel, true);
    for (const char* part : kAgreementLine)
        f.setVisible(part, true);
    f.setVisible(kAgreementHint, true);
    f.setChecked(kAgreement, false);
    f.setVisible(kAddressFailure, false);
    f.setVisible(kAddressText, true);
}

// When the wizard is started from the setup area's button, the agreement is not asked again: its
// parts and hint are hidden and the buttons are enabled directly.
void WizardFlow::startFromButton() {
    start();
    FormState& f = parts_.setup;
    for (const char* part : kAgreementLine)
        f.setVisible(part, false);
    f.setVisible(kAgreementHint, false);
    for (const char* name : {n::kNextButton, n::kOkPanel, setup_names::kSkipCaption, n::kSkipPanel})
        f.setEnabled(name, true);
}

void WizardFlow::agreementChanged() {
    FormState& f = parts_.setup;
    const bool agreed = f.checked(kAgreement);
    for (const char* name : {n::kOkPanel, n::kNextButton, n::kSkipPanel, setup_names::kSkipCaption})
        f.setEnabled(name, agreed);
    // The hint shows only while the box is unchecked and the agreement itself is visible, so it
    // stays hidden after startFromButton.
    f.setVisible(kAgreementHint, !agreed && f.visible(kAgreement));
}

void WizardFlow::next() {
    const std::optional<WizardPage> page = parts_.state.page();
    // Next does nothing while the wizard is not showing.
    if (!page)
        return;
    FormState& f = parts_.setup;
    switch (*page) {
        case WizardPage::Welcome:
            f.setVisible(n::kWizardFailure1, false);
            f.setVisible(n::kWizardFailure2, false);
            f.setVisible(kNoAccount, false);
            parts_.state.show(WizardPage::Account);
            // Typing goes to the account, as on any sign-in page.
            f.setText(n::kActiveControl, QString::fromLatin1(n::kWizardUserName));
            break;
        case WizardPage::Account:
            f.setVisible(n::kWizardFailure1, false);
            f.setVisible(n::kWizardFailure2, false);
            // An empty account is never tried on the router: the page says what is missing.
            f.setVisible(kNoAccount, f.text(n::kWizardUserName).trimmed().isEmpty());
            // With no account the page stays on Account, focus goes back to the account field, and
            // no detection starts.
            if (f.visible(kNoAccount)) {
                f.setText(n::kActiveControl, QString::fromLatin1(n::kWizardUserName));
                break;
            }
            // The detection moves the wizard state itself when it ends; the busy overlay is shown
            // only if the hook is set.
            detection_.start();
            if (hooks_.showBusy)
                hooks_.showBusy();
            break;
        case WizardPage::Address:
            testAddress();
            break;
        // Next on the completion page does nothing.
        case WizardPage::Done:
            break;
    }
}

void WizardFlow::testAddress() {
    FormState& f = parts_.setup;
    f.setMessage(kDetect, parts_.texts[Msg::FormSetupMsg0], MessageTone::Neutral);
    f.setVisible(kDetect, true);
    f.setVisible(kDetect2, false);
    // The context is copied, so the background task works on its own copy and not on parts_.
    const RouterContext ctx = parts_.testContext;
    // Both closures share these results; the shared pointers keep them alive until the completion
    // has run.
    auto found = std::make_shared<bool>(false);
    auto learnt = std::make_shared<ProbeState>();
    parts_.runner.run(
        [ctx, start = ctx.probe->get(), found, learnt] {
            // The probe learns the service's port (and whether it is installed and enabled),
            // which the service test then tries; both on a copy of the results.
            const ProbeScratch scratch(ctx, start);
            fetchAppListPage(scratch.context(), ctx.forms->wizardHost(), ProbeTarget{});
            *found = ConnectionTest::testServiceForWizard(scratch.context());
            *learnt = scratch.learnt();
        },
        [this, found, learnt] {
            // The findings are adopted first, so addressTested can read the learnt installed and
            // enabled values.
            parts_.probe.adopt(*learnt, ProbeResults::ProbeKind::Direct);
            addressTested(*found);
        });
}

void WizardFlow::addressTested(bool found) {
    // A result that arrives after skip or finish leaves the form untouched, though its findings
    // were already adopted.
    if (!showing())
        return;
    FormState& f = parts_.setup;
    const MessageTexts& t = parts_.texts;
    if (found) {
        // On success the Account page follows with Previous on the Apply panel and a success
        // message.
        parts_.state.showWithPrevious(WizardPage::Account);
        f.setMessage(kDetect, t[Msg::FormSetupMsg1], MessageTone::Success);
        return;
    }
    const ProbeState probe = parts_.probe.get();
    // "Not installed" wins over "not enabled", with a general reason otherwise; for example,
    // installed "yes" and enabled "no" gives FormSetupMsg16.
    const QString reason = probe.installed == "no" ? t[Msg::FormSetupMsg15]
                           : probe.enabled == "no" ? t[Msg::FormSetupMsg16]
                                                   : t[Msg::FormSetupMsg17];
    f.setVisible(kAddressText, false);
    f.setVisible(kAddressFailure, true);
    f.setVisible(kDetect, false);
    // The warning reads as the general failure text, a comma, and the chosen reason.
    f.setMessage(kDetect2, t[Msg::FormSetupMsg2] + QStringLiteral(", ") + reason,
                 MessageTone::Warning);
    f.setVisible(kDetect2, true);
}

void WizardFlow::previous() {
    // Previous returns to the address page whatever page is showing.
    parts_.state.show(WizardPage::Address);
}

void WizardFlow::detectionGaveUp() {
    if (!showing())
        return;
    // Once the wizard is over this is ignored; otherwise the address page returns with Finish.
    parts_.state.showWithFinish(WizardPage::Address);
}

void WizardFlow::skip() {
    DebugLog::write("lab_Setup_Skip_TextClick()");
    // Skip takes no values from the address page; the state ends before the setup area gets its
    // own buttons back.
    parts_.state.end();
    setup_.returnToTaskList();
    normalButtons();
    setup_.selectPage(SetupAreaFlow::Page::Connection);
}

void WizardFlow::finish() {
    // The address page's values are copied only when finishing from that page, and before end,
    // because on() is false once the page is cleared.
    if (parts_.state.on(WizardPage::Address))
        takeAddressPageValues();
    parts_.state.end();
    setup_.finishWizard();
    normalButtons();
    setup_.selectPage(SetupAreaFlow::Page::Connection);
}

// A search that found nothing empties the connection page's address and port, while the
// address page still shows the port the user sees and may not touch: Finish saves what the
// address page shows.
void WizardFlow::takeAddressPageValues() {
    FormState& f = parts_.setup;
    const QString address = f.text(setup_names::kComboBoxLocalIPWizard1);
    if (f.text(n::kLocalAddressList) != address)
        f.setText(n::kLocalAddressList, address);
    const QString port = f.text(setup_names::kEditFVPortWizard1);
    if (f.text(n::kPort) != port)
        f.setText(n::kPort, port);
}

// Brings back the setup area's OK and Apply panels and its tabs, and hides the wizard's Finish,
// Next, Previous and Skip controls.
void WizardFlow::normalButtons() {
    FormState& f = parts_.setup;
    for (const char* shown : {n::kOkButton, n::kApplyCaption, n::kOkPanel, n::kApplyPanel})
        f.setVisible(shown, true);
    for (const char* tab : kTabs)
        f.setVisible(tab, true);
    for (const char* hidden : {n::kFinishButton, n::kNextButton, setup_names::kAutoSearchCaption,
                               n::kPreviousCaption, n::kSkipPanel})
        f.setVisible(hidden, false);
    for (const char* name : {n::kOkPanel, n::kApplyPanel})
        f.setEnabled(name, true);
}

}  // namespace fv
