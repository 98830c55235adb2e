// The router-side BitTorrent and NZB settings read and written through the client's core
// against the simulated router on loopback.
#include <gtest/gtest.h>

#include <string>

#include "ManualClientCore.h"
#include "RequestRecord.h"
#include "SimConnection.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "platform/DebugLog.h"
#include "settings/SetupDocument.h"

namespace fv {
namespace {

using routersim::Listener;

// The password is made of characters that carry meaning in a query string (&, =, #, %, + and
// spaces). A write that did not encode them would split or change the value on the router.
constexpr const char* kHostile = "p&ss=w#rd %+ x";

// The core lives in a scratch folder with manual timers and runner, so each read or write runs
// only when the test steps the runner.
class RouterSettingsE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        core.core().records().setConnection(test::connectionTo(sim));
    }
    void TearDown() override { test::recordRequests(sim); }

    // Starts the read, runs every queued worker and its done, and returns what the callback got.
    // EXPECT is used here because gtest's ASSERT needs a void function.
    RouterSettingsRead::Result read() {
        RouterSettingsRead::Result out;
        bool done = false;
        core.core().readRouterSettings([&](const RouterSettingsRead::Result& r) {
            out = r;
            done = true;
        });
        core.runner().runAll();
        EXPECT_TRUE(done);
        return out;
    }
    RouterSettingsWrite::Result write(int kind) {
        RouterSettingsWrite::Result out;
        bool done = false;
        core.core().writeRouterSettings(kind, [&](const RouterSettingsWrite::Result& r) {
            out = r;
            done = true;
        });
        core.runner().runAll();
        EXPECT_TRUE(done);
        return out;
    }
    // The fv_apply.cgi targets the simulator received, in the order they arrived, taken from its
    // request log.
    std::vector<std::string> applyTargets() const {
        std::vector<std::string> out;
        for (const auto& r : sim.requests())
            if (r.target.find("fv_apply.cgi") != std::string::npos)
                out.push_back(r.target);
        return out;
    }
    SettingsRecords& records() { return core.core().records(); }

    routersim::Simulator sim{[] {
        routersim::SimulatorConfig c;
        c.discovery = false;
        return c;
    }()};
    // Declared before core so the folder exists when the core is built from its path, and is
    // destroyed after the core.
    test::ScratchDir folder;
    test::ManualClientCore core{folder.path()};
};

TEST_F(RouterSettingsE2E, ReadLogsInAndFillsBothRecords) {
    ASSERT_TRUE(records().sessionTokenHeader().isEmpty());
    LogCapture log;
    RouterSettingsRead::Result r;
    core.core().readRouterSettings([&](const RouterSettingsRead::Result& got) { r = got; });
    // Exactly one job is queued. Its work and done are run by hand, so the test can check that the
    // records stay unchanged between the two steps.
    ASSERT_EQ(core.runner().pending(), 1u);
    auto [work, done] = core.runner().takeAt(0);
    work();
    // The worker returns the records it read; they are stored by its done on the UI thread.
    EXPECT_NE(records().bt().Up_rate, "100");
    EXPECT_NE(records().nzb().Host, "news.example.net");
    done();
    EXPECT_TRUE(r.btRead);
    EXPECT_TRUE(r.nzbRead);
    EXPECT_FALSE(records().sessionTokenHeader().isEmpty());
    EXPECT_EQ(records().bt().Peer_port, "51413");
    EXPECT_EQ(records().bt().Up_rate, "100");
    EXPECT_EQ(records().bt().Enable_peer_port, "0");
    EXPECT_EQ(records().nzb().Host, "news.example.net");
    EXPECT_EQ(records().nzb().Password, "usenet-secret");
    EXPECT_EQ(records().nzb().Connections, "8");
    const auto targets = applyTargets();
    ASSERT_EQ(targets.size(), 2u);
    // The BitTorrent read goes first, then NZB. "BT&t=" is five characters, so the length check
    // below leaves exactly one character for the t value.
    const std::string prefix = "//ferrovane//fv_apply.cgi?action_mode=initial&download_type=";
    EXPECT_EQ(targets[0].rfind(prefix + "BT&t=", 0), 0u) << targets[0];
    EXPECT_EQ(targets[1].rfind(prefix + "NZB&t=", 0), 0u) << targets[1];
    EXPECT_EQ(targets[0].size(), prefix.size() + 6);
    EXPECT_TRUE(log.contains("TFVPageGetBTSettingThread::Execute()-end"));
    // The NZB password read from the router must not reach the debug log.
    EXPECT_FALSE(log.contains("usenet-secret"));
}

TEST_F(RouterSettingsE2E, HostileValuesArriveExactlyAndReadBack) {
    ASSERT_TRUE(read().complete());
    RouterBtSettings bt = records().bt();
    bt.Down_rate = kHostile;
    // A non-ASCII letter plus / and ?, to check the UTF-8 encoding on the way out and the decoding
    // on the way back.
    bt.Select_port = QString::fromUtf8("é/?");
    records().setBt(bt);
    RouterNzbSettings nzb = records().nzb();
    nzb.Host = "news.example.net";
    nzb.Username = "a user";
    nzb.Password = kHostile;
    records().setNzb(nzb);

    EXPECT_TRUE(write(RouterSettingsWrite::BitTorrent).written);
    EXPECT_TRUE(write(RouterSettingsWrite::Nzb).written);
    EXPECT_EQ(sim.settings().value("Down_rate"), kHostile);
    EXPECT_EQ(sim.settings().value("Select_port"), "é/?");
    // Up_rate was read back as 100 and never edited, so a write of the whole record leaves the
    // router's value as it was.
    EXPECT_EQ(sim.settings().value("Up_rate"), "100");  // the values not changed stay
    EXPECT_EQ(sim.settings().value("Server1.Password"), kHostile);
    EXPECT_EQ(sim.settings().value("Server1.Username"), "a user");
    EXPECT_EQ(sim.settings().value("Server1.Host"), "news.example.net");

    // The records are emptied so the second read can only pass if the values really come back from
    // the router.
    records().setBt({});
    records().setNzb({});
    ASSERT_TRUE(read().complete());
    EXPECT_EQ(records().bt().Down_rate, kHostile);
    EXPECT_EQ(records().nzb().Password, kHostile);
    EXPECT_EQ(records().nzb().Username, "a user");
}

