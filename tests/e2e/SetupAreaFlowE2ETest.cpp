// The setup area's flow on the client core against the simulated router on loopback:
// entering it, the tabs, "Apply" on each page and "OK".
#include <gtest/gtest.h>

#include <QFile>

#include "ClientSettingsFile.h"
#include "ManualClientCore.h"
#include "RequestRecord.h"
#include "SimConnection.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "app/setup/SetupAreaFlow.h"
#include "app/setup/SetupFlowParts.h"
#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "settings/SetupDocument.h"

namespace fv {
namespace {

using routersim::Listener;
using Page = SetupAreaFlow::Page;

class SetupAreaE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        // Entering the area reads the settings file into the fields and commits them.
        routersim::ClientSettings settings;
        // The file's service port is the simulator's Service listener, so the connection that
        // entering commits from the file points the router reads and the applies at the loopback
        // simulator.
        settings.servicePort = sim.port(Listener::Service);
        settings.user = "admin";
        settings.password = "admin";
        // Written before the flow exists and before any enter(), because entering reads this file;
        // fileBytes reads the same path back to see what Apply and OK stored.
        ASSERT_TRUE(routersim::writeClientSettings(folder.file("FVSetup.xml").toStdString(),
                                                   settings, &error))
            << error;
        // Each hook writes into a fixture field, so a test can assert what the flow asked of the
        // window (list drawing, warnings, showing the area, the unapplied question) without any
        // real UI.
        SetupAreaFlow::Hooks hooks;
        hooks.listDrawing = [this](bool on) { listDrawing = on; };
        hooks.warn = [this](const QString& caption, const QString& text) {
            warnings.push_back(caption + " | " + text);
        };
        hooks.showSetup = [this](bool on) { setupShowing = on; };
        // Records the pages named in each question and returns whatever `answer` holds at that
        // moment, so a test sets `answer` before calling ok() to choose Apply, Discard or Stay.
        hooks.askUnapplied = [this](const std::vector<Page>& pages) {
            asked.push_back(pages);
            return answer;
        };
        // Built over the core's own parts, so the form, records and timers the flow changes are
        // the same ones the tests read through pages() and core().
        flow = std::make_unique<SetupAreaFlow>(setupAreaParts(core()), hooks);
    }
    void TearDown() override { test::recordRequests(sim); }

