// Links and pasted files reach the client as `ferrovane` assembles it (RunningClient against the
// simulated router on loopback): Ctrl+V on the window, the Add link button and its dialog, the
// tray's entry. The tests press the real widgets and look at what the window shows, the queue
// file and what reached the router.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

#include "../unit/upload/Bencode.h"
#include "LoopbackSeed.h"
#include "MessageBoxAnswer.h"
#include "RouterClientFixture.h"
#include "form/MainControlNames.h"
#include "platform/DebugLog.h"
#include "platform/SingleInstance.h"
#include "ui/main/RunningClient.h"
#include "ui/skin/ImageButton.h"
#include "ui/windows/AddLinkDialog.h"
#include "ui/windows/LinkProgressPanel.h"
#include "ui/windows/LinkSettingsRows.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/SetupArea.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

class LinkWindow : public RouterClientFixture {
  protected:
    void launch() {
        writeSettings(1);
        // Links are fetched on loopback only: the helper bound to 127.0.0.1, DHT off.
        ClientCore::Options options;
        options.links.helperArguments = {QStringLiteral("--interface"),
                                         QStringLiteral("127.0.0.1")};
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"}, std::move(options));
        LinkSettings loopbackOnly = client->core().links().settings();
        loopbackOnly.useDht = false;
        loopbackOnly.timeout = std::chrono::seconds(60);
        client->core().links().setSettings(loopbackOnly);
        ASSERT_TRUE(client->start());
        client->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&client->window()));
    }
    void TearDown() override {
        closeTopLevels();
        RouterClientFixture::TearDown();
    }
    static void closeTopLevels() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() != "FormMain" && w->isVisible())
                w->close();
        QApplication::processEvents();
    }
    static QWidget* shownTopLevel(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    static bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
        return QTest::qWaitFor(condition, ms);
    }
    QString writeTorrent(const QString& name) {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = multiFileTorrent({{1000, {"show.mkv"}, {}}, {20, {"a.nfo"}, {}}});
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    size_t requestsWith(const std::string& part) const {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.target.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<UploadQueueEntry> queueFile() const {
        std::vector<UploadQueueEntry> entries;
        TaskFile(dir.file("FVTask.xml")).load(&entries);
        return entries;
    }
    // Ctrl+V with the task list, not a text field, holding the focus.
    void pasteOnTheWindow(const QString& clipboardText) {
        QGuiApplication::clipboard()->setText(clipboardText);
        // After a question window closed, the user is back on the main window.
        client->window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&client->window()));
        QWidget* line = client->window().findChild<QWidget*>("img_ListViewLine_1");
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::keyClick(&client->window(), Qt::Key_V, Qt::ControlModifier);
    }
    // A magnet no peer answers: it stays in the panel until cancelled or timed out.
    static QString unansweredMagnet(int n) {
        return QStringLiteral("magnet:?xt=urn:btih:%1&dn=Unanswered%202&x.pe=127.0.0.1:9")
            .arg(QString::number(n).repeated(40).left(40));
    }
    ui::LinkProgressPanel* panel() const { return client->window().linkPanel(); }
    QWidget* panelRow() const {
        const auto rows = panel()->findChildren<QWidget*>(QRegularExpression("^LinkRow_\\d+$"));
        return rows.size() == 1 ? rows.first() : nullptr;
    }
    void pressOk(QWidget* selection) {
        auto* ok = selection->findChild<ui::ImageButton*>("BtnSelect_BtSelect");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    }
};

TEST_F(LinkWindow, PastedFilePathOpensTheChoiceAndUploads) {
    const QString path = writeTorrent("pasted show.torrent");
    launch();
    pasteOnTheWindow("  " + path + "\n");
    ASSERT_TRUE(waitFor([] { return shownTopLevel("FormBtSelect") != nullptr; }));
    pressOk(shownTopLevel("FormBtSelect"));
    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 1; }, 15000));
    EXPECT_EQ(sim.board().tasks()[0].selection, "0");
    EXPECT_EQ(shownTopLevel("IntakeWarning"), nullptr);
}

