// The client as `ferrovane` assembles it (RunningClient: the real main window, its skinned
// buttons, the wiring, timers and workers) against the simulated router on loopback. The
// tests press the real widgets with QTest and read what reached the router.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../unit/upload/Bencode.h"
#include "ClientSettingsFile.h"
#include "FormWidgets.h"
#include "MessageBoxAnswer.h"
#include "RouterClientFixture.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "tasks/TaskListModel.h"
#include "ui/main/RunningClient.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/Skin.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/SkinnedTaskList.h"
#include "ui/windows/SpeedPlot.h"
#include "ui/windows/UnappliedChangesQuestion.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

using routersim::Listener;

class ClientWindow : public RouterClientFixture {
  protected:
    void launch(int refreshSeconds = 1) {
        writeSettings(refreshSeconds);
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"});
        ASSERT_TRUE(client->start());
        client->window().show();
    }
    std::string addTask(const std::string& id, const std::string& name) {
        routersim::Task t;
        t.id = id;
        t.name = name;
        t.sizeBytes = 1 << 20;
        t.doneBytes = 1 << 18;
        return sim.board().add(t);
    }

    template <typename T = QWidget>
    T* find(const QString& name) const {
        T* w = client->window().findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(const QString& name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    bool online() const {
        return text("Lab_ConnectStatus_Main") == MessageTexts::english()[Msg::FormMainMsg6];
    }
    // A real press and release in the middle of the skinned button.
    void press(const char* button) {
        QWidget* b = find(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }
    void clickLine(int line) {
        QWidget* w = find(QStringLiteral("img_ListViewLine_%1").arg(line));
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    }
    static bool waitFor(const std::function<bool()>& condition, int ms) {
        return QTest::qWaitFor(condition, ms);
    }
    size_t requestsWith(const std::string& part) const {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.target.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void typeInto(const char* field, const QString& text) {
        auto* edit = find<QLineEdit>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QString settingsFileText() const {
        QFile f(dir.file("FVSetup.xml"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = f.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }
    std::vector<UploadQueueEntry> queueFile() const {
        std::vector<UploadQueueEntry> entries;
        TaskFile(dir.file("FVTask.xml")).load(&entries);
        return entries;
    }
    // What a question window showed.
    using Question = ShownBox;
    // Answers the next question window as a user does, by clicking one of its buttons.
    void answerNextQuestion(const char* button, std::vector<ShownBox>* seen) {
        answerNextMessageBox(&client->window(), button, seen);
    }
    QString writeTorrent(const QString& name, const std::vector<FileSpec>& files) {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = multiFileTorrent(files);
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
};

// Each command button works on every click, not only the first one of a run, and shows the
// "Sent" line each time.
TEST_F(ClientWindow, EveryCommandButtonSendsOnEveryClick) {
    addTask("7", "first.iso");
    addTask("8", "second.iso");
    addTask("9", "third.iso");
    launch();
    ASSERT_TRUE(
        waitFor([&] { return online() && !text("lab_FVPageInfoLVName_1").isEmpty(); }, 10000));
    const struct {
        const char* button;
        const char* query;
        const char* caption;
        bool perTask;
    } buttons[] = {
        {"BtnFVPagePause_Main", "fv_ctrl=paused&task_id=", "Pause", true},
        {"BtnFVPageResume_Main", "fv_ctrl=start&task_id=", "Resume", true},
        {"BtnFVPagePauseAll_Main", "fv_ctrl=pause_all&download_type=ALL", "Pause All", false},
        {"BtnFVPageResumeAll_Main", "fv_ctrl=start_all&download_type=ALL", "Resume All", false},
        {"BtnFVPageClear_Main", "fv_ctrl=clear&download_type=All", "Clear Complete", false},
        {"BtnFVPageRemove_Main", "fv_ctrl=cancel&task_id=", "Remove", true},
    };
    for (const auto& b : buttons) {
        for (size_t click = 1; click <= 2; ++click) {
            const QString firstTask = text("lab_FVPageInfoLVName_1");
            if (b.perTask)
                clickLine(1);  // Remove resets the selection: pick a task each time
            std::vector<ShownBox> asked;
            const bool remove = QLatin1String(b.caption) == QLatin1String("Remove");
            if (remove)
                answerNextQuestion("BtnAskRemoveYes_Main", &asked);
            press(b.button);
            EXPECT_EQ(asked.size(), remove ? 1u : 0u) << b.button;
            EXPECT_TRUE(waitFor([&] { return requestsWith(b.query) == click; }, 5000))
                << b.button << " click " << click << ": " << requestsWith(b.query);
            EXPECT_TRUE(find("LabCmdSendMsg_Main")->isVisible()) << b.button;
            EXPECT_EQ(text("LabCmdSendMsg_Main"),
                      QStringLiteral("\"%1\" %2")
                          .arg(b.caption, MessageTexts::english()[Msg::FormMainMsg9]));
            if (QLatin1String(b.caption) == QLatin1String("Remove")) {
                // The refresh after the command shows the list without the removed task.
                ASSERT_TRUE(waitFor(
                    [&] {
                        const QString now = text("lab_FVPageInfoLVName_1");
                        return !now.isEmpty() && now != firstTask;
                    },
                    10000));
            }
        }
    }
    EXPECT_EQ(sim.board().tasks().size(), 1u) << "two of three tasks removed";
}

// Add Task, the selection window's OK, and the upload with the chosen files, all through
// the window's own widgets.
TEST_F(ClientWindow, AddTaskThroughTheSelectionWindowUploads) {
    const QString path =
        writeTorrent("show.torrent",
                     {{1000, {"show.mkv"}, {}}, {20, {"show.nfo"}, {}}, {3000, {"extra.avi"}, {}}});
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    client->wiring().setFileChooser([path] { return QStringList{path}; });
    press("BtnAdd_Main");
    QWidget* selection = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "FormBtSelect" && w->isVisible())
                    selection = w;
            return selection != nullptr;
        },
        5000));
    auto* ok = selection->findChild<ui::ImageButton*>("BtnSelect_BtSelect");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    ASSERT_TRUE(waitFor([&] { return requestsWith("download_type=0,2") == 1; }, 15000))
        << "the media files were sent as the choice";
    ASSERT_TRUE(waitFor([&] { return queueFile().empty(); }, 10000));
    const auto tasks = sim.board().tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].selection, "0,2");
}

// A season pack chosen through the tree: sorted by size, narrowed by the filter, a folder's box
// over what the filter shows, a file in an opened folder by Space. What the router gets is
// the torrent's own file numbers in ascending order, whatever the view showed.
TEST_F(ClientWindow, AFolderChoiceThroughSortAndFilterSendsTheTorrentsIndices) {
    const QString path = writeTorrent("season.torrent", {{1000, {"S01", "E01.mkv"}, {}},
                                                         {1000, {"S01", "E02.mkv"}, {}},
                                                         {3000, {"S02", "E01.mkv"}, {}},
                                                         {20, {"S02", "E01.srt"}, {}},
                                                         {3000, {"S02", "E02.mkv"}, {}},
                                                         {20, {"S02", "notes.nfo"}, {}}});
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    client->wiring().setFileChooser([path] { return QStringList{path}; });
    press("BtnAdd_Main");
    QWidget* selection = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "FormBtSelect" && w->isVisible())
                    selection = w;
            return selection != nullptr;
        },
        5000));
    auto* view = selection->findChild<QTreeView*>("ListView_BtSelect");
    auto* filter = selection->findChild<QLineEdit*>("FilterEdit_BtSelect");
    auto* sizeTitle = selection->findChild<QLabel*>("lab_BtSelectListViewTitleFileSize");
    ASSERT_TRUE(view && filter && sizeTitle);
    // Keys go to the window the user looks at.
    selection->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(selection));
    auto rowNamed = [&](const QString& name, const QModelIndex& parent) {
        for (int r = 0; r < view->model()->rowCount(parent); ++r)
            if (view->model()->index(r, 1, parent).data().toString() == name)
                return view->model()->index(r, 0, parent);
        ADD_FAILURE() << "no row " << name.toStdString();
        return QModelIndex();
    };
    auto clickBox = [&](const QModelIndex& i) {
        view->scrollTo(i);
        const QRect r = view->visualRect(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.left() + 10, r.center().y()));
    };
    QTest::mouseClick(sizeTitle, Qt::LeftButton, Qt::NoModifier, sizeTitle->rect().center());
    ASSERT_EQ(view->model()->index(0, 1).data().toString(), "S02") << "the larger folder first";
    QTest::keyClicks(filter, "mkv");
    clickBox(rowNamed("S02", {}));  // its shown files, the two .mkv, were chosen: now cleared
    QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(filter, Qt::Key_Backspace);
    view->setFocus();
    view->setCurrentIndex(rowNamed("S02", {}));
    QTest::keyClick(view, Qt::Key_Right);
    view->setCurrentIndex(rowNamed("notes.nfo", rowNamed("S02", {})));
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return requestsWith("download_type=0,1,3,5") == 1; }, 15000))
        << "the chosen files by the torrent's numbers; " << [&] {
               std::string seen;
               for (const routersim::Request& r : sim.requests())
                   if (r.target.find("download_type") != std::string::npos)
                       seen += r.target + " ";
               for (const auto& e : queueFile())
                   seen += "queued:" + e.Checked.toStdString() + " ";
               return seen;
           }();
    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 1; }, 10000));
    EXPECT_EQ(sim.board().tasks()[0].selection, "0,1,3,5");
}

