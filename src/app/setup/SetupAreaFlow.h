// The setup area's flow over the client core, without its widgets: entering the area (the
// refresh stops, the document is read again, the router's BitTorrent and NZB settings are
// read into their pages), the tabs, "Apply" on each page (the connection committed and
// saved, the BitTorrent or NZB page checked and written to the router, the About page
// saved) and "OK" (back to the task list, the refresh restarting). The window that shows
// the area binds its widgets to the core's setup form and calls these handlers.
//
// Changes are never lost without a word: whatever leaves the area ("OK", closing the
// window, starting the wizard) first asks what becomes of pages whose changes were not
// applied: apply them (each as its own Apply does, checks included), discard them, or go
// back to the page.
//
// UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/setup/SetupPage.h"
#include "app/setup/SetupPageChanges.h"
#include "i18n/MessageTexts.h"
#include "router/RouterContext.h"
#include "settings/RouterSettingsPages.h"
#include "settings/RouterSettingsWrite.h"

namespace fv {

class FormState;
class GeneralSettingsValues;
class MainTimers;
class RefreshCycle;
class RouterSearch;
class SettingsRecords;
class SetupDocument;
class SetupFieldRules;
class TaskListModel;
class TaskRunner;
struct RefreshState;

class SetupAreaFlow {
  public:
    using Page = SetupPage;

    // The pieces of the client the area works with (SetupFlowParts assembles them from the
    // client core).
    struct Parts {
        FormState& setup;
        FormState& main;
        const MessageTexts& texts;
        SettingsRecords& records;
        MainTimers& timers;
        SetupDocument& document;
        SetupFieldRules& rules;
        const RefreshState& refreshState;
        RefreshCycle& refresh;
        TaskListModel& model;
        const RouterSearch& search;
        const GeneralSettingsValues& general;
        TaskRunner& runner;
        // Requests of the refresh's own session, and those of the page's connection test.
        RouterContext routerContext;
        RouterContext connectionTestContext;
        // The router-side work the core carries out (ClientCore's functions of these names).
        std::function<void()> probeService;
        std::function<void(std::function<void()> done, std::function<RouterPages()> which)>
            readRouterSettingsIntoPages;
        std::function<void(int kind, std::function<void(const RouterSettingsWrite::Result&)>)>
            writeRouterSettings;
        std::function<void()> followFileTypes;
    };
    // What becomes of changes that were not applied when the area is left.
    enum class Unapplied { Apply, Discard, Stay };

    struct Hooks {
        // The window's list drawing (TimerBlackLV), stopped while the area shows.
        std::function<void(bool on)> listDrawing;
        // A warning box of the window that applied the page.
        std::function<void(const QString& caption, const QString& text)> warn;
        // The window switches between the task list and the setup area.
        std::function<void(bool setupShowing)> showSetup;
        // Asks what becomes of the changes on these pages (tab order). Without it they are
        // applied.
        std::function<Unapplied(const std::vector<Page>& pages)> askUnapplied;
    };

    // The tab sheets' object names, as the page control reports the page showing.
    static QString sheetName(Page page);

    SetupAreaFlow(Parts parts, Hooks hooks);

    void enter();  // EnterSetupPages
    void selectPage(Page page);
    Page page() const { return page_; }
    bool showing() const { return showing_; }
    void apply();  // BtnApply_SetupClick
    // lab_Setup_OK_TextClick: back to the task list once no change is left unapplied; false
    // when the user chose to stay (or a page's checks kept the area open).
    bool ok();
    // Whether the area may be left: true when no page holds unapplied changes, or once they
    // are applied or discarded as the user chose. The window's close and the wizard's button
    // ask it too.
    bool settleUnapplied();
    const SetupPageChanges& changes() const { return changes_; }
    // The router's pages a read may fill now: all while the area is hidden, else those
    // without unapplied changes.
    RouterPages pagesTheRouterMayFill() const;
    // BtnTest_SetupClick: the login and the service test, reporting on the page.
    void connectionTest();
    // The wizard's Finish: the connection record from its page and "ConColumn" saved, the
    // session kept, then the rest of "OK".
    void finishWizard();
    // Back to the task list without applying anything (the wizard's Skip).
    void returnToTaskList();

  private:
    // The page's own apply; false when the page's checks stopped it.
    bool applyPage(Page page);
    void leave();
    void readRouterIntoPages();
    void applyConnection(bool connectionPage);
    void applyBitTorrent();
    bool applyNzb();
    void applyAbout();
    // The NZB page's checks in order; the first failing one's text, empty when all pass.
    QString nzbProblem() const;
    void writeToRouter(int kind);

    Parts parts_;
    Hooks hooks_;
    SetupPageChanges changes_;
    Page page_ = Page::Connection;
    bool showing_ = false;
};

}  // namespace fv