// Each bad paste is said in its own words; no file choice opens, nothing is queued or sent.
TEST_F(LinkWindow, BadPastesAreSaidAndTouchNothing) {
    struct Case {
        const char* name;
        QString clipboard;
        QString said;  // part of the message
    };
    const Case cases[] = {
        {"Garbage", "lorem ipsum, no link", "Not a magnet link, web link or file: lorem ipsum"},
        {"LinkOf30KB", "magnet:?xt=urn:btih:" + QString(30 * 1024, u'a'),
         "Too long for a link (more than 16384 characters): magnet:?xt=urn:btih:aaa"},
        {"LinkWithNuls", QString("https://e.org/a") + QChar(0) + QChar(0) + "b.torrent",
         "Holds control characters, so it is not taken: https://e.org/a"},
        {"RelativePath", "Downloads/x.torrent",
         "A file needs its whole path, starting with /: Downloads/x.torrent"},
        {"MissingFile", "/nonexistent/folder/x.torrent",
         "The file does not exist: /nonexistent/folder/x.torrent"},
        {"EmptyClipboard", "", "The clipboard holds no link and no file."},
    };
    launch();
    const size_t uploadsBefore = requestsWith("upload");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteOnTheWindow(c.clipboard);
        QWidget* box = nullptr;
        ASSERT_TRUE(waitFor([&] {
            box = shownTopLevel("IntakeWarning");
            return box || (box = shownTopLevel("IntakeNotice"));
        }));
        const QString text = static_cast<QMessageBox*>(box)->text();
        EXPECT_TRUE(text.contains(c.said)) << text.left(300).toStdString();
        EXPECT_LT(text.size(), 400) << "a runaway paste is not repeated whole";
        EXPECT_EQ(shownTopLevel("FormBtSelect"), nullptr);
        QTest::mouseClick(static_cast<QMessageBox*>(box)->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(waitFor(
            [&] { return !shownTopLevel("IntakeWarning") && !shownTopLevel("IntakeNotice"); }));
    }
    EXPECT_TRUE(queueFile().empty());
    EXPECT_EQ(requestsWith("upload"), uploadsBefore);
}

TEST_F(LinkWindow, CtrlVInTheSearchFieldPastesIntoTheField) {
    const QString path = writeTorrent("a.torrent");
    launch();
    auto* search = client->window().findChild<QLineEdit*>("EditTaskFilter_Main");
    ASSERT_NE(search, nullptr);
    QGuiApplication::clipboard()->setText(path);
    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return search->hasFocus(); }));
    QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(search->text(), path);
    QTest::qWait(200);
    EXPECT_EQ(shownTopLevel("FormBtSelect"), nullptr);
}

TEST_F(LinkWindow, AddLinkDialogTakesTheClipboardsLinkAndKeepsWhatItCannotTake) {
    launch();
    auto* button = client->window().findChild<ui::ImageButton*>("BtnAddLink_Main");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());

    // A link on the clipboard is there already; Cancel takes nothing.
    QGuiApplication::clipboard()->setText("https://example.invalid/a.torrent");
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ui::AddLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (dialog = client->wiring().addLinkDialog()) && dialog->isVisible(); }));
    EXPECT_EQ(dialog->field()->text(), "https://example.invalid/a.torrent");
    QTest::mouseClick(dialog->findChild<QPushButton*>("ButtonCancel_AddLink"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return client->wiring().addLinkDialog() == nullptr; }));

    // Other clipboard text is not offered; what cannot be taken is said and the dialog stays.
    QGuiApplication::clipboard()->setText("some words");
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ASSERT_TRUE(waitFor(
        [&] { return (dialog = client->wiring().addLinkDialog()) && dialog->isVisible(); }));
    EXPECT_TRUE(dialog->field()->text().isEmpty());
    auto* add = dialog->findChild<QPushButton*>("ButtonAdd_AddLink");
    EXPECT_FALSE(add->isEnabled()) << "nothing to add";
    QTest::keyClicks(dialog->field(), "ftp://example.invalid/a.torrent");
    QTest::mouseClick(add, Qt::LeftButton);
    auto* problem = dialog->findChild<QLabel*>("LabelProblem_AddLink");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(),
              "Not a magnet link, web link or file: ftp://example.invalid/a.torrent");
    EXPECT_TRUE(dialog->isVisible());
    // Mending the text hides the old reason.
    QTest::keyClick(dialog->field(), Qt::Key_Backspace);
    EXPECT_FALSE(problem->isVisible());

    // A second click on the button brings the open dialog forward instead of a second one.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_EQ(client->wiring().addLinkDialog(), dialog);
    EXPECT_EQ(QApplication::topLevelWidgets().count(dialog), 1);
}

TEST_F(LinkWindow, TrayEntryTakesTheClipboardsFile) {
    const QString path = writeTorrent("from tray.torrent");
    launch();
    QGuiApplication::clipboard()->setText(path);
    QAction* entry = client->window().tray()->action("AddLink_TrayPopup_Main");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Add link from clipboard");
    entry->trigger();
    ASSERT_TRUE(waitFor([] { return shownTopLevel("FormBtSelect") != nullptr; }));
}

