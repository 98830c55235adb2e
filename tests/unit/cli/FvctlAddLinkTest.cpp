// fvctl add with a magnet link against the simulated router and a BitTorrent seed, both on
// 127.0.0.1: the router gets the torrent the magnet names, with the files chosen on the
// command line. The helper runs without the DHT and listens on loopback only.
#include <sys/socket.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "FvctlFixture.h"
#include "LoopbackPort.h"
#include "LoopbackSeed.h"

namespace fv::test {
namespace {

class FvctlAddLink : public FvctlFixture {
  protected:
    void SetUp() override {
        FvctlFixture::SetUp();
        environment.emplace_back("FV_MAGNET_LISTEN", "127.0.0.1");
        QFile settings(dataFile("FVLinks.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"settings":{"useDht":false,"timeoutSeconds":20}})");
    }
    QStringList resolvedFiles() const { return QDir(dataFile("links")).entryList(QDir::Files); }
    QTemporaryDir seedFolder_;
};

TEST_F(FvctlAddLink, SendsTheMagnetsTorrentWithTheChosenFiles) {
    // A hybrid torrent carries its files twice (v1 list and v2 tree); the router counts the
    // v1 list's positions.
    const struct {
        const char* what;
        LoopbackSeed::Kind kind;
    } cases[] = {{"v1", LoopbackSeed::Kind::V1}, {"hybrid", LoopbackSeed::Kind::Hybrid}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        LoopbackSeed seed(folder.path(), {c.kind, false, 0});
        ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
        sim->board().clear();
        const FvctlResult r = run({"add", seed.magnet(), "--only", "*.srt"});
        ASSERT_EQ(r.exitCode, 0) << c.what << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("file list received")) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("Sintel.torrent: done")) << r.out.toStdString();

        const auto tasks = sim->board().tasks();
        ASSERT_EQ(tasks.size(), 1u) << c.what;
        EXPECT_EQ(QString::fromStdString(tasks[0].infoHash).toLower(), seed.infoHashHex());
        // One file chosen, and it is the subtitle.
        bool ok = false;
        const int chosen = QString::fromStdString(tasks[0].selection).toInt(&ok);
        ASSERT_TRUE(ok) << c.what << " " << tasks[0].selection;
        ASSERT_LT(size_t(chosen), tasks[0].files.size()) << c.what;
        EXPECT_TRUE(QString::fromStdString(tasks[0].files[size_t(chosen)]).endsWith(".en.srt"))
            << c.what << " " << tasks[0].files[size_t(chosen)];
        // Sent: the copy on this PC has gone, and the window has no link to pick up.
        EXPECT_TRUE(resolvedFiles().isEmpty()) << resolvedFiles().join(' ').toStdString();
        QFile pending(dataFile("FVLinks.json"));
        ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
        EXPECT_FALSE(pending.readAll().contains("magnet"));
    }
}

TEST_F(FvctlAddLink, RefusedLinksQueueNothing) {
    const quint16 closed = freeLoopbackPort(SOCK_STREAM, "127.0.0.1");
    const struct {
        const char* what;
        QString link;
        QStringList extra;
        int exitCode;
        const char* message;
    } cases[] = {
        {"no hash", "magnet:?dn=Sintel", {}, 2, "Sintel: the magnet link names no torrent."},
        {"damaged hash", "magnet:?xt=urn:btih:1234&dn=Sintel", {}, 2, "damaged"},
        {"nobody listening",
         QStringLiteral("http://127.0.0.1:%1/x.torrent").arg(closed),
         {},
         2,
         "x.torrent could not be downloaded"},
    };
    for (const auto& c : cases) {
        const FvctlResult r = run(QStringList{"add", c.link} + c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
    }
    EXPECT_TRUE(queueEntries().empty());
    EXPECT_TRUE(sim->board().tasks().empty());
    EXPECT_TRUE(resolvedFiles().isEmpty());
}

TEST_F(FvctlAddLink, AChoiceMatchingNothingLeavesNoCopy) {
    LoopbackSeed seed(seedFolder_.path(), {LoopbackSeed::Kind::V1, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    const FvctlResult r = run({"add", seed.magnet(), "--only", "*.avi"});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(queueEntries().empty());
    EXPECT_TRUE(resolvedFiles().isEmpty());
}

}  // namespace
}  // namespace fv::test
