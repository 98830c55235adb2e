/*
 * Checks how the start-up entry point splits work between two starts that share one instance
 * folder. The first start gets runClient set. A later start hands over its first argument,
 * restores the running window and exits with code 0 or 1. The later start runs on its own thread
 * because it blocks waiting for an answer, while this thread pumps the first instance's events.
 * The received list records each handed path, then the restore call, in that order.
 */
#include "app/startup/ProgramEntry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/SingleInstance.h"

namespace fv {
namespace {

// One start's command line and what the first instance should record for it: each handed path,
// then "<restore>".
struct EntryCase {
    const char* name;
    QStringList arguments;
    QStringList received;  // by the running instance
};

class ProgramEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ProgramEntryTest, FirstRunsSecondHandsOver) {
    test::ScratchDir scratch;
    SingleInstance first(scratch.path());
    const ProgramEntry::Result firstResult = ProgramEntry::run(first, {"ferrovane"});
    ASSERT_TRUE(firstResult.runClient);
    QStringList received;
    // The handlers are set only after run, so they catch the second start's calls and nothing from
    // the first start.
    first.setHandOffHandler([&](const QString& path) { received << path; });
    first.setRestoreHandler([&] { received << "<restore>"; });

    ProgramEntry::Result secondResult;
    std::atomic<bool> done{false};
    std::thread second([&] {
        SingleInstance instance(scratch.path());
        secondResult = ProgramEntry::run(instance, GetParam().arguments);
        done = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    // Pump the first instance's events in 10 ms slices until the second start finishes, for at
    // most 20 seconds.
    while (!done && elapsed.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    second.join();

    EXPECT_FALSE(secondResult.runClient);
    EXPECT_EQ(secondResult.exitCode, 0) << secondResult.message.toStdString();
    EXPECT_EQ(received, GetParam().received);
}

// An empty argument counts as none, any extension is handed on unfiltered, and arguments after the
// first are dropped. Every case still ends with the restore.
INSTANTIATE_TEST_SUITE_P(Arguments, ProgramEntryTest,
                         ::testing::Values(EntryCase{"NoArgument", {"ferrovane"}, {"<restore>"}},
                                           EntryCase{
                                               "EmptyArgument", {"ferrovane", ""}, {"<restore>"}},
                                           EntryCase{"TextFileNotFiltered",
                                                     {"ferrovane", "/home/ana/notes.txt"},
                                                     {"/home/ana/notes.txt", "<restore>"}},
                                           EntryCase{"OnlyFirstArgument",
                                                     {"ferrovane", "/a.torrent", "/b.torrent"},
                                                     {"/a.torrent", "<restore>"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramEntry, PathTooLongIsRefusedWithAMessageAndTheWindowStillRestored) {
    test::ScratchDir scratch;
    SingleInstance first(scratch.path());
    ASSERT_TRUE(ProgramEntry::run(first, {"ferrovane"}).runClient);
    QStringList received;
    first.setHandOffHandler([&](const QString& path) { received << path; });
    first.setRestoreHandler([&] { received << "<restore>"; });

    ProgramEntry::Result result;
    std::atomic<bool> done{false};
    std::thread second([&] {
        SingleInstance instance(scratch.path());
        // A path of 40001 characters is refused with exit code 1 and a message, yet the running
        // window is still restored.
        result = ProgramEntry::run(instance, {"ferrovane", "/" + QString(40000, 'z')});
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    second.join();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(received, QStringList{"<restore>"});
}

}  // namespace
}  // namespace fv