// A damaged torrent is refused before it is queued; a torrent the router refuses halts the
// queue with a failure that says so and stays in view (refreshes, a hidden window) until the
// user deletes it, and then the file queued after it goes at once.
TEST_F(ClientWindow, DamagedTorrentAndRefusedUploadAreSaidAndTheQueueGoesOn) {
    const std::string whole = multiFileTorrent(
        {{20000, {"one.mkv"}, {}}, {20000, {"two.mkv"}, {}}, {20000, {"three.mkv"}, {}}});
    const QString cut = dir.file("cut.torrent");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(whole.data(), qint64(whole.find("4:name")));
    cutFile.close();
    // Whole, with a file in it, but without a name the router needs.
    const QString refused = dir.file("refused.torrent");
    QFile refusedFile(refused);
    ASSERT_TRUE(refusedFile.open(QIODevice::WriteOnly));
    refusedFile.write("d4:infod6:lengthi10e12:piece lengthi16384eee");
    refusedFile.close();
    const QString next = writeTorrent("next.torrent", {{1000, {"next.mkv"}, {}}});
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    auto uploads = [&] {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.method == "POST" && r.target.find("fv_uploadbt") != std::string::npos;
        return n;
    };
    auto addThroughWindow = [&](const QString& path) -> QWidget* {
        client->wiring().setFileChooser([path] { return QStringList{path}; });
        press("BtnAdd_Main");
        QWidget* selection = nullptr;
        EXPECT_TRUE(waitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "FormBtSelect" && w->isVisible())
                        selection = w;
                return selection != nullptr;
            },
            5000));
        return selection;
    };
    auto confirm = [](QWidget* selection) {
        auto* ok = selection->findChild<ui::ImageButton*>("BtnSelect_BtSelect");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    };

    QWidget* damaged = addThroughWindow(cut);
    ASSERT_NE(damaged, nullptr);
    auto* title = damaged->findChild<QLabel*>("LabFileName_BtSelect");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "cut.torrent - Wrong Format of Bt File.");
    confirm(damaged);
    QTest::qWait(1500);
    EXPECT_TRUE(queueFile().empty()) << "nothing queued";
    EXPECT_EQ(uploads(), 0u);

    confirm(addThroughWindow(refused));
    const QString failure = "FAIL:The router refused refused.torrent.";
    ASSERT_TRUE(waitFor([&] { return text("LabTaskStatus_LinkContext_Main") == failure; }, 10000));
    confirm(addThroughWindow(next));
    ASSERT_TRUE(waitFor([&] { return queueFile().size() == 2; }, 5000));
    // Several refreshes, part of them with the window hidden in the tray.
    QTest::qWait(2500);
    client->window().hide();
    QTest::qWait(2500);
    client->window().show();
    QTest::qWait(300);
    for (const char* name :
         {"LabTaskStatus_LinkContext_Main", "BtnUploadBt_Main", "BtnDelete_Main"})
        EXPECT_TRUE(find(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(text("LabTaskStatus_LinkContext_Main"), failure);
    EXPECT_EQ(uploads(), 1u) << "the refused file is not sent again by itself";
    EXPECT_FALSE(find("LabelCountDown_Main")->isVisible()) << "nothing is counted down";
    // A slow refresh may show a passing status text over the plot's room for a moment.
    EXPECT_TRUE(waitFor([&] { return client->window().speedPlot()->isVisible(); }, 3000));

    press("BtnDelete_Main");
    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 1; }, 3000))
        << "the file after it goes at once";
    EXPECT_EQ(sim.board().tasks()[0].name, "folder") << "the multi-file test torrent's name";
    EXPECT_FALSE(find("LabTaskStatus_LinkContext_Main")->isVisible());
    EXPECT_FALSE(find("BtnDelete_Main")->isVisible());
    ASSERT_TRUE(waitFor([&] { return queueFile().empty(); }, 10000));
}