// The first magnet tells what this PC does for it; cancelled, nothing starts and the notice comes
// again; once gone on with, it is not shown again. Cancel on the panel stops the link and
// leaves the queue alone.
TEST_F(LinkWindow, MagnetNoticeOnceThenProgressAndCancel) {
    const QString path = writeTorrent("queued.torrent");
    launch();
    std::vector<ShownBox> seen;
    answerNextMessageBox(&client->window(), "ButtonCancel_LinkPrivacy", &seen);
    pasteOnTheWindow(unansweredMagnet(1));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].text.contains("fetches its file list from them, not its content"))
        << seen[0].text.toStdString();
    EXPECT_EQ(panel()->rowCount(), 0) << "cancelled: nothing starts";

    answerNextMessageBox(&client->window(), "ButtonContinue_LinkPrivacy", &seen);
    pasteOnTheWindow(unansweredMagnet(1));
    ASSERT_EQ(seen.size(), 2u) << "asked again after a cancel";
    ASSERT_TRUE(waitFor([&] { return panelRow() && panelRow()->isVisible(); }));
    auto* status = panelRow()->findChildren<QLabel*>(QRegularExpression("^LinkStatus_")).value(0);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().startsWith("Looking for peers: 0 found, 0:0"))
        << status->text().toStdString();
    EXPECT_TRUE(client->core().links().settings().privacyNoticeShown);

    // Meanwhile a file goes through the queue as always.
    pasteOnTheWindow(path);
    ASSERT_TRUE(waitFor([] { return shownTopLevel("FormBtSelect") != nullptr; }));
    pressOk(shownTopLevel("FormBtSelect"));
    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 1; }, 15000));

    auto* cancel =
        panelRow()->findChildren<QPushButton*>(QRegularExpression("^LinkButton_")).value(0);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return panel()->rowCount() == 0 && !panel()->isVisible(); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(seen.size(), 2u) << "no notice after it was gone on with";
    EXPECT_EQ(shownTopLevel("FormBtSelect"), nullptr) << "a cancelled link opens no choice";
    EXPECT_EQ(sim.board().tasks().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return queueFile().empty(); }, 10000));
}

// The whole way of a magnet: pasted on the window, resolved by the helper from a seed on
// loopback, chosen from in the file choice, queued and sent. The router receives the link's own
// torrent and only the file chosen.
TEST_F(LinkWindow, PastedMagnetIsChosenFromAndReachesTheRouter) {
    ScratchDir seedFolder;
    LoopbackSeed seed(seedFolder.path(), {LoopbackSeed::Kind::V1, false, 0});
    ASSERT_TRUE(seed.ready()) << seed.error().toStdString();
    launch();
    LinkSettings seenNotice = client->core().links().settings();
    seenNotice.privacyNoticeShown = true;
    client->core().links().setSettings(seenNotice);

    QElapsedTimer sincePaste;
    sincePaste.start();
    pasteOnTheWindow(seed.magnet());
    QWidget* selection = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (selection = shownTopLevel("FormBtSelect")) != nullptr; }, 30000));
    std::cout << "paste to file choice: " << sincePaste.elapsed() << " ms\n";
    EXPECT_EQ(panel()->rowCount(), 0) << "a resolved link leaves the panel";

    auto* view = selection->findChild<QTreeView*>("ListView_BtSelect");
    auto* all = selection->findChild<QCheckBox*>("ChkBoxSelectAll_BtSelect");
    auto* filter = selection->findChild<QLineEdit*>("FilterEdit_BtSelect");
    ASSERT_TRUE(view && all && filter);
    // Whatever was preselected is cleared; then the video alone is chosen.
    for (int click = 0; click < 2 && all->checkState() != Qt::Unchecked; ++click)
        QTest::mouseClick(all, Qt::LeftButton);
    ASSERT_EQ(all->checkState(), Qt::Unchecked);
    QTest::keyClicks(filter, "Sintel.mkv");
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "Sintel.mkv") << "named as received";
    QTest::mouseClick(all, Qt::LeftButton);
    pressOk(selection);

    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 1; }, 15000));
    const auto task = sim.board().tasks()[0];
    EXPECT_EQ(QString::fromStdString(task.infoHash).toLower(), seed.infoHashHex());
    ASSERT_TRUE(waitFor([&] { return !sim.board().tasks()[0].selection.empty(); }, 10000));
    const auto chosen = sim.board().tasks()[0];
    ASSERT_EQ(chosen.selection.find(','), std::string::npos) << chosen.selection;
    const size_t index = std::stoul(chosen.selection);
    ASSERT_LT(index, chosen.files.size());
    EXPECT_EQ(chosen.files[index], "Sintel.mkv");
    EXPECT_TRUE(waitFor([&] { return queueFile().empty(); }, 10000)) << "sent, then dequeued";
}

