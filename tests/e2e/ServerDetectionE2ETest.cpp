// Auto Detection against simulated routers on loopback addresses (each address stands in for
// a router of the local network): the search, the walk with probe and service test, the fields
// it fills and, on the wizard's account page, the account test and the DDNS steps.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "LoopbackPort.h"
#include "ManualClientCore.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "app/setup/ServerDetection.h"
#include "app/setup/SetupFlowParts.h"
#include "discovery/DdnsName.h"
#include "form/SetupControlNames.h"

namespace fv {
namespace {

using routersim::Listener;

// One simulated router. By default the service is installed, there is no DDNS name, the WAN
// address counts as public and the API level is 2.
struct RouterSpec {
    const char* address;
    const char* name;
    std::uint8_t macByte;
    bool installed = true;
    const char* ddns = "";
    const char* wan = "203.0.113.45";
    const char* apiLevel = "2";
};

class DetectionE2E : public ::testing::Test {
  protected:
    // All routers share the same authentication and discovery ports and differ by bind address.
    // Only the last MAC byte is set per router, and the detection tests tell routers apart by it.
    void startRouters(const std::vector<RouterSpec>& specs) {
        for (const RouterSpec& s : specs) {
            routersim::SimulatorConfig c;
            c.bindAddress = s.address;
            c.authPort = authPort;
            c.discoveryPort = discoveryPort;
            c.facts.deviceName = s.name;
            c.facts.mac[5] = s.macByte;
            c.facts.serviceInstalled = s.installed;
            c.facts.ddnsName = s.ddns;
            c.facts.wanAddress = s.wan;
            c.facts.apiLevel = s.apiLevel;
            auto sim = std::make_unique<routersim::Simulator>(c);
            std::string error;
            ASSERT_TRUE(sim->start(&error)) << error;
            sims.push_back(std::move(sim));
        }
    }
    ClientCore& core() { return client->core(); }
    FormState& pages() { return core().setupForm(); }
    // The wizard on its account page, as a user reaches it.
    void onTheAccountPage() {
        wizard->start();
        wizard->show(WizardPage::Account);
        // Finish is hidden first so the tests can tell whether the detection is what showed it.
        pages().setVisible(setup_names::kFinishButton, false);
    }

    void makeClient(const std::vector<QString>& subnetTargets) {
        client =
            std::make_unique<test::ManualClientCore>(folder.path(), [&](ClientCore::Options& o) {
                o.discovery.bindAddress = "127.0.0.1";
                o.discovery.bindPort = 0;
                o.discovery.limitedBroadcast = "127.0.0.2";
                o.discovery.targetPort = discoveryPort;
                std::vector<AdapterAddress> adapters;
                for (const QString& t : subnetTargets)
                    adapters.push_back({"test", t, "255.255.255.255"});
                o.discovery.listAdapters = [adapters] { return adapters; };
            });
        // Probe over the authentication port, which every simulated router shares.
        pages().setItems("ComboBox_AuthMethod_Setup", {"http", "https"});
        pages().setItemIndex("ComboBox_AuthMethod_Setup", 1);
        pages().setText("Edit_AuthPort_Setup", QString::number(authPort));
        ServerDetection::Options options;
        // Delayed steps are queued instead of timed, and a restart needs no wait, so detect() can
        // run them one at a time.
        options.after = [this](int, std::function<void()> then) { waiting.push_back(then); };
        options.restartWaitMs = 0;
        ServerDetection::Hooks hooks;
        // Records the page showing and whether Finish is visible at the moment the end is
        // reported, which the wizard tests compare with the final page.
        hooks.ended = [this] {
            ++ended;
            pageWhenEnded = pages().text(setup_names::kPageShowing);
            finishWhenEnded = pages().visible(setup_names::kFinishButton);
        };
        // Stands in for the account test by writing accountAnswer into the wizard's first failure
        // label.
        hooks.connectionTest = [this] {
            pages().setText(setup_names::kWizardFailure1, accountAnswer);
        };
        wizard = std::make_unique<WizardState>(pages());
        detection =
            std::make_unique<ServerDetection>(detectionParts(core(), *wizard), hooks, options);
    }

