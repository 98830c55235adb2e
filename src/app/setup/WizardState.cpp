/*
 * Keeps the wizard's page and what the OK and Apply panels mean, and mirrors the page onto the
 * form by writing its sheet name into the page-showing field. showWithFinish and showWithPrevious
 * also switch a panel's meaning together with the buttons that show it.
 */
#include "app/setup/WizardState.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"

namespace fv {

namespace n = setup_names;

const char* WizardState::sheetName(WizardPage page) {
    switch (page) {
        case WizardPage::Welcome:
            return n::kWizardWelcomeSheet;
        case WizardPage::Address:
            return n::kWizardAddressSheet;
        case WizardPage::Account:
            return n::kWizardAccountSheet;
        case WizardPage::Done:
            return n::kWizardDoneSheet;
    }
    // Reached only for a value outside the enumeration; the welcome sheet is the fallback.
    return n::kWizardWelcomeSheet;
}

void WizardState::start() {
    okPanel_ = OkPanel::Next;
    applyPanel_ = ApplyPanel::Apply;
    show(WizardPage::Welcome);
}

void WizardState::end() {
    // Clearing the page makes showing() false; end changes nothing on the form.
    page_.reset();
    okPanel_ = OkPanel::Ok;
    applyPanel_ = ApplyPanel::Apply;
}

void WizardState::show(WizardPage page) {
    // The panel meanings are left as they are; only the page and its sheet name change.
    page_ = page;
    setup_.setText(n::kPageShowing, QString::fromLatin1(sheetName(page)));
}

void WizardState::showWithFinish(WizardPage page) {
    show(page);
    okPanel_ = OkPanel::Finish;
    // The Apply panel is hidden, and Finish replaces both Next and OK on the OK panel.
    setup_.setVisible(n::kApplyPanel, false);
    setup_.setVisible(n::kFinishButton, true);
    setup_.setVisible(n::kNextButton, false);
    setup_.setVisible(n::kOkButton, false);
}

void WizardState::showWithPrevious(WizardPage page) {
    show(page);
    applyPanel_ = ApplyPanel::Previous;
    setup_.setVisible(n::kApplyPanel, true);
    setup_.setVisible(n::kPreviousCaption, true);
    setup_.setVisible(n::kApplyCaption, false);
}

}  // namespace fv