// The count-down of the next send sits beside the status line, never over the speed plot,
// and goes when it has counted out.
TEST_F(ClientWindow, CountdownKeepsClearOfTheSpeedPlotAndEnds) {
    const QString first = writeTorrent("first.torrent", {{1000, {"first.mkv"}, {}}});
    const QString second = writeTorrent("second.torrent", {{1000, {"second.mkv"}, {}}});
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    client->core().queueFile("first.torrent", "All", first);
    client->core().queueFile("second.torrent", "All", second);
    client->core().confirmQueued();
    QLabel* countdown = find<QLabel>("LabelCountDown_Main");
    ASSERT_TRUE(
        waitFor([&] { return countdown->isVisible() && !countdown->text().isEmpty(); }, 10000));
    const QRect plot = client->window().speedPlot()->geometry();
    EXPECT_FALSE(countdown->geometry().intersects(plot));
    EXPECT_FALSE(find("LabTaskStatus_Context_Main")->geometry().intersects(plot));
    EXPECT_TRUE(client->window().speedPlot()->isVisible());
    ASSERT_TRUE(waitFor([&] { return sim.board().tasks().size() == 2; }, 10000));
    EXPECT_TRUE(waitFor([&] { return !countdown->isVisible(); }, 5000)) << "no lasting 0 Sec";
}

