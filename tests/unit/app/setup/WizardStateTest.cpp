// Where the wizard stands decides what its panels do, whatever the captions show: the page
// control follows the page, and each step that changes a panel's meaning shows its caption.
#include "app/setup/WizardState.h"

#include <gtest/gtest.h>

#include "form/FormState.h"
#include "form/SetupControlNames.h"

namespace fv {
namespace {

namespace n = setup_names;
using Ok = WizardState::OkPanel;
using Apply = WizardState::ApplyPanel;

// Before start the wizard is hidden and the OK panel means Ok. start shows the Welcome page and
// turns that panel into Next, while the apply panel stays Apply.
TEST(WizardState, StartsOnTheWelcomePageWithNext) {
    FormState form;
    WizardState state(form);
    EXPECT_FALSE(state.showing());
    EXPECT_EQ(state.okPanel(), Ok::Ok);
    state.start();
    EXPECT_TRUE(state.showing());
    EXPECT_EQ(state.page(), WizardPage::Welcome);
    // kPageShowing holds the name of the sheet on show, one per page, numbered 0 to 3.
    EXPECT_EQ(form.text(n::kPageShowing), "tabSheetSetupWizard0");
    EXPECT_EQ(state.okPanel(), Ok::Next);
    EXPECT_EQ(state.applyPanel(), Apply::Apply);
}

TEST(WizardState, EachPageShowsItsSheet) {
    FormState form;
    WizardState state(form);
    state.start();
    // The list ends on Welcome, so going back to an earlier page is covered too.
    const struct {
        WizardPage page;
        const char* sheet;
    } cases[] = {{WizardPage::Address, "tabSheetSetupWizard1"},
                 {WizardPage::Account, "tabSheetSetupWizard2"},
                 {WizardPage::Done, "tabSheetSetupWizard3"},
                 {WizardPage::Welcome, "tabSheetSetupWizard0"}};
    for (const auto& c : cases) {
        state.show(c.page);
        EXPECT_TRUE(state.on(c.page)) << c.sheet;
        EXPECT_EQ(form.text(n::kPageShowing), c.sheet);
        EXPECT_EQ(state.okPanel(), Ok::Next) << "showing a page keeps the panels' meaning";
    }
}

TEST(WizardState, FinishReplacesNextAndHidesApply) {
    FormState form;
    WizardState state(form);
    state.start();
    // Next is made visible by hand first, so the test can see showWithFinish hide it.
    form.setVisible(n::kNextButton, true);
    state.showWithFinish(WizardPage::Done);
    EXPECT_EQ(state.page(), WizardPage::Done);
    EXPECT_EQ(state.okPanel(), Ok::Finish);
    EXPECT_TRUE(form.visible(n::kFinishButton));
    EXPECT_FALSE(form.visible(n::kNextButton));
    EXPECT_FALSE(form.visible(n::kOkButton));
    EXPECT_FALSE(form.visible(n::kApplyPanel));
}

TEST(WizardState, PreviousTakesTheApplyPanel) {
    FormState form;
    WizardState state(form);
    state.start();
    // showWithPrevious moves the apply panel to Previous and swaps the Apply caption for the
    // Previous one.
    state.showWithPrevious(WizardPage::Account);
    EXPECT_EQ(state.applyPanel(), Apply::Previous);
    EXPECT_TRUE(form.visible(n::kApplyPanel));
    EXPECT_TRUE(form.visible(n::kPreviousCaption));
    EXPECT_FALSE(form.visible(n::kApplyCaption));
    // Hiding a caption by hand does not change what a click does.
    form.setVisible(n::kPreviousCaption, false);
    EXPECT_EQ(state.applyPanel(), Apply::Previous);
}

TEST(WizardState, EndGivesThePanelsBackToTheSetupArea) {
    FormState form;
    WizardState state(form);
    state.start();
    state.showWithPrevious(WizardPage::Account);
    state.showWithFinish(WizardPage::Done);
    // end resets both panels and clears the page even after Previous and Finish were shown, and a
    // fresh start then begins with Apply again.
    state.end();
    EXPECT_FALSE(state.showing());
    EXPECT_FALSE(state.page().has_value());
    EXPECT_FALSE(state.on(WizardPage::Done));
    EXPECT_EQ(state.okPanel(), Ok::Ok);
    EXPECT_EQ(state.applyPanel(), Apply::Apply);
    state.start();
    EXPECT_EQ(state.applyPanel(), Apply::Apply) << "a new start forgets the last one's Previous";
}

}  // namespace
}  // namespace fv
