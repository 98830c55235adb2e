#include "app/setup/WizardState.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"

namespace fv {

namespace n = setup_names;

const char* WizardState::sheetName(WizardPage page) {
    switch (page) {
        case WizardPage::Welcome:
            return n::WizardWelcomeSheet;
        case WizardPage::Address:
            return n::WizardAddressSheet;
        case WizardPage::Account:
            return n::WizardAccountSheet;
        case WizardPage::Done:
            return n::WizardDoneSheet;
    }
    return n::WizardWelcomeSheet;
}

void WizardState::start() {
    okPanel_ = OkPanel::Next;
    applyPanel_ = ApplyPanel::Apply;
    show(WizardPage::Welcome);
}

void WizardState::end() {
    page_.reset();
    okPanel_ = OkPanel::Ok;
    applyPanel_ = ApplyPanel::Apply;
}

void WizardState::show(WizardPage page) {
    page_ = page;
    setup_.setText(n::PageShowing, QString::fromLatin1(sheetName(page)));
}

void WizardState::showWithFinish(WizardPage page) {
    show(page);
    okPanel_ = OkPanel::Finish;
    setup_.setVisible(n::ApplyPanel, false);
    setup_.setVisible(n::FinishButton, true);
    setup_.setVisible(n::NextButton, false);
    setup_.setVisible(n::OkButton, false);
}

void WizardState::showWithPrevious(WizardPage page) {
    show(page);
    applyPanel_ = ApplyPanel::Previous;
    setup_.setVisible(n::ApplyPanel, true);
    setup_.setVisible(n::PreviousCaption, true);
    setup_.setVisible(n::ApplyCaption, false);
}

}  // namespace fv