    ClientCore& core() { return client.core(); }
    // Yields empty bytes when the file cannot be opened, so comparing a read before and after an
    // apply still works.
    QByteArray fileBytes() const {
        QFile file(folder.file("FVSetup.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // All setup pages live in the core's one setup form, addressed by control name; the sheet on
    // show is the text of setup_names::kPageShowing.
    FormState& pages() { return core().setupForm(); }
    // Router reads and writes are queued on the manual runner and happen only here; before
    // settle() only the flow's immediate effects, such as field checks and labels, are visible.
    void settle() { client.runner().runAll(); }
    size_t appliesOf(const std::string& kind) const {
        size_t n = 0;
        for (const auto& r : sim.requests())
            n += r.target.find("action_mode=FV_APPLY&download_type=" + kind) != std::string::npos;
        return n;
    }
    // Fills every field the NZB Apply checks with valid values, the confirmation matching the
    // password; the password holds '&' and '=', and a later test reads it back from the router
    // unchanged.
    void fillNzb() {
        pages().setText("EditUSENETServer_Setup", "news.example.org");
        pages().setText("EditUSENETPort_Setup", "563");
        pages().setText("EditUSENETUs_Setup", "reader");
        pages().setText("EditUSENETPs_Setup", "a&b=c");
        pages().setText("EditUSENETConfPs_Setup", "a&b=c");
    }

    routersim::Simulator sim{[] {
        routersim::SimulatorConfig c;
        c.discovery = false;
        return c;
    }()};
    test::ScratchDir folder;
    test::ManualClientCore client{folder.path()};
    std::unique_ptr<SetupAreaFlow> flow;
    // Starts opposite to what enter() should leave, so the first test shows enter() really turns
    // list drawing off and the area on.
    bool listDrawing = true;
    bool setupShowing = false;
    std::vector<QString> warnings;
    // The question about unapplied changes: the pages each asking named, and the answer.
    std::vector<std::vector<Page>> asked;
    // Apply by default, so a test that reaches the unapplied question without setting `answer`
    // applies the changes.
    SetupAreaFlow::Unapplied answer = SetupAreaFlow::Unapplied::Apply;
};

TEST_F(SetupAreaE2E, EnteringStopsTheRefreshAndReadsTheRouterIntoThePages) {
    sim.settings().setValue("Max_peer", "321");
    core().timers().refreshTimer().setEnabled(true);
    core().timers().listUpdateTimer().setEnabled(true);
    pages().setText(setup_names::kTestMessage, "old result");
    // enter() turns both timers off, hides and empties the test message and shows the first sheet
    // at once; the router's values need the runner.
    flow->enter();
    EXPECT_TRUE(setupShowing);
    EXPECT_FALSE(listDrawing);
    EXPECT_FALSE(core().timers().refreshTimer().enabled());
    EXPECT_FALSE(core().timers().listUpdateTimer().enabled());
    EXPECT_FALSE(pages().visible(setup_names::kTestMessage));
    EXPECT_TRUE(pages().text(setup_names::kTestMessage).isEmpty());
    EXPECT_EQ(pages().text(setup_names::kPageShowing), "tabSheetSetupPage1");
    settle();
    // The router's Max_peer reaches EditMaxCon_Setup only after settle(), since the read runs
    // through the runner.
    EXPECT_EQ(pages().text("EditMaxCon_Setup"), "321");
}

// The checks run in this order and the first failing one is reported; nothing is sent.
TEST_F(SetupAreaE2E, NzbApplyChecksInOrder) {
    // Each case fills the page and then breaks one thing; the expected text is the first failing
    // check in the order server, port, username, password, empty confirmation, mismatched
    // confirmation. An empty confirmation reports the password message, not the mismatch one.
    const struct {
        const char* clear;    // field emptied after filling the page
        const char* confirm;  // the confirmation typed (nullptr: as filled)
        const char* text;
    } cases[] = {
        {"EditUSENETServer_Setup", nullptr, "Please key in the USENET Server address."},
        {"EditUSENETPort_Setup", nullptr, "Please key in the USENET Server port."},
        {"EditUSENETUs_Setup", nullptr, "Please key in the username."},
        {"EditUSENETPs_Setup", nullptr, "Please key in the password."},
        {nullptr, "", "Please key in the password."},
        {nullptr, "other", "Please check the password!"},
    };
    flow->enter();
    settle();
    flow->selectPage(Page::Nzb);
    for (const auto& c : cases) {
        fillNzb();
        if (c.clear)
            pages().setText(c.clear, QString());
        if (c.confirm)
            pages().setText("EditUSENETConfPs_Setup", c.confirm);
        // Apply and settle, then the error label is shown and the "sent" label hidden: the apply
        // stopped at its checks.
        flow->apply();
        settle();
        EXPECT_EQ(pages().text("LabelNZBErrMag_Setup"), c.text);
        EXPECT_TRUE(pages().visible("LabelNZBErrMag_Setup"));
        EXPECT_FALSE(pages().visible("Lab_Setup_Apply_Send"));
    }
    // Server and port both empty: only the server is reported.
    fillNzb();
    pages().setText("EditUSENETServer_Setup", QString());
    pages().setText("EditUSENETPort_Setup", QString());
    flow->apply();
    EXPECT_EQ(pages().text("LabelNZBErrMag_Setup"), "Please key in the USENET Server address.");
    // appliesOf counts across the whole test, so zero here shows that no case reached the router.
    EXPECT_EQ(appliesOf("NZB"), 0u);
}

TEST_F(SetupAreaE2E, NzbApplyWritesTheRouterAndThenTheFile) {
    flow->enter();
    settle();
    flow->selectPage(Page::Nzb);
    fillNzb();
    pages().setChecked("ChkBoxNZBDLSp_Setup", false);
    pages().setText("EditNZBMaxDL_Setup", "250");
    flow->apply();
    // The "sent" label shows as soon as apply() returns, before the runner has carried the write.
    EXPECT_TRUE(pages().visible("Lab_Setup_Apply_Send"));
    settle();
    EXPECT_EQ(appliesOf("NZB"), 1u);
    EXPECT_EQ(sim.settings().value("Server1.Password"), "a&b=c");
    EXPECT_EQ(sim.settings().value("DownloadRate"), "250");
    EXPECT_TRUE(warnings.empty());
    const QByteArray bytes = fileBytes();
    // The file is read as UTF-16 after skipping its first two bytes: (size − 2) / 2 code units,
    // e.g. 102 bytes give 50.
    const QString stored = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(stored.contains("NZBColumn")) << "a written page is kept in the settings file";
}

TEST_F(SetupAreaE2E, FailedBitTorrentWriteWarnsAndKeepsTheFile) {
    flow->enter();
    settle();
    const QByteArray before = fileBytes();
    flow->selectPage(Page::BitTorrent);
    // Refused only after the entering read has settled, so only the BitTorrent write meets the
    // refusal.
    sim.faults(Listener::Service).setRefuse(true);
    flow->apply();
    settle();
    ASSERT_EQ(warnings.size(), 1u);
    // The caption and the text arrive as one entry, joined by " | " in the warn hook; the file
    // keeps every byte it had.
    EXPECT_EQ(warnings[0], "FV - Settings | Connect Error! Please try again.");
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(SetupAreaE2E, ConnectionApplyCommitsSavesAndEndsTheSession) {
    core().records().setSessionTokenHeader("Cookie: AuthByPasswd=old");
    flow->enter();
    settle();
    pages().setText("EditAufresh_Setup", "30");
    // No selectPage: apply() acts on the sheet on show, the first one, which is the connection
    // page; its commit is seen without settle().
    flow->apply();
    const ConnectionProfile conn = core().records().connection();
    // The refresh field is in seconds and stored in milliseconds: "30" becomes 30000 in the
    // profile and on the refresh timer.
    EXPECT_EQ(conn.RefreshIntervalMs, 30000);
    EXPECT_EQ(core().timers().refreshTimer().interval(), 30000);
    // The old session token is dropped by the connection apply, and the WebDav ports are in the
    // profile afterwards.
    EXPECT_TRUE(conn.SessionTokenHeader.isEmpty());
    EXPECT_EQ(conn.WebDavHttpPort, "8082");
    EXPECT_EQ(conn.WebDavHttpsPort, "443");
    EXPECT_TRUE(pages().visible("Lab_Setup_Apply_Send"));
    flow->selectPage(Page::About);
    // Changing sheet hides the "sent" label, so it belongs to the page that was applied.
    EXPECT_FALSE(pages().visible("Lab_Setup_Apply_Send"));
}

TEST_F(SetupAreaE2E, OkReturnsToTheTaskListAndRestartsTheRefresh) {
    flow->enter();
    settle();
    // A connection edit: after OK the rules must no longer report connection fields as changed.
    pages().setText(setup_names::kPort, "9999");  // a connection edit
    flow->ok();
    EXPECT_FALSE(setupShowing);
    EXPECT_TRUE(listDrawing);
    EXPECT_TRUE(core().timers().refreshTimer().enabled());
    EXPECT_EQ(core().timers().refreshTimer().interval(), 500);
    EXPECT_TRUE(core().timers().listUpdateTimer().enabled());
    // OK puts the main form's connect status to message FormMainMsg5 as well as restoring drawing
    // and both timers.
    EXPECT_EQ(core().mainForm().text(main_names::kConnectStatus),
              MessageTexts::english()[Msg::FormMainMsg5]);
    EXPECT_FALSE(core().setupRules().connectionFieldsChanged());
}

// Changes never vanish when the area is left: OK asks what becomes of each page's unapplied
// changes, and the answer does exactly that.
TEST_F(SetupAreaE2E, OkWithUnappliedChangesAsksAndDoesWhatTheAnswerSays) {
    using U = SetupAreaFlow::Unapplied;
    struct Case {
        const char* what;
        Page page;
        const char* field;
        QString applied;  // what the page holds, applied, when the user comes
        QString changed;  // what the user makes of it
        U answer;
    };
    // Each case is a full visit: enter, apply a value, change it, then OK with the case's answer.
    // Stay cases end with returnToTaskList, so the next enter() starts from outside the area.
    const Case cases[] = {
        {"auth port applied", Page::Connection, "Edit_AuthPort_Setup", "8443", "8444", U::Apply},
        {"auth port discarded", Page::Connection, "Edit_AuthPort_Setup", "8443", "8444",
         U::Discard},
        {"auth port kept on its page", Page::Connection, "Edit_AuthPort_Setup", "8443", "8444",
         U::Stay},
        {"peers applied", Page::BitTorrent, "EditMaxPeer_Setup", "60", "77", U::Apply},
        {"peers discarded", Page::BitTorrent, "EditMaxPeer_Setup", "60", "77", U::Discard},
        {"connections applied", Page::Nzb, "EditNZBConNum_Setup", "4", "9", U::Apply},
        {"connections kept on their page", Page::Nzb, "EditNZBConNum_Setup", "4", "9", U::Stay},
    };
    // The router holds a server, username and password, so the NZB page passes its checks when its
    // cases apply.
    sim.settings().setValue("Server1.Host", "news.router.example");
    sim.settings().setValue("Server1.Username", "reader");
    sim.settings().setValue("Server1.Password", "pw");
    for (const Case& c : cases) {
        flow->enter();
        settle();
        // The value is set before its page is selected and applied, so it becomes the page's
        // applied state.
        pages().setText(c.field, c.applied);
        flow->selectPage(c.page);
        flow->apply();
        settle();
        // Cleared after the apply, so only the question OK asks is counted.
        asked.clear();
        answer = c.answer;
        pages().setText(c.field, c.changed);
        // ok() tells whether the area was left: false only when the answer is Stay, which leaves
        // the area showing that page with the typing kept.
        const bool left = flow->ok();
        settle();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0], std::vector<Page>{c.page}) << c.what;
        EXPECT_EQ(left, c.answer != U::Stay) << c.what;
        EXPECT_EQ(setupShowing, c.answer == U::Stay) << c.what;
        if (c.answer == U::Stay) {
            EXPECT_EQ(pages().text(setup_names::kPageShowing), SetupAreaFlow::sheetName(c.page))
                << c.what;
            EXPECT_EQ(pages().text(c.field), c.changed) << c.what;
            flow->returnToTaskList();
            continue;
        }
        // What the next visit shows is what the router and the file hold.
        flow->enter();
        settle();
        EXPECT_EQ(pages().text(c.field), c.answer == U::Apply ? c.changed : c.applied) << c.what;
        flow->returnToTaskList();
    }
    EXPECT_TRUE(warnings.empty());
}

// The area is left as it was entered: the router's settings read into the pages and the
// file read into the connection page are no changes of the user's.
TEST_F(SetupAreaE2E, OkWithoutChangesAsksNothing) {
    sim.settings().setValue("Max_peer", "321");
    sim.settings().setValue("Server1.Host", "news.router.example");
    flow->enter();
    settle();
    ASSERT_EQ(pages().text("EditMaxCon_Setup"), "321");
    // Values read in on entering are no change of the user's, so OK asks nothing.
    EXPECT_TRUE(flow->ok());
    EXPECT_TRUE(asked.empty());

    flow->enter();
    settle();
    pages().setText("EditMaxCon_Setup", "400");
    // Typing a value and then typing the old one back counts as no change: pages compare values,
    // not edits.
    pages().setText("EditMaxCon_Setup", "321");  // changed back by hand
    EXPECT_TRUE(flow->ok());
    EXPECT_TRUE(asked.empty());
}

// Applying the way OK asks does what each page's own Apply does, checks included: an NZB
// page whose server was emptied stays, showing why, and nothing reaches the router.
TEST_F(SetupAreaE2E, ApplyingOnLeavingKeepsThePagesChecks) {
    sim.settings().setValue("Server1.Host", "news.router.example");
    flow->enter();
    settle();
    pages().setText("Edit_AuthPort_Setup", "8444");
    pages().setText("EditUSENETServer_Setup", QString());
    // OK returns false at once: the Connection page applies, the NZB page fails its server check,
    // so the area stays on the NZB sheet showing the reason.
    EXPECT_FALSE(flow->ok());
    ASSERT_EQ(asked.size(), 1u);
    // Both changed pages are named in one question, Connection before Nzb.
    EXPECT_EQ(asked[0], (std::vector<Page>{Page::Connection, Page::Nzb}));
    EXPECT_TRUE(setupShowing);
    EXPECT_EQ(pages().text(setup_names::kPageShowing), "tabSheetSetupPage3");
    EXPECT_TRUE(pages().visible("LabelNZBErrMag_Setup"));
    EXPECT_EQ(pages().text("LabelNZBErrMag_Setup"), "Please key in the USENET Server address.");
    settle();
    EXPECT_EQ(appliesOf("NZB"), 0u);
    EXPECT_EQ(core().records().connection().AuthPort, "8444") << "the page before it applied";
    // Only the page that could not apply stays changed.
    EXPECT_EQ(flow->changes().changedPages(), std::vector<Page>{Page::Nzb});
}

// A page whose write the router did not take still counts as changed.
TEST_F(SetupAreaE2E, AFailedWriteLeavesThePageChanged) {
    flow->enter();
    settle();
    flow->selectPage(Page::BitTorrent);
    pages().setText("EditMaxPeer_Setup", "77");
    // The refusal comes after the entering read and before the apply, so only this write fails.
    sim.faults(Listener::Service).setRefuse(true);
    flow->apply();
    settle();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(flow->changes().changedPages(), std::vector<Page>{Page::BitTorrent});
    sim.faults(Listener::Service).setRefuse(false);
    answer = SetupAreaFlow::Unapplied::Apply;
    // OK asks about the page still marked changed; answering Apply sends the write again, and the
    // router now stores 77 as Max_torrent_peer.
    EXPECT_TRUE(flow->ok());
    settle();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(sim.settings().value("Max_torrent_peer"), "77");
}

// A router that answers after the user started typing does not overwrite the typing; the
// page it did fill counts as applied.
TEST_F(SetupAreaE2E, ALateRouterAnswerKeepsWhatTheUserTyped) {
    sim.settings().setValue("Server1.Host", "news.router.example");
    sim.settings().setValue("Max_peer", "321");
    flow->enter();
    // Typed between enter() and settle(), while the router's answer is still queued.
    pages().setText("EditUSENETServer_Setup", "news.typed.example");
    settle();
    EXPECT_EQ(pages().text("EditUSENETServer_Setup"), "news.typed.example");
    // The same answer still fills the other pages' fields.
    EXPECT_EQ(pages().text("EditMaxCon_Setup"), "321");
    // The field kept from the router's answer marks the NZB page as changed; the BitTorrent page
    // it filled counts as applied.
    EXPECT_EQ(flow->changes().changedPages(), std::vector<Page>{Page::Nzb});
}

// Discarding puts back what the page showed when it was last applied, through the fields'
// own rules (the default-port box governs the port field).
TEST_F(SetupAreaE2E, DiscardingRestoresThePagesThroughTheirRules) {
    // An enabled peer port of 6000 on the router leaves the default-port box unchecked and the
    // port field holding 6000.
    sim.settings().setValue("Enable_peer_port", "1");
    sim.settings().setValue("Peer_port", "6000");
    flow->enter();
    settle();
    ASSERT_FALSE(pages().checked("ChkBoxDefaultPort_Setup"));
    pages().setChecked("ChkBoxDefaultPort_Setup", true);
    // Checking the box puts the default into the port field through the field's rules.
    ASSERT_EQ(pages().text("EditInPort_Setup"), "51413");
    pages().click(setup_names::kRemote);
    answer = SetupAreaFlow::Unapplied::Discard;
    // Discard returns the box, the port and the local/remote choice to their applied state, each
    // through its rule: the port field enabled again, the local address list enabled.
    EXPECT_TRUE(flow->ok());
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(pages().checked("ChkBoxDefaultPort_Setup"));
    EXPECT_EQ(pages().text("EditInPort_Setup"), "6000");
    EXPECT_TRUE(pages().enabled("EditInPort_Setup"));
    EXPECT_TRUE(pages().checked(setup_names::kLocal));
    EXPECT_FALSE(pages().checked(setup_names::kRemote));
    EXPECT_TRUE(pages().enabled(setup_names::kLocalAddressList)) << "the local mode's enabling";
    EXPECT_EQ(core().mainForm().text(main_names::kConnectStatus), QString())
        << "nothing changed, so no call to set the address up";
    settle();
    // Discarding sends nothing to the router.
    EXPECT_EQ(appliesOf("BT"), 0u);
}

}  // namespace
}  // namespace fv