// After "Clear Done" moved the queue up, Remove on an upload row deletes the file that row
// shows, not the namesake that took its old place.
TEST_F(ClientWindow, RemoveOfAQueuedRowAfterTheQueueMoved) {
    ASSERT_TRUE(TaskFile(dir.file("FVTask.xml"))
                    .save({{"sent.torrent", UploadQueueEntry::kDone, "All", "/q/sent.torrent"},
                           {"a.torrent", UploadQueueEntry::kWaiting, "All", "/q/1/a.torrent"},
                           {"a.torrent", UploadQueueEntry::kWaiting, "All", "/q/2/a.torrent"}}));
    launch(60);  // one list build only: the rows keep showing the queue as it was
    ASSERT_TRUE(waitFor([&] { return text("lab_FVPageInfoLVName_3") == "a.torrent"; }, 10000));
    // The list-update tick drops the done entry.
    ASSERT_TRUE(waitFor([&] { return queueFile().size() == 2; }, 10000));
    ASSERT_EQ(text("lab_FVPageInfoLVName_3"), "a.torrent");
    clickLine(3);
    std::vector<ShownBox> asked;
    answerNextQuestion("BtnAskRemoveYes_Main", &asked);
    press("BtnFVPageRemove_Main");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].detail, "a.torrent");
    ASSERT_TRUE(waitFor([&] { return queueFile().size() == 1; }, 5000));
    EXPECT_EQ(queueFile()[0].FullPath, "/q/1/a.torrent");
    EXPECT_EQ(requestsWith("fv_ctrl=cancel"), 0u) << "a queued file is not a router task";
}