TEST_F(RouterSettingsE2E, PostAddLineNeverShowsTheNzbPassword) {
    ASSERT_TRUE(read().complete());
    // A password the log was never told about: only the line's own masking can hide it.
    DebugLog::clearSecrets();
    RouterNzbSettings nzb = records().nzb();
    nzb.Password = "Yk4-fresh-secret";
    records().setNzb(nzb);
    LogCapture log;
    ASSERT_TRUE(write(RouterSettingsWrite::Nzb).written);
    EXPECT_EQ(sim.settings().value("Server1.Password"), "Yk4-fresh-secret");
    bool found = false;
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Yk4"), std::string::npos) << line;
        // The line is found by its prefix; it must still carry the host field while the password
        // stays hidden.
        if (line.find("TFVPageSetSettingThread - PostAdd=[http://127.0.0.1:") == 0) {
            found = true;
            EXPECT_NE(line.find("download_type=NZB&Server1.Host=news.example.net"),
                      std::string::npos)
                << line;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(log.contains("TFVPageSetSettingThread::Execute()-end"));
}

// The records are seeded with known values and the service listener refuses. Both the read and the
// write must report Refused, leave the records untouched and log the connect fault.
TEST_F(RouterSettingsE2E, FailingExchangesLeaveTheRecordsAlone) {
    RouterBtSettings bt;
    bt.Peer_port = "1234";
    records().setBt(bt);
    RouterNzbSettings nzb;
    nzb.Host = "kept.example.org";
    records().setNzb(nzb);
    sim.faults(Listener::Service).setRefuse(true);
    LogCapture log;
    const RouterSettingsRead::Result r = read();
    EXPECT_FALSE(r.btRead);
    EXPECT_FALSE(r.nzbRead);
    EXPECT_EQ(r.failure, FailureKind::Refused);
    EXPECT_EQ(records().bt().Peer_port, "1234");
    EXPECT_EQ(records().nzb().Host, "kept.example.org");
    EXPECT_TRUE(log.contains("TFVPageGetBTSettingThread - http connect fault!; E.Message = "));

    const RouterSettingsWrite::Result w = write(RouterSettingsWrite::BitTorrent);
    EXPECT_FALSE(w.written);
    EXPECT_EQ(w.failure, FailureKind::Refused);
    EXPECT_TRUE(log.contains("TFVPageSetSettingThread - http connect fault!; E.Message = "));
}

// The read the setup pages start fills them from the router; when the router cannot be
// read, the BitTorrent page falls back to the settings file and the NZB page keeps its
// values.
TEST_F(RouterSettingsE2E, ReadFillsThePagesOrFallsBack) {
    sim.settings().setValue("Peer_port", "6999");
    sim.settings().setValue("Enable_peer_port", "1");
    sim.settings().setValue("Server1.Host", "from.router.example");
    FormState& pages = core.core().setupForm();
    bool filled = false;
    core.core().readRouterSettingsIntoPages([&] { filled = true; });
    core.runner().runAll();
    ASSERT_TRUE(filled);
    EXPECT_EQ(pages.text("EditInPort_Setup"), "6999");
    // The router's Enable_peer_port of 1 leaves the default-port box unchecked.
    EXPECT_FALSE(pages.checked("ChkBoxDefaultPort_Setup"));
    EXPECT_EQ(pages.text("EditUSENETServer_Setup"), "from.router.example");

    // The settings file holds another BitTorrent port; the router is off now.
    pages.setText("EditInPort_Setup", "7111");
    // The page holds 7111 when the setup document saves transfer column 1. The file's BitTorrent
    // value therefore differs from what is on the page afterwards.
    ASSERT_TRUE(core.core().setupDocument().saveTransferColumn(1));
    // Other values are typed in afterwards, so the result shows which source each page takes when
    // the router refuses.
    pages.setText("EditInPort_Setup", "1");
    pages.setText("EditUSENETServer_Setup", "typed.example");
    sim.faults(Listener::Service).setRefuse(true);
    filled = false;
    core.core().readRouterSettingsIntoPages([&] { filled = true; });
    core.runner().runAll();
    ASSERT_TRUE(filled);
    EXPECT_EQ(pages.text("EditInPort_Setup"), "7111") << "the file's BitTorrent column";
    EXPECT_EQ(pages.text("EditUSENETServer_Setup"), "typed.example") << "kept";
}

// With the server address cleared, both calls fail with NoAddress and no apply request reaches the
// simulator.
TEST_F(RouterSettingsE2E, NoAddressAsksNobody) {
    records().editConnection([](ConnectionProfile& c) { c.ServerAddress.clear(); });
    EXPECT_EQ(read().failure, FailureKind::NoAddress);
    EXPECT_EQ(write(RouterSettingsWrite::Nzb).failure, FailureKind::NoAddress);
    EXPECT_TRUE(applyTargets().empty());
}

}  // namespace
}  // namespace fv
