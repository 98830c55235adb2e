/*
 * Carries out the setup area's handlers against the client core. Entering stops the list timers,
 * reads the document, marks all four pages as applied and starts the router read that may fill the
 * BitTorrent and NZB pages. Apply and every way out run each page's own apply and then mark the
 * page as kept through SetupPageChanges. The router writes answer later, and a failed write marks
 * its page as changed again, so the next settleUnapplied asks about it. Leaving restarts the
 * refresh on a short tick and, if no session token is held, logs in on the runner.
 */
#include "app/setup/SetupAreaFlow.h"

#include "discovery/RouterSearch.h"
#include "form/FormState.h"
#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "platform/DebugLog.h"
#include "platform/TaskRunner.h"
#include "router/ConnectionTest.h"
#include "router/SessionLogin.h"
#include "settings/ConnectionCommit.h"
#include "settings/RouterSettingsPages.h"
#include "settings/SetupDocument.h"
#include "settings/SetupFieldRules.h"
#include "tasks/GeneralSettingsValues.h"
#include "tasks/MainTimers.h"
#include "tasks/RefreshCycle.h"
#include "tasks/RefreshState.h"
#include "tasks/TaskListModel.h"

namespace fv {
namespace {

constexpr const char* kCheckVersion = setup_names::kCheckVersionAtStart;
// Interval the refresh timer gets on returning to the task list, in place of the profile's
// RefreshIntervalMs that applyConnection sets.
constexpr int kReturnTickMs = 500;

}  // namespace

// Connection falls through to the return after the switch, so any value outside the four cases
// also maps to the connection sheet.
QString SetupAreaFlow::sheetName(Page page) {
    switch (page) {
        case Page::Connection:
            break;
        case Page::BitTorrent:
            return QString::fromLatin1(setup_names::kBitTorrentSheet);
        case Page::Nzb:
            return QString::fromLatin1(setup_names::kNzbSheet);
        case Page::About:
            return QString::fromLatin1(setup_names::kAboutSheet);
    }
    return QString::fromLatin1(setup_names::kConnectionSheet);
}

SetupAreaFlow::SetupAreaFlow(Parts parts, Hooks hooks)
    : parts_(std::move(parts)), hooks_(std::move(hooks)), changes_(parts_.setup) {}

void SetupAreaFlow::enter() {
    FormState& f = parts_.setup;
    showing_ = true;
    if (hooks_.showSetup)
        hooks_.showSetup(true);
    // All three timers stop while the area shows, but returnToTaskList turns on only the list
    // update and refresh timers again.
    for (Timer* t : {&parts_.timers.listUpdateTimer(), &parts_.timers.refreshTimer(),
                     &parts_.timers.countdownTimer()})
        t->setEnabled(false);
    if (hooks_.listDrawing)
        hooks_.listDrawing(false);
    // The test message is emptied and the three message labels are hidden, so nothing from an
    // earlier visit still shows.
    f.setText(setup_names::kTestMessage, QString());
    for (const char* label :
         {setup_names::kTestMessage, setup_names::kDetectMessage, setup_names::kNzbMessage})
        f.setVisible(label, false);
    // The document is opened, the mode's enabling applied and the connection fields committed
    // before any page is kept, so the kept values are those the file and the rules produced.
    parts_.document.openDocument();
    parts_.rules.applyModeEnabling();
    parts_.document.commitConnectionFields();
    // Every page starts as applied, and the router read below keeps its two pages again once it
    // has filled them.
    for (Page page : {Page::Connection, Page::BitTorrent, Page::Nzb, Page::About})
        changes_.keep(page);
    // The switch acts on the router: only while the last refresh reached it.
    const bool online = parts_.refreshState.failureCounter == 0 && !parts_.refreshState.offline;
    f.setEnabled(setup_names::kServiceEnable, online);
    f.setEnabled(setup_names::kServiceDisable, online);
    parts_.probeService();
    readRouterIntoPages();
    selectPage(Page::Connection);
    // selectPage leaves the notice alone when it selects Connection, so it is hidden here.
    f.setVisible(setup_names::kApplySent, false);
}

// Moving to any page except Connection hides the Apply notice; on Connection it stays as it was.
void SetupAreaFlow::selectPage(Page page) {
    page_ = page;
    parts_.setup.setText(setup_names::kPageShowing, sheetName(page));
    if (page != Page::Connection)
        parts_.setup.setVisible(setup_names::kApplySent, false);
}

RouterPages SetupAreaFlow::pagesTheRouterMayFill() const {
    if (!showing_)
        return RouterPages{};
    return RouterPages{!changes_.changed(Page::BitTorrent), !changes_.changed(Page::Nzb)};
}

void SetupAreaFlow::readRouterIntoPages() {
    // What the router holds is what counts as applied on its two pages; a page the user
    // changed before the router answered keeps the user's values.
    auto filled = std::make_shared<RouterPages>();
    parts_.readRouterSettingsIntoPages(
        [this, filled] {
            if (filled->bitTorrent)
                changes_.keep(Page::BitTorrent);
            if (filled->nzb)
                changes_.keep(Page::Nzb);
        },
        [this, filled] {
            *filled = pagesTheRouterMayFill();
            return *filled;
        });
}

// Only the NZB page's apply can fail. When it does, the method returns early, so neither the sent
// notice nor the log line appears.
void SetupAreaFlow::apply() {
    if (!applyPage(page_))
        return;
    parts_.setup.setVisible(setup_names::kApplySent, true);
    DebugLog::write("BtnApply_SetupClick:End");
}

bool SetupAreaFlow::applyPage(Page page) {
    switch (page) {
        case Page::Connection:
            applyConnection(true);
            break;
        case Page::BitTorrent:
            applyBitTorrent();
            break;
        case Page::Nzb:
            if (!applyNzb())
                return false;
            break;
        case Page::About:
            applyAbout();
            break;
    }
    // The page is kept as soon as its apply starts, even though the BitTorrent and NZB writes
    // answer later; writeToRouter's failure path marks the page as changed again.
    changes_.keep(page);
    return true;
}

bool SetupAreaFlow::settleUnapplied() {
    if (!showing_)
        return true;
    const std::vector<Page> pages = changes_.changedPages();
    if (pages.empty())
        return true;
    const Unapplied choice = hooks_.askUnapplied ? hooks_.askUnapplied(pages) : Unapplied::Apply;
    if (choice == Unapplied::Stay) {
        // Stay shows the first changed page in tab order.
        selectPage(pages.front());
        return false;
    }
    if (choice == Unapplied::Discard) {
        for (Page page : pages)
            changes_.discard(page);
        // What the edits flagged is undone with them.
        parts_.rules.clearConnectionFieldsChanged();
        return true;
    }
    // Pages are applied in tab order. The first page whose checks fail stops the loop, so earlier
    // pages are kept and later pages stay unapplied.
    for (Page page : pages) {
        if (!applyPage(page)) {
            selectPage(page);  // the page shows why its checks stopped the apply
            return false;
        }
    }
    // One log line for the whole batch, written only when every page applied.
    DebugLog::write("BtnApply_SetupClick:End");
    return true;
}

void SetupAreaFlow::applyConnection(bool connectionPage) {
    SetupDocument& doc = parts_.document;
    doc.commitConnectionFields();
    const ConnectionProfile conn = parts_.records.connection();
    parts_.timers.refreshTimer().setInterval(conn.RefreshIntervalMs);
    const QString localAddress =
        ConnectionCommit::localAddress(parts_.setup.text(setup_names::kLocalAddressList));
    // The discovered router whose address matches the chosen local address gives its WebDAV ports.
    // It also gives a router name, but only when the general settings have none. With an empty
    // GeneralRouterName and a match, the name becomes the router's device; a set name wins even
    // when a router is found.
    const auto discovered = parts_.search.table().firstWithAddress(localAddress);
    QString routerName = parts_.general.get().GeneralRouterName;
    if (routerName.isEmpty() && discovered)
        routerName = discovered->device;
    parts_.records.editConnection([&](ConnectionProfile& c) {
        c.RouterName = routerName;
        if (discovered) {
            c.WebDavHttpPort = discovered->webDavHttpPort;
            c.WebDavHttpsPort = discovered->webDavHttpsPort;
        }
        // Without a discovered router to take them from, the router's usual WebDAV ports.
        if (c.WebDavHttpPort.isEmpty()) {
            c.WebDavHttpPort = QStringLiteral("8082");
            c.WebDavHttpsPort = QStringLiteral("443");
        }
        if (connectionPage)
            c.SessionTokenHeader.clear();  // the next request logs in anew
    });
    doc.saveConnectionColumn();
    parts_.followFileTypes();
}

void SetupAreaFlow::applyBitTorrent() {
    parts_.records.setBt(RouterSettingsPages::bitTorrentFrom(parts_.setup));
    writeToRouter(RouterSettingsWrite::BitTorrent);
}

QString SetupAreaFlow::nzbProblem() const {
    const FormState& f = parts_.setup;
    const MessageTexts& t = parts_.texts;
    if (f.text(setup_names::kEditUSENETServer).isEmpty())
        return t[Msg::FormSetupMsg9];
    if (f.text(setup_names::kEditUSENETPort).isEmpty())
        return t[Msg::FormSetupMsg10];
    if (f.text(setup_names::kEditUSENETUs).isEmpty())
        return t[Msg::FormSetupMsg11];
    const QString password = f.text(setup_names::kEditUSENETPs);
    const QString confirmation = f.text(setup_names::kEditUSENETConfPs);
    // An empty box in either field gives Msg12 before the two are compared, so two empty boxes
    // never reach the mismatch check.
    if (password.isEmpty() || confirmation.isEmpty())
        return t[Msg::FormSetupMsg12];
    if (password != confirmation)
        return t[Msg::FormSetupMsg13];
    return QString();
}

bool SetupAreaFlow::applyNzb() {
    const QString problem = nzbProblem();
    // The first failed check's text is shown as a warning, and nothing is stored or written.
    // applyPage then skips keep, so the page still counts as changed.
    if (!problem.isEmpty()) {
        parts_.setup.setMessage(setup_names::kNzbMessage, problem, MessageTone::Warning);
        parts_.setup.setVisible(setup_names::kNzbMessage, true);
        return false;
    }
    parts_.records.setNzb(RouterSettingsPages::nzbFrom(parts_.setup));
    writeToRouter(RouterSettingsWrite::Nzb);
    return true;
}

void SetupAreaFlow::applyAbout() {
    // Saves the connection column and follows the file types, as the connection apply does, but
    // without committing the connection fields.
    parts_.document.saveConnectionColumn();
    parts_.followFileTypes();
    const bool check = parts_.setup.checked(kCheckVersion);
    parts_.records.editConnection([check](ConnectionProfile& c) { c.CheckVersionAtStart = check; });
}

void SetupAreaFlow::writeToRouter(int kind) {
    parts_.writeRouterSettings(kind, [this, kind](const RouterSettingsWrite::Result& result) {
        // The transfer column is saved only once the router has confirmed the write; kind picks
        // which column.
        if (result.written) {
            parts_.document.saveTransferColumn(kind);
            return;
        }
        // Any kind other than BitTorrent counts as the NZB page.
        changes_.applyFailed(kind == RouterSettingsWrite::BitTorrent ? Page::BitTorrent
                                                                     : Page::Nzb);
        // The page keeps the user's values and the file its old column.
        if (hooks_.warn)
            hooks_.warn(QStringLiteral("FV - ") + parts_.texts[Msg::FormSetupMsg7],
                        parts_.texts[Msg::FormSetupMsg14]);
    });
}

void SetupAreaFlow::connectionTest() {
    FormState& f = parts_.setup;
    for (const char* name : {setup_names::kTestButton, setup_names::kDetectButton})
        f.setEnabled(name, false);
    f.setMessage(setup_names::kTestMessage, parts_.texts[Msg::FormSetupMsg8], MessageTone::Neutral);
    f.setVisible(setup_names::kTestMessage, true);
    f.setText(setup_names::kActiveControl, QString::fromLatin1(setup_names::kPassword));
    f.setText(setup_names::kDetectMessage, QString());
    // The two routines enable these again when they report.
    for (const char* name :
         {setup_names::kOkPanel, setup_names::kApplyPanel, setup_names::kBitTorrentTab,
          setup_names::kNzbTab, setup_names::kAboutTab})
        f.setEnabled(name, false);
    // The test uses its own request context, separate from the refresh's session in routerContext.
    ConnectionTest::start(parts_.connectionTestContext);
}

void SetupAreaFlow::finishWizard() {
    // Passing false keeps the session token. Only the Connection page is kept, and leave asks
    // nothing about unapplied changes on the other pages.
    applyConnection(false);
    changes_.keep(Page::Connection);
    leave();
}

bool SetupAreaFlow::ok() {
    // leave runs only once every changed page has been applied or discarded.
    if (!settleUnapplied())
        return false;
    leave();
    return true;
}

void SetupAreaFlow::leave() {
    // Log in now, off the UI thread, so the first refresh finds a session.
    const ConnectionProfile conn = parts_.records.connection();
    // A login starts only when no token is held and an address is set. The task gets its own
    // RouterContext and the host, and no completion.
    if (conn.SessionTokenHeader.isEmpty() && !conn.ServerAddress.trimmed().isEmpty()) {
        const RouterContext ctx = parts_.routerContext;
        parts_.runner.run([ctx, host = conn.ServerAddress] { fetchSessionToken(ctx, host); }, {});
    }
    returnToTaskList();
    // When connection fields changed, the main window shows the not-connected state. The flag is
    // then cleared, so the next leave does not show it again.
    if (parts_.rules.connectionFieldsChanged()) {
        parts_.main.setText(main_names::kConnectStatus, parts_.texts[Msg::FormMainMsg5]);
        parts_.main.setVisible(main_names::kOnlinePicture, false);
        parts_.main.setVisible(main_names::kOfflinePicture, true);
        parts_.rules.clearConnectionFieldsChanged();
    }
}

void SetupAreaFlow::returnToTaskList() {
    showing_ = false;
    if (hooks_.showSetup)
        hooks_.showSetup(false);
    // The task list and the refresh's list are emptied before the refresh timer restarts on the
    // 500 ms tick.
    parts_.model.clear();
    parts_.refresh.resetList();
    Timer& refresh = parts_.timers.refreshTimer();
    refresh.setInterval(kReturnTickMs);
    refresh.setEnabled(true);
    parts_.timers.listUpdateTimer().setEnabled(true);
    if (hooks_.listDrawing)
        hooks_.listDrawing(true);
}

}  // namespace fv