// The indicator follows the router: offline on the sixth failed refresh, online again with
// the first answer. While offline the list shows its last tasks as stale: dimmed, without the
// speeds and times left that no longer hold.
TEST_F(ClientWindow, RouterSwitchedOffAndOn) {
    routersim::Task t;
    t.id = "7";
    t.name = "first.iso";
    t.sizeBytes = int64_t(4) << 30;
    t.doneBytes = 1 << 20;
    t.downBytesPerSec = 300 << 10;
    t.upBytesPerSec = 20 << 10;
    sim.board().add(t);
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    EXPECT_TRUE(find("Img_Connected_Main")->isVisible());
    auto colour = [&](const char* name) {
        return find<QLabel>(QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    };
    auto dimmed = [&] { return find("img_FVPageInfoListViewProgress_1")->property("dimmed"); };
    ASSERT_TRUE(waitFor([&] { return !text("lab_FVPageInfoLVDLSp_1").isEmpty(); }, 10000));
    const QStringList live = {"lab_FVPageInfoLVDLSp_1", "lab_FVPageInfoLVUpSp_1",
                              "lab_FVPageInfoLVTimeLeft_1"};
    for (const QString& cell : live)
        EXPECT_FALSE(text(cell).isEmpty()) << cell.toStdString();
    EXPECT_NE(colour("lab_FVPageInfoLVName_1"), ui::Skin::staleInk());
    EXPECT_FALSE(dimmed().toBool());
    sim.faults(Listener::Service).setRefuse(true);
    ASSERT_TRUE(waitFor(
        [&] {
            return text("Lab_ConnectStatus_Main") == MessageTexts::english()[Msg::FormMainMsg5];
        },
        20000));
    EXPECT_TRUE(find("Img_DisConnected_Main")->isVisible());
    EXPECT_FALSE(find("Img_Connected_Main")->isVisible());
    EXPECT_EQ(text("lab_FVPageInfoLVName_1"), "first.iso") << "the last known tasks stay";
    ASSERT_TRUE(waitFor([&] { return text("lab_FVPageInfoLVDLSp_1").isEmpty(); }, 3000))
        << "no speed from a router that does not answer: "
        << text("lab_FVPageInfoLVDLSp_1").toStdString();
    for (const QString& cell : live)
        EXPECT_TRUE(text(cell).isEmpty()) << cell.toStdString();
    for (const char* cell :
         {"lab_FVPageInfoLVName_1", "lab_FVPageInfoLVStatus_1", "lab_FVPageInfoLVSize_1"})
        EXPECT_EQ(colour(cell), ui::Skin::staleInk()) << cell;
    EXPECT_TRUE(dimmed().toBool());
    sim.faults(Listener::Service).setRefuse(false);
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    EXPECT_TRUE(find("Img_Connected_Main")->isVisible());
    ASSERT_TRUE(waitFor([&] { return !text("lab_FVPageInfoLVDLSp_1").isEmpty(); }, 10000));
    for (const QString& cell : live)
        EXPECT_FALSE(text(cell).isEmpty()) << cell.toStdString();
    EXPECT_EQ(colour("lab_FVPageInfoLVName_1"), ui::Skin::ink());
    EXPECT_FALSE(dimmed().toBool());
}

// Every control name the logic writes into the main window's form (connection status, the
// command-sent line, the upload lines after a failure and a success) and into the setup
// form (the setup area's pages, its connection test and checks, the wizard's pages and
// messages) is a widget of the window, so nothing the logic shows goes nowhere.
TEST_F(ClientWindow, EveryNameTheLogicWritesIsAWidgetOfTheWindow) {
    addTask("7", "first.iso");
    const QString path = writeTorrent("n.torrent", {{1000, {"n.mkv"}, {}}});
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    press("BtnFVPagePauseAll_Main");
    client->core().queueFile("gone.torrent", "All", dir.file("gone.torrent"));  // fails
    client->core().confirmQueued();
    ASSERT_TRUE(waitFor([&] { return client->core().queue().halted(); }, 10000));
    client->core().queueFile("n.torrent", "All", path);
    client->core().retrySending();
    ASSERT_TRUE(waitFor([&] { return client->core().queue().transfersFinished() >= 2; }, 15000));
    QTest::qWait(1200);  // a count-down tick
    EXPECT_GE(client->core().mainForm().names().size(), 10);
    expectEveryControlIsAWidget(client->core().mainForm(), client->window());

    // The setup area: its pages, the connection test, a page's checks and the wizard.
    press(main_names::kSetupButton);
    press(setup_names::kTestButton);
    ASSERT_TRUE(waitFor([&] { return find(setup_names::kTestButton)->isEnabled(); }, 10000));
    QTest::mouseClick(find(QStringLiteral("lab_Setup_tabSheetNZB")), Qt::LeftButton);
    press(setup_names::kApplyPanel);
    QTest::mouseClick(find(QStringLiteral("lab_Setup_tabSheetConnection")), Qt::LeftButton);
    press(setup_names::kWizardButton);
    ASSERT_TRUE(client->wiring().wizard().showing());
    press(setup_names::kOkPanel);  // Next: the account page
    EXPECT_EQ(client->wiring().wizard().state().page(), WizardPage::Account);
    press(setup_names::kSkipPanel);
    EXPECT_GE(client->core().setupForm().names().size(), 50);
    expectEveryControlIsAWidget(client->core().setupForm(), client->window());
}

// Every control the main window's and the setup form's name tables declare is a widget of
// the window (the setup area and the wizard's pages are part of it).
TEST_F(ClientWindow, EveryDeclaredNameIsAWidgetOfTheWindow) {
    launch();
    expectEveryNameIsAWidget(main_names::kAll, client->window());
    expectEveryNameIsAWidget(setup_names::kAll, client->window());
}

// The Settings button opens the setup area with the router's settings read into its pages;
// Apply on the NZB page checks the page and writes it to the router; OK returns to the list.
TEST_F(ClientWindow, SetupAreaThroughItsWidgets) {
    sim.settings().setValue("Server1.Host", "news.router.example");
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    press("BtnSetup_Main");
    QWidget* area = find("panel_Setup");
    ASSERT_TRUE(area->isVisible());
    EXPECT_FALSE(client->window().timerBlackLV().enabled());
    ASSERT_TRUE(waitFor(
        [&] { return find<QLineEdit>("EditUSENETServer_Setup")->text() == "news.router.example"; },
        5000));
    QWidget* nzbTab = find("lab_Setup_tabSheetNZB");
    QTest::mouseClick(nzbTab, Qt::LeftButton);
    EXPECT_TRUE(find("tabSheetSetupPage3")->isVisible());

    auto* server = find<QLineEdit>("EditUSENETServer_Setup");
    server->selectAll();
    QTest::keyClick(server, Qt::Key_Delete);
    press("panel_Setup_Apply");
    EXPECT_TRUE(find("LabelNZBErrMag_Setup")->isVisible());
    EXPECT_EQ(text("LabelNZBErrMag_Setup"), "Please key in the USENET Server address.");
    EXPECT_EQ(requestsWith("action_mode=FV_APPLY&download_type=NZB"), 0u);

    QTest::keyClicks(server, "news.typed.example");
    press("panel_Setup_Apply");
    ASSERT_TRUE(
        waitFor([&] { return requestsWith("action_mode=FV_APPLY&download_type=NZB") == 1; }, 5000));
    EXPECT_TRUE(find("Lab_Setup_Apply_Send")->isVisible());
    EXPECT_EQ(text("Lab_Setup_Apply_Send"), "Apply send");
    EXPECT_TRUE(waitFor(
        [&] { return sim.settings().value("Server1.Host") == "news.typed.example"; }, 5000));

    const size_t fetchesBefore = requestsWith("fv_print_status.cgi");
    press("panel_Setup_OK");
    EXPECT_FALSE(area->isVisible());
    EXPECT_TRUE(client->window().timerBlackLV().enabled());
    EXPECT_TRUE(waitFor([&] { return requestsWith("fv_print_status.cgi") > fetchesBefore; }, 5000))
        << "the refresh runs again";
}

// The connection test of the setup area logs in and reports on the page.
TEST_F(ClientWindow, ConnectionTestReportsOnThePage) {
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    press("BtnSetup_Main");
    press("BtnTest_Setup");
    ASSERT_TRUE(waitFor(
        [&] {
            return text("LabelTestMsg_Setup") ==
                   MessageTexts::english()[Msg::FormSetupMsg3];  // "The Connection is successful"
        },
        10000))
        << text("LabelTestMsg_Setup").toStdString();
    EXPECT_TRUE(find("LabelTestMsg_Setup")->isVisible());
    EXPECT_EQ(find<QLabel>("LabelTestMsg_Setup")->palette().color(QPalette::WindowText),
              ui::Skin::success())
        << "a success does not read as an error";
    EXPECT_TRUE(waitFor([&] { return find("BtnTest_Setup")->isEnabled(); }, 5000));
    EXPECT_TRUE(waitFor([&] { return find("panel_Setup_tabSheetNZB")->isEnabled(); }, 5000));
}

// Remove asks before anything goes, from the button and from the Delete key alike: the
// question's window is titled for what it asks and names the task; Cancel sends nothing.
TEST_F(ClientWindow, RemoveAsksFirstNamingTheTask) {
    addTask("7", "first.iso");
    addTask("8", "second.iso");
    launch();
    ASSERT_TRUE(
        waitFor([&] { return online() && !text("lab_FVPageInfoLVName_2").isEmpty(); }, 10000));
    const struct {
        const char* what;
        bool byKey;
        const char* answer;
        size_t removed;
    } cases[] = {
        {"button, cancelled", false, "BtnAskRemoveNo_Main", 0},
        {"key, cancelled", true, "BtnAskRemoveNo_Main", 0},
        {"key, confirmed", true, "BtnAskRemoveYes_Main", 1},
        {"button, confirmed", false, "BtnAskRemoveYes_Main", 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(waitFor([&] { return !text("lab_FVPageInfoLVName_1").isEmpty(); }, 10000));
        clickLine(1);
        const QString name = text("lab_FVPageInfoLVName_1");
        std::string id;
        for (const routersim::Task& t : sim.board().tasks())
            if (QString::fromStdString(t.name) == name)
                id = t.id;
        ASSERT_FALSE(id.empty()) << c.what;
        std::vector<ShownBox> asked;
        answerNextQuestion(c.answer, &asked);
        if (c.byKey)
            QTest::keyClick(client->window().taskList(), Qt::Key_Delete);
        else
            press("BtnFVPageRemove_Main");
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0].title, "Remove Task") << c.what;
        EXPECT_EQ(asked[0].text, "Remove the selected task?") << c.what;
        EXPECT_EQ(asked[0].detail, name) << c.what;
        EXPECT_EQ(asked[0].buttons, (QStringList{"Remove", "Cancel"})) << c.what;
        if (c.removed == 0)
            QTest::qWait(1000);  // time for a command that should not go
        EXPECT_TRUE(waitFor([&] { return requestsWith("fv_ctrl=cancel") == c.removed; }, 5000))
            << c.what;
        if (c.removed > 0) {
            EXPECT_EQ(requestsWith("fv_ctrl=cancel&task_id=" + id + "&"), 1u) << c.what;
            // The refresh after the command shows the list without it.
            ASSERT_TRUE(waitFor([&] { return text("lab_FVPageInfoLVName_1") != name; }, 10000))
                << c.what;
        }
    }
}

