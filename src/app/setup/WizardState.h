// Where the set-up wizard stands: whether it shows, the page it shows and what the setup
// area's two panels do there. The wizard and the router detection move it; the window asks
// it what a click on a panel means, so no caption's visibility decides that.
//
// UI thread only.
#pragma once

#include <optional>

namespace fv {

class FormState;

// The wizard's pages in their order on the page control.
enum class WizardPage { Welcome = 0, Address = 1, Account = 2, Done = 3 };

class WizardState {
  public:
    // What a click on the OK panel does.
    enum class OkPanel { Ok, Next, Finish };
    // What a click on the Apply panel does.
    enum class ApplyPanel { Apply, Previous };

    explicit WizardState(FormState& setup) : setup_(setup) {}

    // The wizard starts on its welcome page with Next.
    void start();
    // The wizard is over; the panels are the setup area's own again.
    void end();
    bool showing() const { return page_.has_value(); }
    // The page while the wizard shows.
    std::optional<WizardPage> page() const { return page_; }
    bool on(WizardPage page) const { return page_ == page; }

    // Shows the page, the panels keeping their meaning.
    void show(WizardPage page);
    // Shows the page with Finish on the OK panel and no Apply panel (the detection's end, or
    // the overlay giving up).
    void showWithFinish(WizardPage page);
    // Shows the page with Previous on the Apply panel (the address test passed).
    void showWithPrevious(WizardPage page);

    OkPanel okPanel() const { return okPanel_; }
    ApplyPanel applyPanel() const { return applyPanel_; }

    // The page control's name of a wizard page ("tabSheetSetupWizard2").
    static const char* sheetName(WizardPage page);

  private:
    FormState& setup_;
    std::optional<WizardPage> page_;
    OkPanel okPanel_ = OkPanel::Ok;
    ApplyPanel applyPanel_ = ApplyPanel::Apply;
};

}  // namespace fv
