// A sender killed at each step of a send: after the next start the file has reached the router
// exactly once, torrent or NZB, and no temporary copy is left in the data folder.
#include <QDir>
#include <QRegularExpression>

#include "FvctlFixture.h"

namespace fv::test {
namespace {

class FvctlSendOnce : public FvctlFixture {
  protected:
    // Runs fvctl with FV_CRASH_AT=point; true when it died there.
    bool runKilledAt(const char* point, const QStringList& arguments) {
        environment = {{QStringLiteral("FV_CRASH_AT"), QString::fromLatin1(point)}};
        const auto process = start(arguments);
        environment.clear();
        return process->waitForFinished(30000) && process->exitStatus() == QProcess::CrashExit;
    }
    int tasksNamed(const std::string& name) const {
        int n = 0;
        for (const auto& t : sim->board().tasks())
            n += t.name == name;
        return n;
    }
    QStringList leftCopies() const {
        static const QRegularExpression kCopy(QStringLiteral("^\\d+\\.(torrent|nzb)$"));
        return QDir(dataFile(QString())).entryList(QDir::Files).filter(kCopy);
    }
};

TEST_F(FvctlSendOnce, KilledAtEachStepTheFileReachesTheRouterOnce) {
    for (const bool nzb : {false, true}) {
        // An NZB has no file choice to send after it.
        const std::vector<const char*> points =
            nzb ? std::vector<const char*>{"send-marked", "send-answered"}
                : std::vector<const char*>{"send-marked", "send-answered", "send-chosen"};
        for (const char* point : points) {
            const std::string stem = std::string(nzb ? "news-" : "film-") + point;
            const QString path =
                nzb ? writeFile(QString::fromStdString(stem + ".nzb"),
                                "<nzb><head><meta type=\"name\">" + stem +
                                    "</meta></head><file subject=\"s\"><segments><segment "
                                    "bytes=\"10\">a@b</segment></segments></file></nzb>")
                    : writeFile(QString::fromStdString(stem + ".torrent"),
                                torrentBytes(stem, {stem + ".bin"}));
            const std::string shown = nzb ? stem : stem + ".bin";
            const int postsBefore = uploadPosts();

            EXPECT_TRUE(runKilledAt(point, {"add", path}))
                << stem << ": the sender was to die there";
            const FvctlResult again = run({"queue", "--send"});
            EXPECT_EQ(again.exitCode, 0) << stem << ": " << again.out.toStdString();

            EXPECT_EQ(tasksNamed(shown), 1) << stem;
            EXPECT_EQ(uploadPosts() - postsBefore, 1) << stem;
            EXPECT_TRUE(queueEntries().empty()) << stem;
            EXPECT_EQ(leftCopies(), QStringList()) << stem;
        }
    }
}

// An earlier attempt that did not reach the router (killed before its request went out, and
// the router lost nothing): the file is sent, once.
TEST_F(FvctlSendOnce, AnAttemptThatNeverArrivedIsSent) {
    const QString path = writeFile("late.torrent", torrentBytes("late", {"late.bin"}));
    refuse(true);
    EXPECT_TRUE(runKilledAt("send-marked", {"add", path}));
    ASSERT_FALSE(queueEntries().empty());
    EXPECT_FALSE(queueEntries()[0].sendingAs.isEmpty()) << "marked before the upload";
    // The router's list cannot be read: nothing is sent blind.
    EXPECT_EQ(run({"queue", "--send"}).exitCode, 3);
    EXPECT_EQ(uploadPosts(), 0);
    refuse(false);
    EXPECT_EQ(run({"queue", "--send"}).exitCode, 0);
    EXPECT_EQ(onRouter("late"), 1);
    EXPECT_EQ(uploadPosts(), 1);
}

}  // namespace
}  // namespace fv::test