// OK with a changed Auth. Port asks before anything is lost; Apply in the question does what the
// page's Apply does, and the next visit shows the new port. Discard leaves the file alone.
TEST_F(ClientWindow, OkAsksBeforeUnappliedChangesGo) {
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    QWidget* area = find("panel_Setup");
    struct Case {
        const char* button;
        const char* port;
        const char* shownNextTime;
    };
    for (const Case& c : {Case{ui::UnappliedChangesQuestion::kApplyButton, "8444", "8444"},
                          Case{ui::UnappliedChangesQuestion::kDiscardButton, "8445", "8444"}}) {
        press("BtnSetup_Main");
        ASSERT_TRUE(area->isVisible());
        typeInto("Edit_AuthPort_Setup", c.port);
        std::vector<Question> asked;
        answerNextQuestion(c.button, &asked);
        press("panel_Setup_OK");
        ASSERT_EQ(asked.size(), 1u) << c.button;
        EXPECT_EQ(asked[0].title, "Unapplied changes") << c.button;
        EXPECT_EQ(asked[0].text,
                  "The changes on \u201cConnection\u201d have not been applied yet. Apply them "
                  "before leaving the settings?")
            << c.button;
        QStringList buttons = asked[0].buttons;
        buttons.sort();  // the style decides their order
        EXPECT_EQ(buttons, (QStringList{"Apply", "Back to the page", "Discard"}));
        EXPECT_FALSE(area->isVisible()) << c.button;
        press("BtnSetup_Main");
        EXPECT_EQ(find<QLineEdit>("Edit_AuthPort_Setup")->text(), c.shownNextTime) << c.button;
        EXPECT_TRUE(settingsFileText().contains(
            QStringLiteral("<AuthPort>%1</AuthPort>").arg(c.shownNextTime)))
            << c.button;
        press("panel_Setup_OK");  // nothing changed since: no question
        EXPECT_FALSE(area->isVisible()) << c.button;
    }
}

