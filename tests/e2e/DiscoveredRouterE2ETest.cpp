// A search on loopback finds the simulated router, and the connection page's Apply takes the
// router's name and WebDAV ports from its row of the discovered-router table.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "ClientSettingsFile.h"
#include "ManualClientCore.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "app/setup/SetupAreaFlow.h"
#include "app/setup/SetupFlowParts.h"

namespace fv {
namespace {

using routersim::Listener;

TEST(DiscoveredRouterE2E, ConnectionApplyTakesNameAndPortsFromTheDiscoveredRow) {
    routersim::Simulator sim;
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    // The profile fixes the name and HTTP port the discovered row reports, so the connection
    // checks at the end can tell values Apply took from the row.
    sim.profile().update([](routersim::RouterFacts& f) {
        f.deviceName = "KR-FOUND";
        f.webDavHttpPort = 8090;
    });
    test::ScratchDir folder;
    routersim::ClientSettings settings;
    settings.servicePort = sim.port(Listener::Service);
    ASSERT_TRUE(
        routersim::writeClientSettings(folder.file("FVSetup.xml").toStdString(), settings, &error))
        << error;
    test::ManualClientCore client(folder.path(), [&](ClientCore::Options& o) {
        o.discovery.bindAddress = "127.0.0.1";
        o.discovery.bindPort = 0;
        o.discovery.limitedBroadcast = "127.0.0.1";
        o.discovery.targetPort = sim.discoveryPort();
        o.discovery.listAdapters = [] { return std::vector<AdapterAddress>{}; };
    });
    ClientCore& core = client.core();
    SetupAreaFlow flow(setupAreaParts(core), SetupAreaFlow::Hooks{});
    flow.enter();
    // Drains the jobs that entering the setup area queued, so they are done before the search
    // starts.
    client.runner().runAll();

    RouterSearch& search = core.routerSearch();
    search.search();
    client.runner().runAll();  // the adapter pass
    QElapsedTimer clock;
    clock.start();
    // Replies arrive through the event loop, so events are pumped until the table gains a row or
    // three seconds pass.
    while (search.table().empty() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The search timer is fired by hand, and must fire, before the table's single row is checked.
    ASSERT_TRUE(client.timer(search.searchTimer()).fire());
    ASSERT_EQ(search.table().count(), 1);
    EXPECT_EQ(search.table().rows()[0].ipAddress, "127.0.0.1");

    flow.apply();
    const ConnectionProfile conn = core.records().connection();
    EXPECT_EQ(conn.RouterName, "KR-FOUND");
    EXPECT_EQ(conn.WebDavHttpPort, "8090");
    // The HTTPS port is expected to be the simulator's ShareLink listener port, which the profile
    // update never set.
    EXPECT_EQ(conn.WebDavHttpsPort, QString::number(sim.port(Listener::ShareLink)));
}

}  // namespace
}  // namespace fv