    // The search as the timers would run it, then the detection timer and the walk.
    void detect(int expectedRows) {
        detection->start();
        client->runner().runAll();
        RouterSearch& search = core().routerSearch();
        QElapsedTimer clock;
        clock.start();
        while (search.table().count() < expectedRows && clock.elapsed() < 3000) {
            client->timer(search.sendTimer()).fire();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_EQ(search.table().count(), expectedRows);
        client->timer(search.searchTimer()).fire();
        ASSERT_TRUE(client->timer(core().timers().detectionTimer()).fire());
        while (detection->running()) {
            client->runner().runAll();
            if (!waiting.empty()) {
                auto then = waiting.front();
                waiting.erase(waiting.begin());
                then();
            }
        }
    }
    std::vector<routersim::UtilityCall> callsOf(std::size_t router) const {
        return sims[router]->utilityCalls();
    }

    // Free ports are taken before any simulator is built, so every router and the client agree on
    // them.
    std::uint16_t authPort = test::freeLoopbackPort(SOCK_STREAM);
    std::uint16_t discoveryPort = test::freeLoopbackPort(SOCK_DGRAM);
    std::vector<std::unique_ptr<routersim::Simulator>> sims;
    test::ScratchDir folder;
    std::unique_ptr<test::ManualClientCore> client;
    std::unique_ptr<WizardState> wizard;
    std::unique_ptr<ServerDetection> detection;
    std::vector<std::function<void()>> waiting;
    QString accountAnswer = "The Connection is successful";
    int ended = 0;
    // What the wizard showed when the detection reported its end (and the overlay closed).
    QString pageWhenEnded;
    bool finishWhenEnded = false;
};

// The table is in name order: ALPHA, MID, ZETA. MID has no service and is skipped, so the lists
// hold ALPHA then ZETA. The fields take the first entry, the wizard address takes the last, and
// the DDNS name is the first label of abc.kovaddns.net.
TEST_F(DetectionE2E, EveryRouterThatPassesFillsTheListsInTableOrder) {
    startRouters({{"127.0.0.2", "KR-ZETA", 1},
                  {"127.0.0.3", "KR-ALPHA", 2, true, "abc.kovaddns.net"},
                  {"127.0.0.4", "KR-MID", 3, false}});
    makeClient({"127.0.0.3", "127.0.0.4"});
    detect(3);

    const QString zetaPort = QString::number(sims[0]->port(Listener::Service));
    const QString alphaPort = QString::number(sims[1]->port(Listener::Service));
    EXPECT_EQ(pages().items("ComboBoxLocalIP_Setup"),
              QStringList({"127.0.0.3 (KR-ALPHA)", "127.0.0.2 (KR-ZETA)"}));
    EXPECT_EQ(pages().items("ComboBoxFVPort_Setup"), QStringList({alphaPort, zetaPort}));
    EXPECT_EQ(pages().items("ComboBoxLocalIP_SetupWizard1"),
              pages().items("ComboBoxLocalIP_Setup"));
    // The first entry ends in the fields; the router without the service was skipped.
    EXPECT_EQ(pages().text("EditLocalIP_Setup"), "127.0.0.3 (KR-ALPHA)");
    EXPECT_EQ(pages().text(setup_names::kPort), alphaPort);
    EXPECT_EQ(pages().text(setup_names::kWizardLocalAddress), "127.0.0.2");  // the last one
    EXPECT_EQ(pages().text(setup_names::kDdnsName), "abc");
    EXPECT_TRUE(pages().checked(setup_names::kLocal));
    EXPECT_EQ(pages().text("LabelFVDetectMsg_Setup"), "Server found");
    EXPECT_EQ(pages().tone("LabelFVDetectMsg_Setup"), MessageTone::Success);
    EXPECT_TRUE(pages().enabled(setup_names::kDetectButton));
    EXPECT_TRUE(pages().enabled(setup_names::kOkPanel));
    EXPECT_EQ(ended, 1);
    // The library calls are kept for the wizard's account page, so none are made here.
    EXPECT_TRUE(callsOf(0).empty()) << "the library is only used on the wizard's account page";
}

// The only router lacks the service: the message is a warning, the lists and fields stay empty and
// Test remains enabled.
TEST_F(DetectionE2E, NoRouterWithTheServiceSaysWhy) {
    startRouters({{"127.0.0.2", "KR-OLD", 1, false}});
    makeClient({});
    detect(1);
    EXPECT_EQ(pages().text("LabelFVDetectMsg_Setup"),
              "Server is not found, Ferrovane is maybe not installed on the server.");
    EXPECT_EQ(pages().tone("LabelFVDetectMsg_Setup"), MessageTone::Warning);
    EXPECT_TRUE(pages().items("ComboBoxLocalIP_Setup").isEmpty());
    EXPECT_EQ(pages().text("EditLocalIP_Setup"), "");
    EXPECT_EQ(pages().text(setup_names::kPort), "");
    EXPECT_TRUE(pages().enabled(setup_names::kTestButton));
}

// Two routers: one with the default public WAN address, and one whose WAN address is private.
TEST_F(DetectionE2E, OnTheAccountPageAPublicRouterGetsItsDdnsName) {
    startRouters(
        {{"127.0.0.2", "KR-PUBLIC", 5}, {"127.0.0.3", "KR-BEHIND", 6, true, "", "192.168.1.20"}});
    makeClient({"127.0.0.3"});
    onTheAccountPage();
    pages().setText(setup_names::kWizardAuthMethod, "https");
    pages().setText(setup_names::kWizardAuthPort, QString::number(authPort));
    pages().setText(setup_names::kWizardUserName, "admin");
    pages().setText(setup_names::kWizardPassword, "admin");
    detect(2);

    // MAC 00:1A:2B:3C:4D:05 -> its digest, under the maker's domain.
    const QString host = ddnsHostNameForMac("00:1A:2B:3C:4D:05");
    EXPECT_EQ(pages().text(setup_names::kDdnsName), host.section('.', 0, 0));
    EXPECT_EQ(pages().text(setup_names::kWizardDdnsName), host.section('.', 0, 0));
    auto verbsOf = [this](std::size_t router) {
        std::vector<std::string> verbs;
        for (const auto& c : callsOf(router))
            verbs.push_back(c.verb);
        return verbs;
    };
    // The table is sorted: KR-BEHIND is walked first and stops at its private WAN address.
    EXPECT_EQ(verbsOf(1), (std::vector<std::string>{"AUTH", "TRACK", "WANCONFIG"}));
    // The public router continues past the WAN check to the API level, the DDNS setting and a
    // restart.
    EXPECT_EQ(verbsOf(0), (std::vector<std::string>{"AUTH", "TRACK", "WANCONFIG", "APILEVEL",
                                                    "DDNSCONFIG", "RESTART"}));
    EXPECT_EQ(sims[0]->profile().get().ddnsHost, host.toStdString());
    EXPECT_EQ(sims[1]->profile().get().ddnsHost, "") << "a private WAN address gets no name";
    EXPECT_EQ(pages().text(setup_names::kPageShowing), "tabSheetSetupWizard3");
    EXPECT_EQ(wizard->page(), WizardPage::Done);
    EXPECT_EQ(wizard->okPanel(), WizardState::OkPanel::Finish);
    EXPECT_TRUE(pages().visible(setup_names::kFinishButton));
    EXPECT_FALSE(pages().visible(setup_names::kNextButton));
    EXPECT_FALSE(pages().visible(setup_names::kSkipPanel)) << "nothing is left to skip";
    // The busy overlay went while the account page still showed, before Finish.
    EXPECT_EQ(ended, 1);
    // The end was reported while the account page still showed and Finish was hidden, before the
    // wizard moved to the done page.
    EXPECT_EQ(pageWhenEnded, "tabSheetSetupWizard2");
    EXPECT_FALSE(finishWhenEnded);
}

// Nothing found from the account page: the overlay goes before the address page shows.
TEST_F(DetectionE2E, OnTheAccountPageNothingFoundEndsBeforeTheAddressPage) {
    startRouters({{"127.0.0.2", "KR-OLD", 1, false}});
    makeClient({});
    onTheAccountPage();
    pages().setText(setup_names::kWizardUserName, "admin");
    detect(1);
    EXPECT_EQ(pages().text(setup_names::kPageShowing), "tabSheetSetupWizard1");
    EXPECT_EQ(wizard->page(), WizardPage::Address);
    EXPECT_EQ(wizard->okPanel(), WizardState::OkPanel::Finish);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pageWhenEnded, "tabSheetSetupWizard2");
    EXPECT_FALSE(finishWhenEnded);
    EXPECT_EQ(pages().tone("Lab_SetupWizard1_Detect2_Dec0"), MessageTone::Warning);
}

// A refused account: the label gets the update hint appended once and shows it as a warning. The
// wizard stays on the account page with Next, makes no library calls and leaves Detect enabled.
TEST_F(DetectionE2E, ARefusedAccountStaysOnTheAccountPage) {
    startRouters({{"127.0.0.2", "KR-ONE", 1}});
    makeClient({});
    onTheAccountPage();
    accountAnswer = "Invalid username or password";
    detect(1);
    EXPECT_EQ(pages().text(setup_names::kWizardFailure1),
              "Invalid username or password, Maybe,you Should update to latest on the server.");
    EXPECT_TRUE(pages().visible(setup_names::kWizardFailure1));
    EXPECT_FALSE(pages().visible(setup_names::kWizardFailure2)) << "said once";
    EXPECT_EQ(pages().tone(setup_names::kWizardFailure1), MessageTone::Warning);
    EXPECT_EQ(pages().text(setup_names::kPageShowing), "tabSheetSetupWizard2");
    EXPECT_EQ(wizard->okPanel(), WizardState::OkPanel::Next) << "the account is tried again";
    EXPECT_TRUE(callsOf(0).empty());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(pages().enabled(setup_names::kDetectButton));
}

}  // namespace
}  // namespace fv
