// The update server's transfers against the simulator's update server over TLS on loopback:
// a server that trickles is ended by the deadline, one that goes silent by the stall rule,
// and the result says which.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "Simulator.h"
#include "update/UpdateSite.h"
#include "update/VersionCheck.h"

namespace fv {
namespace {

using routersim::Listener;

// Runs the simulator with discovery off and writes its update authority certificate to a temporary
// file, so the client can trust the loopback TLS server through extraCaFile.
class VersionCheckDeadline : public ::testing::Test {
  protected:
    void SetUp() override {
        routersim::SimulatorConfig config;
        config.discovery = false;
        sim = std::make_unique<routersim::Simulator>(config);
        std::string error;
        // A failed start ends SetUp and the test with the simulator's error text.
        ASSERT_TRUE(sim->start(&error)) << error;
        caFile = dir.filePath("update-ca.pem");
        QFile ca(caFile);
        ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
        ca.write(QByteArray::fromStdString(sim->updateAuthorityPem()));
    }
    void TearDown() override { sim->stop(); }

    // Points the check at the port the simulator's update listener bound, deriving the
    // version-info URL through UpdateSite.
    VersionCheckJob job() const {
        UpdateSite site;
        site.baseUrl = QStringLiteral("https://127.0.0.1:%1").arg(sim->port(Listener::Update));
        VersionCheckJob j;
        j.versionInfoUrl = site.versionInfoUrl();
        j.extraCaFile = caFile;
        return j;
    }

    // The CA file lives in this directory and is removed with the fixture.
    QTemporaryDir dir;
    QString caFile;
    std::unique_ptr<routersim::Simulator> sim;
};

TEST_F(VersionCheckDeadline, ATricklingServerEndsAtTheDeadline) {
    routersim::Faults trickle;
    // 2 bytes every 400 ms is 5 bytes a second, so data keeps coming and never stalls; only the
    // 2000 ms total deadline can stop it, reported as TooSlow with a limit of 2 seconds.
    trickle.dripChunkBytes = 2;
    trickle.dripIntervalMs = 400;
    sim->faults(Listener::Update).set(trickle);
    VersionCheckJob j = job();
    j.textDeadlineMs = 2000;
    QElapsedTimer clock;
    clock.start();
    const VersionCheckResult result = VersionCheck::run(j, true, {});
    EXPECT_EQ(result.failure, TransferFailure::TooSlow);
    EXPECT_EQ(result.failureLimitSeconds, 2);
    EXPECT_FALSE(result.online);
    // The lower bound shows the deadline was waited out rather than the transfer failing early.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_LT(clock.elapsed(), 6000) << "the reply takes a minute at this pace";
}

TEST_F(VersionCheckDeadline, ASilentServerEndsAtTheStallTime) {
    routersim::Faults silent;
    // The reply is held back 20 seconds, longer than the 2000 ms stall limit, so with no byte
    // arriving the stall rule ends the transfer well before the delay would.
    silent.delayMs = 20'000;
    sim->faults(Listener::Update).set(silent);
    VersionCheckJob j = job();
    j.stallTimeoutMs = 2000;
    QElapsedTimer clock;
    clock.start();
    const VersionCheckResult result = VersionCheck::run(j, true, {});
    EXPECT_EQ(result.failure, TransferFailure::Stalled);
    EXPECT_EQ(result.failureLimitSeconds, 2);
    EXPECT_LT(clock.elapsed(), 8000);
}

TEST_F(VersionCheckDeadline, AnAnswerInTimeIsRead) {
    VersionCheckJob j = job();
    j.textDeadlineMs = 5000;
    // Without faults the version info arrives within the 5000 ms deadline and its signature
    // verifies.
    const VersionCheckResult result = VersionCheck::run(j, false, {});
    EXPECT_EQ(result.failure, TransferFailure::None);
    EXPECT_TRUE(result.online);
    EXPECT_EQ(result.versionInfoSignature, SignatureCheck::Valid);
}

}  // namespace
}  // namespace fv