// The setup area's pages would lie under the panel: it waits while they show and comes back
// with the list, its link still going.
TEST_F(LinkWindow, ThePanelWaitsWhileTheSetupAreaShows) {
    launch();
    LinkSettings seenNotice = client->core().links().settings();
    seenNotice.privacyNoticeShown = true;
    client->core().links().setSettings(seenNotice);
    pasteOnTheWindow(unansweredMagnet(3));
    ASSERT_TRUE(waitFor([&] { return panelRow() && panel()->isVisible(); }));
    auto* setup = client->window().findChild<ui::ImageButton*>(main_names::kSetupButton);
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup, Qt::LeftButton, Qt::NoModifier, setup->rect().center());
    ASSERT_TRUE(waitFor([&] { return client->window().setupArea()->isVisible(); }));
    QTest::qWait(700);  // a progress tick or more
    EXPECT_FALSE(panel()->isVisible());
    client->window().showSetupArea(false);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->rowCount(), 1);
}

// A click on a magnet in the browser starts `ferrovane LINK` while the client runs: the link
// reaches the running window whole, however long, and starts there.
TEST_F(LinkWindow, SecondStartsMagnetReachesTheRunningWindowWhole) {
    launch();
    LinkSettings seenNotice = client->core().links().settings();
    seenNotice.privacyNoticeShown = true;
    client->core().links().setSettings(seenNotice);
    SingleInstance running;
    ASSERT_EQ(running.start(), SingleInstance::Role::First) << running.lastError().toStdString();
    client->acceptHandOffs(running);
    const QString magnet = unansweredMagnet(2) + "&tr=" + QString(6000, u'k');
    LogCapture log;

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Should it become a client of its own, it fetches nothing.
    env.insert("FV_MAGNET_HELPER", "/bin/false");
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(FV_FERROVANE_PATH), {magnet});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }, 20000))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(log.contains(("SingleInstance: file handed over: " + magnet).toStdString()))
        << "the link arrived cut or changed";
    ASSERT_TRUE(waitFor([&] { return panelRow() && panelRow()->isVisible(); }));
    EXPECT_EQ(shownTopLevel("FormBtSelect"), nullptr);
}

// The About page shows this PC's link settings and OK stores what was changed there.
TEST_F(LinkWindow, LinkSettingsOnTheAboutPageAreStoredByOk) {
    launch();
    auto* setup = client->window().findChild<QWidget*>("BtnSetup_Main");
    QTest::mouseClick(setup, Qt::LeftButton, Qt::NoModifier, setup->rect().center());
    auto* tab = client->window().findChild<QWidget*>("lab_Setup_tabSheetAbout");
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    auto* dht = client->window().findChild<QCheckBox*>("ChkBoxLinksDHT_Setup");
    auto* timeout = client->window().findChild<QSpinBox*>("EditLinksTimeout_Setup");
    auto* port = client->window().findChild<QSpinBox*>("EditLinksPort_Setup");
    ASSERT_TRUE(dht && timeout && port);
    ASSERT_TRUE(waitFor([&] { return timeout->isVisible(); }));
    EXPECT_FALSE(dht->isChecked()) << "the stored settings are shown";
    EXPECT_EQ(timeout->value(), 60);
    EXPECT_EQ(port->value(), 0);
    QTest::mouseClick(dht, Qt::LeftButton, Qt::NoModifier, QPoint(8, dht->height() / 2));
    timeout->selectAll();
    QTest::keyClicks(timeout, "45");
    port->selectAll();
    QTest::keyClicks(port, "70000");  // beyond the range: the field keeps a port
    auto* ok = client->window().findChild<QWidget*>("panel_Setup_OK");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    const LinkSettings stored = client->core().links().settings();
    EXPECT_TRUE(stored.useDht);
    EXPECT_EQ(stored.timeout, std::chrono::seconds(45));
    EXPECT_GE(stored.listenPort, 0);
    EXPECT_LE(stored.listenPort, 65535);
}

}  // namespace
}  // namespace fv::test