// An emptied NZB server is no change to lose either: Apply in the question runs the page's
// checks, and the page stays open saying what is missing. Back to the page keeps the typing.
TEST_F(ClientWindow, LeavingWithAnEmptiedNzbServerStaysOnThePage) {
    sim.settings().setValue("Server1.Host", "news.router.example");
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    press("BtnSetup_Main");
    auto* server = find<QLineEdit>("EditUSENETServer_Setup");
    ASSERT_TRUE(waitFor([&] { return server->text() == "news.router.example"; }, 5000));
    QTest::mouseClick(find("lab_Setup_tabSheetNZB"), Qt::LeftButton);
    server->setFocus();
    server->selectAll();
    QTest::keyClick(server, Qt::Key_Delete);

    std::vector<Question> asked;
    answerNextQuestion(ui::UnappliedChangesQuestion::kApplyButton, &asked);
    press("panel_Setup_OK");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(find("panel_Setup")->isVisible());
    EXPECT_TRUE(find("tabSheetSetupPage3")->isVisible());
    EXPECT_TRUE(find("LabelNZBErrMag_Setup")->isVisible());
    EXPECT_EQ(text("LabelNZBErrMag_Setup"), "Please key in the USENET Server address.");

    QTest::mouseClick(find("lab_Setup_tabSheetAbout"), Qt::LeftButton);
    answerNextQuestion(ui::UnappliedChangesQuestion::kBackButton, &asked);
    press("panel_Setup_OK");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(find("tabSheetSetupPage3")->isVisible()) << "back on the page with the change";
    EXPECT_TRUE(server->text().isEmpty());
    QTest::qWait(300);
    EXPECT_EQ(requestsWith("action_mode=FV_APPLY&download_type=NZB"), 0u);
    EXPECT_EQ(sim.settings().value("Server1.Host"), "news.router.example");
}

// Closing the window (its close button, or the tray's Exit) with unapplied changes asks too;
// going back keeps the window, applying then closes it.
TEST_F(ClientWindow, ClosingTheWindowAsksAboutUnappliedChanges) {
    launch();
    ASSERT_TRUE(waitFor([&] { return online(); }, 10000));
    press("BtnSetup_Main");
    typeInto("Edit_AuthPort_Setup", "8446");

    std::vector<Question> asked;
    answerNextQuestion(ui::UnappliedChangesQuestion::kBackButton, &asked);
    QTest::mouseClick(find("img_Close"), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(client->window().isVisible());
    EXPECT_FALSE(client->window().closeRequested());
    EXPECT_TRUE(find("panel_Setup")->isVisible());

    answerNextQuestion(ui::UnappliedChangesQuestion::kApplyButton, &asked);
    client->window().tray()->action("Exit_TrayPopup_Main")->trigger();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(client->window().isVisible());
    EXPECT_TRUE(settingsFileText().contains("<AuthPort>8446</AuthPort>"));
}

}  // namespace
}  // namespace fv::test
