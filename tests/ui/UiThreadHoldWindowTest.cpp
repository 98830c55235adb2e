// How long the UI thread of the client as `ferrovane` assembles it is held in each of a user's
// flows, against the simulated router on loopback: the probe (UiThreadStallMeter) ticks every
// 10 ms on the UI thread and keeps the longest time between two ticks that the thread spent
// on the client's own work, not waiting for a CPU. Each flow prints its longest hold:
//
//     ctest --test-dir build/plain -R HoldFlows --verbose | grep "UI thread held"
//
// These run one at a time (RUN_SERIAL), as their bound is a time.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "LoopbackSeed.h"
#include "MessageBoxAnswer.h"
#include "RouterClientFixture.h"
#include "SeasonPackTorrent.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "UiThreadStallMeter.h"
#include "i18n/MessageTexts.h"
#include "tasks/TaskListModel.h"
#include "ui/main/RunningClient.h"
#include "upload/TaskFile.h"
#include "upload/UploadQueue.h"

namespace fv::test {
namespace {

// The bound each flow's longest hold is checked against; the meter is also given it when created.
constexpr qint64 kBoundMs = shippedHoldBoundMs(50);

// The using-declarations sit under public, so they make client, dir and sim public; the free
// function and the flow lambdas below only get a HoldFlowsFixture& and reach these members through
// it.
class HoldFlowsFixture : public RouterClientFixture {
  public:
    using RouterClientFixture::client;
    using RouterClientFixture::dir;
    using RouterClientFixture::sim;

    // The windows are built and the program started, nothing shown yet.
    void build() {
        writeSettings(5);
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"});
        // An ASSERT here only returns from build(), not from the test, so the test body checks
        // HasFatalFailure after prepare.
        ASSERT_TRUE(client->start());
    }
    // Order matters: the client is constructed and started by build() before its window can be
    // shown.
    void launch() {
        build();
        client->window().show();
    }
    void launchOnline() {
        launch();
        // Waits up to 10 s for online(), polling while Qt keeps processing events.
        ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    }
    // True only once the status label exists and shows the English text for FormMainMsg6, so this
    // check relies on English texts being in use.
    bool online() const {
        auto* label = client->window().findChild<QWidget*>("Lab_ConnectStatus_Main");
        return label &&
               label->property("text").toString() == MessageTexts::english()[Msg::FormMainMsg6];
    }
    // QTest::qWaitFor keeps running the event loop between polls, so the UI thread, and any meter
    // ticking on it, stays live during waits.
    static bool waitFor(const std::function<bool()>& condition, int ms) {
        return QTest::qWaitFor(condition, ms);
    }
    // Clicks the centre of the named widget; a missing widget fails the test but returns only from
    // press().
    void press(const char* name) {
        QWidget* b = client->window().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    // Counts simulator requests whose target contains `part` anywhere, by substring match.
    size_t requestsWith(const std::string& part) const {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.target.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void addTasks(int count) {
        for (int i = 0; i < count; ++i) {
            routersim::Task t;
            t.name = "Some.Linux.Distribution-" + std::to_string(i) + ".x86_64.iso";
            // The shift is done in 64 bits: with i = 999, (i + 1) << 22 is 4,194,304,000, which
            // would overflow an int. For i = 0 this gives 4,194,304 bytes, with 1,398,101 done.
            t.sizeBytes = std::int64_t(i + 1) << 22;
            t.doneBytes = t.sizeBytes / 3;
            // Each task gets a different rate, from 100000 up to 100000 + count - 1.
            t.downBytesPerSec = 100000 + i;
            sim.board().add(t);
        }
    }
    // An NZB of about `bytes` bytes, as newsreaders write them.
    QString writeNzb(const QString& name, std::size_t bytes) {
        std::string body =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nzb "
            "xmlns=\"http://www.newzbin.com/DTD/2003/nzb\">\n<head><meta "
            "type=\"title\">" +
            name.toStdString() + "</meta></head>\n<file subject=\"x\"><segments>\n";
        // Segments are appended until the body reaches `bytes`, so the file is at least that large
        // and overshoots by less than one segment line plus the closing tags.
        for (int i = 1; body.size() < bytes; ++i)
            body += "<segment bytes=\"768000\" number=\"" + std::to_string(i) + "\">part" +
                    std::to_string(i) + "of99999.abcdefgh@news.example.com</segment>\n";
        body += "</segments></file>\n</nzb>\n";
        const QString path = dir.file(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a QString; the path is returned either way.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.data(), qint64(body.size()));
        return path;
    }
    QString writeFile(const QString& name, const std::string& bytes) {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    // Returns the first visible top-level widget named FormBtSelect, or nullptr if none is
    // visible.
    static QWidget* shownChoice() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormBtSelect" && w->isVisible())
                return w;
        return nullptr;
    }
    // OK in each file choice as it opens, as a user does: `count` of them.
    void confirmChoices(int count) {
        for (int i = 0; i < count; ++i) {
            QWidget* choice = nullptr;
            // The lambda stores the dialog it finds in `choice` as a side effect; each choice may
            // take up to 30 s to appear.
            ASSERT_TRUE(waitFor([&] { return (choice = shownChoice()) != nullptr; }, 30000))
                << "choice " << i;
            QWidget* ok = choice->findChild<QWidget*>("BtnSelect_BtSelect");
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
            // Waiting for the dialog to hide before the next round keeps the same still-visible
            // dialog from being found and clicked again.
            ASSERT_TRUE(waitFor([&] { return !choice->isVisible(); }, 5000));
        }
    }
    // Declared before `seed`, so members are destroyed in reverse order and the seed is destroyed
    // before the folder it was given.
    std::unique_ptr<ScratchDir> seedFolder;
    std::unique_ptr<LoopbackSeed> seed;
    std::size_t queueFileEntries() const {
        std::vector<UploadQueueEntry> entries;
        // Reads FVTask.xml from the scratch dir and counts the queue entries it holds.
        TaskFile(dir.file("FVTask.xml")).load(&entries);
        return entries.size();
    }
};

struct Flow {
    const char* name;
    std::function<void(HoldFlowsFixture&)> prepare;  // not measured
    std::function<void(HoldFlowsFixture&)> run;      // measured
};

class HoldFlows : public HoldFlowsFixture, public ::testing::WithParamInterface<Flow> {};

TEST_P(HoldFlows, NeverHoldsTheUiThreadLongerThan50Ms) {
    const Flow& flow = GetParam();
    if (flow.prepare)
        flow.prepare(*this);
    // Catches assertion failures from helpers inside prepare, which only returned from the helper
    // itself.
    if (HasFatalFailure())
        return;
    // Created only after prepare, so only run() and whatever the event loop does during it fall
    // inside the measurement.
    UiThreadStallMeter meter(kBoundMs);
    flow.run(*this);
    std::printf("UI thread held at most %3lld ms: %s\n", meter.longestMs(), flow.name);
    RecordProperty("longest_hold_ms", std::to_string(meter.longestMs()));
    // On failure, the meter's sample of the longest hold is printed next to the flow's name.
    EXPECT_LE(meter.longestMs(), kBoundMs) << flow.name << ": " << meter.longestHoldSample();
}

// Waits for one more status request than had been seen on entry, then for 500 ms more, so that at
// least one full list refresh happens inside the call.
void waitForTheNextList(HoldFlowsFixture& f) {
    const size_t before = f.requestsWith("fv_print_status.cgi");
    ASSERT_TRUE(HoldFlowsFixture::waitFor(
        [&] { return f.requestsWith("fv_print_status.cgi") > before; }, 10000));
    QTest::qWait(500);  // the answer is drawn
}

INSTANTIATE_TEST_SUITE_P(
    Window, HoldFlows,
    ::testing::Values(
        // From the window's appearance: before it, the windows are built on this thread
        // (the process's first text layout loads the font database), and nothing is shown
        // that could stutter; that time is printed beside the hold.
        Flow{"start-up, from the window shown to the first list",
             [](HoldFlowsFixture& f) {
                 f.addTasks(20);
                 QElapsedTimer building;
                 building.start();
                 // Builds without showing; the build time is printed but sits outside the
                 // measurement.
                 f.build();
                 std::printf("windows built in %lld ms before any was shown\n", building.elapsed());
             },
             [](HoldFlowsFixture& f) {
                 f.client->window().show();
                 // Done when the connection label reads online and the task model holds all 20
                 // simulated tasks.
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return f.online() && f.client->core().model().rowCount() == 20; },
                     10000));
             }},
        Flow{"a refresh of 1,000 tasks",
             [](HoldFlowsFixture& f) {
                 f.addTasks(1000);
                 f.launchOnline();
             },
             [](HoldFlowsFixture& f) {
                 waitForTheNextList(f);
                 // Two calls, so at least two refreshes of the 1,000-row list are measured.
                 waitForTheNextList(f);
             }},
        Flow{"Settings open and Apply",
             [](HoldFlowsFixture& f) {
                 // A known value on the simulated router gives the Settings page something to wait
                 // for once it has loaded.
                 f.sim.settings().setValue("Server1.Host", "news.router.example");
                 f.launchOnline();
             },
             [](HoldFlowsFixture& f) {
                 f.press("BtnSetup_Main");
                 auto* server = f.client->window().findChild<QLineEdit*>("EditUSENETServer_Setup");
                 ASSERT_NE(server, nullptr);
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return server->text() == "news.router.example"; }, 5000));
                 QWidget* nzbTab = f.client->window().findChild<QWidget*>("lab_Setup_tabSheetNZB");
                 ASSERT_NE(nzbTab, nullptr);
                 QTest::mouseClick(nzbTab, Qt::LeftButton);
                 // Selecting all first makes the typed text replace the loaded host instead of
                 // being appended to it.
                 server->selectAll();
                 QTest::keyClicks(server, "news.typed.example");
                 f.press("panel_Setup_Apply");
                 // Apply counts as done once the simulator has stored the typed host.
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return f.sim.settings().value("Server1.Host") == "news.typed.example"; },
                     5000));
                 f.press("panel_Setup_OK");
                 waitForTheNextList(f);
             }},
        Flow{"sending a 60 MB file",
             [](HoldFlowsFixture& f) {
                 // 60 << 20 is 62,914,560 bytes.
                 const QString path = f.writeNzb("big.nzb", std::size_t(60) << 20);
                 f.launchOnline();
                 // The file chooser is replaced with a lambda returning this path, so Add opens no
                 // file dialog.
                 f.client->wiring().setFileChooser([path] { return QStringList{path}; });
             },
             [](HoldFlowsFixture& f) {
                 f.press("BtnAdd_Main");
                 f.confirmChoices(1);
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return f.sim.board().tasks().size() == 1; }, 60000));
                 // After the task reaches the board, the flow also waits for the queue file on
                 // disk to hold no entries.
                 ASSERT_TRUE(
                     HoldFlowsFixture::waitFor([&] { return f.queueFileEntries() == 0; }, 15000));
             }},
        Flow{"the file choice of a 50,000-file torrent: open, filter, check a folder, OK",
             [](HoldFlowsFixture& f) {
                 const QString path = f.writeFile("pack.torrent", seasonPackTorrent(50000));
                 f.launchOnline();
                 f.client->wiring().setFileChooser([path] { return QStringList{path}; });
             },
             [](HoldFlowsFixture& f) {
                 f.press("BtnAdd_Main");
                 QWidget* choice = nullptr;
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return (choice = HoldFlowsFixture::shownChoice()) != nullptr; }, 30000));
                 auto* view = choice->findChild<QTreeView*>("ListView_BtSelect");
                 auto* all = choice->findChild<QCheckBox*>("ChkBoxSelectAll_BtSelect");
                 auto* filter = choice->findChild<QLineEdit*>("FilterEdit_BtSelect");
                 ASSERT_TRUE(view && all && filter);
                 // A 40 ms delay per key: 16 characters take about 640 ms, like someone typing.
                 QTest::keyClicks(filter, "Episode title.en", Qt::NoModifier, 40);  // as one types
                 QTest::qWait(300);
                 filter->clear();
                 QTest::mouseClick(all, Qt::LeftButton);
                 // Two clicks turn select-all on and then off again.
                 QTest::mouseClick(all, Qt::LeftButton);
                 view->expand(view->model()->index(0, 0));
                 // Expands the first top-level row, then Space toggles the item that is current.
                 QTest::keyClick(view, Qt::Key_Space);
                 // A folder of thousands of files is too long a choice for the router: the
                 // question at OK is answered as a user would.
                 std::vector<test::ShownBox> asked;
                 // Set up before OK, so the message box that OK raises is answered with
                 // BtnSendAll_BtSelect and recorded in `asked`.
                 test::answerNextMessageBox(choice, "BtnSendAll_BtSelect", &asked);
                 f.confirmChoices(1);
                 EXPECT_EQ(asked.size(), 1u);
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return !f.sim.board().tasks().empty(); }, 60000));
             }},
        Flow{"a magnet link resolved on this PC, from the paste to the file choice's OK",
             [](HoldFlowsFixture& f) {
                 f.seedFolder = std::make_unique<ScratchDir>();
                 f.seed = std::make_unique<LoopbackSeed>(
                     f.seedFolder->path(), LoopbackSeed::Options{LoopbackSeed::Kind::V1, false, 0});
                 ASSERT_TRUE(f.seed->ready()) << f.seed->error().toStdString();
                 f.launchOnline();
                 // The links settings are copied, privacyNoticeShown is set, and the copy is
                 // stored back, all before the measured paste.
                 LinkSettings seenNotice = f.client->core().links().settings();
                 seenNotice.privacyNoticeShown = true;
                 f.client->core().links().setSettings(seenNotice);
                 QGuiApplication::clipboard()->setText(f.seed->magnet());
                 f.client->window().activateWindow();
                 // The window has to be active so that the Ctrl+V in run() goes to it.
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&f.client->window()));
             },
             [](HoldFlowsFixture& f) {
                 QTest::keyClick(&f.client->window(), Qt::Key_V, Qt::ControlModifier);
                 f.confirmChoices(1);
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] { return !f.sim.board().tasks().empty(); }, 15000));
             }},
        Flow{"writing the queue file (ten files queued in a row)",
             [](HoldFlowsFixture& f) {
                 QStringList paths;
                 for (int i = 0; i < 10; ++i)
                     paths << f.writeNzb(QStringLiteral("file%1.nzb").arg(i), 2048);
                 f.launchOnline();
                 f.client->wiring().setFileChooser([paths] { return paths; });
             },
             [](HoldFlowsFixture& f) {
                 f.press("BtnAdd_Main");
                 // One file choice is confirmed per queued file.
                 f.confirmChoices(10);
                 UploadQueue& queue = f.client->core().queue();
                 ASSERT_TRUE(HoldFlowsFixture::waitFor(
                     [&] {
                         // Because of short-circuiting, queue.writeOut() is called on a poll only
                         // when the board has a task and no changes are unsaved.
                         return !f.sim.board().tasks().empty() && queue.unsavedChanges() == 0 &&
                                !queue.writeOut();
                     },
                     30000));
             }}),
    [](const auto& info) { return "flow" + std::to_string(info.index); });

}  // namespace
}  // namespace fv::test
