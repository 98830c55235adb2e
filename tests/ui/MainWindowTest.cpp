/*
 * Drives the main window as a user and the desktop would, sending clicks, key presses, enter,
 * leave and pointer events, drags and drops, tray activations and timer ticks. The tests then read
 * back control texts, visibility, the "picture" property of skinned buttons, the task menu's
 * entries and the emitted signals. FixedShare implements ShareLookup with a fixed answer; when
 * held, it keeps the callback so a test can answer after the menu is already open, or out of
 * order. Tests that loop over cases call SetUp() at the top of each pass to get a fresh window.
 */
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrl>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "platform/Timer.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/SkinImage.h"
#include "ui/windows/BusyOverlay.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/TaskMenuWindow.h"

namespace fv::test {
namespace {

// Answers at once, or keeps the answer until answer() when held.
class FixedShare : public ShareLookup {
  public:
    // Records each name asked for, in order. When held, the callback is stored instead of called,
    // and a second probe overwrites the first one unless the test has taken it out of pending
    // beforehand.
    void probe(const QString& name, Done done) override {
        probed << name;
        if (held)
            pending = std::move(done);
        else
            done(kind);
    }
    // The callback is moved out of pending before it runs, so a second answer() does nothing. A
    // callback that probes again also keeps its new pending callback.
    void answer() {
        if (pending)
            std::exchange(pending, nullptr)(kind);
    }
    // Read when the answer is given, not when the probe arrives, so changing it between probe()
    // and answer() changes what the window receives.
    ShareEntryKind kind = ShareEntryKind::File;
    // False: probe() answers synchronously, inside the right click that opened the menu.
    bool held = false;
    // Empty when no answer is waiting.
    Done pending;
    QStringList probed;
};

// The window must keep its fixed 683×430 frameless shape. The skin's caption labels carry the
// texts, and the list has five lines of seven cell labels each.
TEST_F(MainWindowTest, WindowShapeAndNamedControls) {
    EXPECT_EQ(window->size(), QSize(683, 430));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), "The New Ferrovane");
    const char* captions[][2] = {{"lab_btnAddTask", "Add Task"},
                                 {"lab_btnRemove", "Remove"},
                                 {"lab_btnPause", "Pause"},
                                 {"lab_btnResume", "Resume"},
                                 {"lab_btnPauseAll", "Pause All"},
                                 {"lab_btnResumeAll", "Resume All"},
                                 {"lab_btnClearComplete", "Clear Complete"},
                                 {"lab_btnSetup", "Settings"}};
    // Each pair is a label's object name and the caption it must show.
    for (auto [name, caption] : captions)
        EXPECT_EQ(text(name), caption);
    // The cells' names use the short column names DLSp/UpSp, while the titles below use
    // DLSpeed/UpSpeed. For example, column Name on the first line is "lab_FVPageInfoLVName_1".
    for (int n = 1; n <= 5; ++n) {
        for (const char* col : {"Name", "Type", "Progress", "Status", "Size", "DLSp", "UpSp"})
            find(QString("lab_FVPageInfoLV%1_%2").arg(col).arg(n));
    }
    for (const char* title : {"Name", "Type", "Progress", "Status", "Size", "DLSpeed", "UpSpeed"})
        find(QString("lab_FVPageInfoLVTitle%1").arg(title));
    find("panel_FVPageInfoLVTitleReserved");
    // Before anything is set, the connection line shows the FormMainMsg5 text.
    EXPECT_EQ(text("Lab_ConnectStatus_Main"), MessageTexts::english()[Msg::FormMainMsg5]);
}

// Handlers are registered under the form's button names, so each click must reach the form under
// that name, not the caption label's name.
TEST_F(MainWindowTest, ButtonsClickThroughTheFormAndTabInOrder) {
    QStringList clicked;
    for (const char* name : ui::MainWindow::kButtonNames)
        form.onClick(name, [&](const QString& n) { clicked << n; });
    window->show();
    for (const char* name : ui::MainWindow::kButtonNames)
        click(find(name), QPoint(30, 15));
    // One entry per name in kButtonNames, in the order they were clicked.
    EXPECT_EQ(clicked.size(), 8);
    EXPECT_EQ(clicked.first(), "BtnAdd_Main");
    EXPECT_EQ(clicked.last(), "BtnSetup_Main");

    // Walks the focus chain from the Add button, skipping widgets that take no focus, such as
    // caption labels. The buttons must then follow one another in kButtonNames order.
    QWidget* w = find("BtnAdd_Main");
    for (size_t i = 1; i < ui::MainWindow::kButtonNames.size(); ++i) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), ui::MainWindow::kButtonNames[i]);
    }
    auto* add = find<ui::ImageButton>("BtnAdd_Main");
    add->setFocus();
    // Space on the focused button counts as a ninth click through the same handler.
    QTest::keyClick(add, Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 9);
}

// The "picture" property follows the pointer: normal, then over on entry, down while pressed, over
// again after the release, and normal once it leaves.
TEST_F(MainWindowTest, ButtonPictures) {
    auto* b = find<ui::ImageButton>("BtnFVPagePause_Main");
    struct Step {
        QEvent::Type type;
        const char* picture;
    };
    const Step steps[] = {{QEvent::Enter, "over"},
                          {QEvent::MouseButtonPress, "down"},
                          {QEvent::MouseButtonRelease, "over"},
                          {QEvent::Leave, "normal"}};
    for (const Step& s : steps) {
        if (s.type == QEvent::Enter) {
            // Local, window and screen positions are all (5, 5); only the event type matters to
            // the button.
            QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(b, &e);
        } else if (s.type == QEvent::Leave) {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(b, &e);
        } else {
            // A press carries LeftButton in the held buttons, while a release carries NoButton,
            // which is the button state after the release.
            send(b, s.type, QPoint(5, 5), Qt::LeftButton,
                 s.type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
        }
        EXPECT_EQ(b->property("picture").toString(), s.picture);
    }
}

// Setting form state by name must show on the skin. The FormMainMsg6 text reads "Online", and
// visibility set on the form hides or shows the matching widgets.
TEST_F(MainWindowTest, FormStateDrivesTheStatusLines) {
    form.setText("Lab_ConnectStatus_Main", MessageTexts::english()[Msg::FormMainMsg6]);
    form.setVisible("LabCmdSendMsg_Main", true);
    form.setText("LabCmdSendMsg_Main", "Command sent");
    form.setVisible("Img_Connected_Main", true);
    form.setVisible("Img_DisConnected_Main", false);
    EXPECT_EQ(text("Lab_ConnectStatus_Main"), "Online");
    // Language texts reach the button captions and column titles through the form.
    form.setText("BtnAdd_Main", "Aufgabe");
    form.setText("lab_FVPageInfoLVTitleSize", "Gr\u00f6\u00dfe");
    EXPECT_EQ(text("lab_btnAddTask"), "Aufgabe");
    EXPECT_EQ(text("lab_FVPageInfoLVTitleSize"), QString::fromUtf8("Gr\u00f6\u00dfe"));
    EXPECT_FALSE(find("LabCmdSendMsg_Main")->isHidden());
    EXPECT_FALSE(find("Img_Connected_Main")->isHidden());
    EXPECT_TRUE(find("Img_DisConnected_Main")->isHidden());
    auto* edit = find<QLineEdit>("EditAufresh_Setup");
    QStringList exits;
    setupForm.onExit("EditAufresh_Setup", [&](const QString& n) { exits << n; });
    // The old value is cleared before typing. editingFinished is emitted by hand, so the exit
    // handler must run exactly once and the setup form must hold the typed text.
    edit->clear();
    QTest::keyClicks(edit, "30");
    emit edit->editingFinished();
    EXPECT_EQ(setupForm.text("EditAufresh_Setup"), "30");
    EXPECT_EQ(exits.size(), 1);
}

// The upload failure texts run past their line (the English one by a few words, translations
// by more): such a text ends in an ellipsis and is whole in the tool tip; one that fits has none.
TEST_F(MainWindowTest, AStatusTextTooLongForItsLineIsCutAndWholeInItsToolTip) {
    // Doubling the failure text makes sure it is too long for the line.
    const QString failure = MessageTexts::english()[Msg::FormMainMsg4].repeated(2);
    form.setVisible("LabTaskStatus_LinkContext_Main", true);
    form.setText("LabTaskStatus_LinkContext_Main", failure);
    window->show();
    auto* line = find<QLabel>("LabTaskStatus_LinkContext_Main");
    // The elision and the tool tip are checked only after a paint.
    line->grab();  // paints it, as showing it on the screen would
    EXPECT_EQ(line->toolTip(), failure);
    EXPECT_EQ(text("LabTaskStatus_LinkContext_Main"), failure) << "the text itself stays whole";

    // A text that fits clears the tool tip left by the earlier long text.
    form.setText("LabTaskStatus_LinkContext_Main", "FAIL:short");
    line->grab();
    EXPECT_EQ(line->toolTip(), "");
}

// The menu's entries depend on the task's status, on remote mode and on what the share lookup
// reports. A running task offers only Open Directory, while a finished or seeding one adds Play. A
// missing entry disables both, and remote mode replaces them with a single remote entry.
TEST_F(MainWindowTest, RightClickOpensTheTaskMenu) {
    struct Case {
        const char* what;
        const char* status;
        bool remote;
        ShareEntryKind kind;
        QStringList entries;
        bool enabled;
    };
    const Case cases[] = {
        {"running", "Downloading", false, ShareEntryKind::File, {"Open Directory"}, true},
        {"finished file",
         "Finished",
         false,
         ShareEntryKind::File,
         {"Open Directory", "Play"},
         true},
        {"missing", "Seeding", false, ShareEntryKind::Missing, {"Open Directory", "Play"}, false},
        {"remote", "Finished", true, ShareEntryKind::File, {"Open Directory via Veyra"}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        FixedShare share;
        share.kind = c.kind;
        window->setShareLookup(&share);
        // The lambda holds a reference to the loop's case, which lives for this pass only.
        window->setRemoteMode([&] { return c.remote; });
        useList(ListOfTasks::numbered(3, c.status));
        window->show();
        // Line names count from 1 while the selection counts from 0, so the second line selects
        // index 1.
        QWidget* line = find("img_ListViewLine_2");
        click(line, QPoint(40, 12), Qt::RightButton);
        ui::TaskMenuWindow* menu = window->tableView();
        ASSERT_TRUE(menu->isVisible()) << c.what;
        EXPECT_EQ(list->selected, 1) << c.what;
        ASSERT_EQ(menu->entryCount(), c.entries.size()) << c.what;
        for (int e = 1; e <= menu->entryCount(); ++e) {
            EXPECT_EQ(menu->entryText(e), c.entries[e - 1]) << c.what;
            EXPECT_EQ(menu->entryEnabled(e), c.enabled) << c.what;
        }
        // 30 pixels per entry plus 4: one entry gives 34, two give 64.
        EXPECT_EQ(menu->height(), 30 * static_cast<int>(c.entries.size()) + 4);
        // A left click on a line hides it again.
        click(find("img_ListViewLine_1"), QPoint(40, 12));
        EXPECT_FALSE(menu->isVisible()) << c.what;
        // Cleared before the local FixedShare is destroyed at the end of the pass.
        window->setShareLookup(nullptr);
    }
}

// With the answer held, the menu opens at once with two disabled entries. After the answer, a
// folder drops Play (one entry, height 34), while a missing entry keeps both disabled.
TEST_F(MainWindowTest, TheMenuOpensBeforeTheShareCheckAnswersAndThenUpdates) {
    struct Case {
        const char* what;
        ShareEntryKind kind;
        QStringList entries;
        bool enabled;
    };
    const Case cases[] = {
        {"file", ShareEntryKind::File, {"Open Directory", "Play"}, true},
        {"folder", ShareEntryKind::Folder, {"Open Directory"}, true},
        {"missing", ShareEntryKind::Missing, {"Open Directory", "Play"}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        FixedShare share;
        share.kind = c.kind;
        share.held = true;
        window->setShareLookup(&share);
        useList(ListOfTasks::numbered(3, "Finished"));
        window->show();
        click(find("img_ListViewLine_2"), QPoint(40, 12), Qt::RightButton);
        ui::TaskMenuWindow* menu = window->tableView();
        ASSERT_TRUE(menu->isVisible()) << c.what;
        ASSERT_EQ(share.probed.size(), 1) << c.what;
        // The probe asks about column 0 of row 1, the task under the second line.
        EXPECT_EQ(share.probed[0], list->text(1, 0)) << c.what;
        ASSERT_EQ(menu->entryCount(), 2) << c.what;
        EXPECT_FALSE(menu->entryEnabled(1)) << c.what;
        EXPECT_FALSE(menu->entryEnabled(2)) << c.what;
        share.answer();
        ASSERT_EQ(menu->entryCount(), c.entries.size()) << c.what;
        for (int e = 1; e <= menu->entryCount(); ++e) {
            EXPECT_EQ(menu->entryText(e), c.entries[e - 1]) << c.what;
            EXPECT_EQ(menu->entryEnabled(e), c.enabled) << c.what;
        }
        EXPECT_EQ(menu->height(), 30 * static_cast<int>(c.entries.size()) + 4) << c.what;
        window->setShareLookup(nullptr);
    }
}

// Two openings are pending at once. The first opening's callback is taken out before the second
// right click, so the second probe's callback is the one left in pending.
TEST_F(MainWindowTest, AnAnswerForAnEarlierOpeningLeavesTheMenuAlone) {
    FixedShare share;
    share.kind = ShareEntryKind::Folder;
    share.held = true;
    window->setShareLookup(&share);
    useList(ListOfTasks::numbered(3, "Finished"));
    window->show();
    click(find("img_ListViewLine_1"), QPoint(40, 12), Qt::RightButton);
    ShareLookup::Done first = std::exchange(share.pending, nullptr);
    click(find("img_ListViewLine_2"), QPoint(40, 12), Qt::RightButton);
    ASSERT_TRUE(first);
    // Had this late Folder answer been applied, the menu would drop to one entry; two entries
    // means it was ignored.
    first(ShareEntryKind::Folder);  // the first opening's answer arrives late
    EXPECT_EQ(window->tableView()->entryCount(), 2);
    // The answer for the second opening is read now as File, so Play must become enabled.
    share.kind = ShareEntryKind::File;
    share.answer();
    EXPECT_TRUE(window->tableView()->entryEnabled(2));
    window->setShareLookup(nullptr);
}

// The share is not held and answers File at once, so both entries are enabled. Entry 2 (Play) must
// start the viewer outside folder mode, and entry 1 (Open Directory) in folder mode.
TEST_F(MainWindowTest, MenuEntriesStartViewInTheirMode) {
    FixedShare share;
    window->setShareLookup(&share);
    useList(ListOfTasks::numbered(2, "Finished"));
    window->show();
    for (int entry : {2, 1}) {
        click(find("img_ListViewLine_1"), QPoint(40, 12), Qt::RightButton);
        window->tableView()->choose(entry);
        // viewer.folder records the mode of the last view started.
        EXPECT_EQ(viewer.folder, entry == 1);
        EXPECT_FALSE(window->tableView()->isVisible());
    }
    EXPECT_EQ(viewer.views, 2);
    // Right-click on an empty line opens nothing.
    click(find("img_ListViewLine_4"), QPoint(40, 12), Qt::RightButton);
    EXPECT_FALSE(window->tableView()->isVisible());
}

// With no notification area, the tray's actions still exist and its tool tip is still kept up to
// date. Exit must request the close and hide the window.
TEST_F(MainWindowTest, TrayMenuAndExitWithoutANotificationArea) {
    ui::MainTray* tray = window->tray();
    ASSERT_NE(tray->action("Show_TrayPopup_Main"), nullptr);
    EXPECT_TRUE(tray->action("Exit_TrayPopup_Main")->isVisible());
    EXPECT_FALSE(tray->action("Samba_TrayPopup_Main")->isVisible());
    EXPECT_FALSE(tray->action("Veyra_TrayPopup_Main")->isVisible());
    useList(ListOfTasks::numbered(2));
    window->rowsChanged();
    EXPECT_TRUE(tray->toolTip().contains("Down 4.0 KB/s, Up 2.0 KB/s"));
    window->show();
    tray->action("Exit_TrayPopup_Main")->trigger();
    EXPECT_TRUE(window->closeRequested());
    EXPECT_FALSE(window->isVisible());
}

// One drop carrying local files and a link is split. The local paths go out together through
// filesDropped, in drop order and with spaces kept, with no filtering by extension. The link goes
// once through intakeDropped as a single Link item.
TEST_F(MainWindowTest, DroppedFilesArriveInOrder) {
    QSignalSpy dropped(window.get(), &ui::MainWindow::filesDropped);
    QSignalSpy links(window.get(), &ui::MainWindow::intakeDropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.torrent"), QUrl("https://example.invalid/x"),
                  QUrl::fromLocalFile("/tmp/b c.nzb"), QUrl::fromLocalFile("/tmp/readme.txt")});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    // The drag must be accepted on entry, or the drop would not be offered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first().first().toStringList(),
              (QStringList{"/tmp/a.torrent", "/tmp/b c.nzb", "/tmp/readme.txt"}));
    // The link of the same drop goes its own way, once.
    ASSERT_EQ(links.size(), 1);
    const auto intake = links.first().first().value<Intake>();
    EXPECT_EQ(intake.items,
              (std::vector<IntakeItem>{{IntakeItem::Kind::Link, "https://example.invalid/x"}}));
}

// Plain words, an empty text and a text of only newlines are each refused on entry. The drop is
// sent anyway, and it must emit nothing.
TEST_F(MainWindowTest, DroppedTextThatIsNoLinkIsNotTaken) {
    QSignalSpy dropped(window.get(), &ui::MainWindow::filesDropped);
    QSignalSpy links(window.get(), &ui::MainWindow::intakeDropped);
    for (const QString& text :
         {QStringLiteral("just some words"), QString(), QStringLiteral("\n\n")}) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_FALSE(enter.isAccepted()) << text.toStdString();
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
    }
    EXPECT_EQ(dropped.size(), 0);
    EXPECT_EQ(links.size(), 0);
}

// The overlay disables the window while shown and advances on each tick of its timer. Stopping it
// before the first tick closes it after one tick, and stopping it before the fourth tick closes it
// after four. Left running, it gives up after 61 ticks, emitting gaveUp once. In every case the
// window must be enabled again and the overlay deleted.
TEST_F(MainWindowTest, BusyOverlayAnimatesAndGivesUp) {
    struct Case {
        int ticksBeforeEnd;  // -1: the detection never ends
        int ticksToClose;
        bool gaveUp;
    };
    const Case cases[] = {{0, 1, false}, {3, 4, false}, {-1, 61, true}};
    for (const Case& c : cases) {
        // The overlay takes ownership of the timer; t is read in the loop only while the overlay
        // is still alive.
        auto timer = std::make_unique<ManualTimer>(1000);
        ManualTimer* t = timer.get();
        auto* overlay = new ui::BusyOverlay(window.get(), std::move(timer));
        QSignalSpy gaveUp(overlay, &ui::BusyOverlay::gaveUp);
        QPointer<ui::BusyOverlay> alive(overlay);
        overlay->show();
        EXPECT_FALSE(window->isEnabled());
        int ticks = 0;
        // The timer stops when the overlay closes, which ends the loop. The cap of 100 keeps the
        // loop finite if it never closes.
        while (alive && t->enabled() && ticks < 100) {
            if (ticks == c.ticksBeforeEnd)
                overlay->setRunning(false);
            t->fire();
            ++ticks;
            if (alive && alive->isVisible() && ticks == 2) {
                EXPECT_EQ(alive->label()->text(), "connecting...");
            }
        }
        EXPECT_EQ(ticks, c.ticksToClose);
        EXPECT_EQ(gaveUp.size(), c.gaveUp ? 1 : 0);
        EXPECT_TRUE(window->isEnabled());
        // The overlay deletes itself later, so the deferred deletes must be delivered before the
        // guarded pointer reads null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
}

}  // namespace
}  // namespace fv::test

namespace fv::test {
namespace {

// A tray click minimizes a shown window. It restores a minimized one and shows a hidden one.
TEST_F(MainWindowTest, TrayClickMinimizesOrRestores) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> before;
        bool minimizedAfter;
        bool visibleAfter;
    };
    const Case cases[] = {
        {"shown", [](QWidget& w) { w.show(); }, true, true},
        {"minimized", [](QWidget& w) { w.showMinimized(); }, false, true},
        {"hidden", [](QWidget& w) { w.hide(); }, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.before(*window);
        window->toggleFromTray();
        EXPECT_EQ(window->isMinimized(), c.minimizedAfter) << c.what;
        EXPECT_EQ(window->isVisible(), c.visibleAfter) << c.what;
    }
}

// The tray icon as the desktop drives it: its activation signal (a StatusNotifier host's
// Activate, an XEmbed tray's left click) restores a minimized window, the menu's reasons do
// not, and "Show" brings back a hidden one.
TEST_F(MainWindowTest, TrayIconActivationRestoresTheWindow) {
    // The icon is created only when a host appears. What was set earlier (transfers 1.0 and 0.0
    // KB/s, one active task) must already be in its three-line tool tip.
    ui::MainTray* tray = window->tray();
    // No notification area here: the icon waits until one appears, then shows at once.
    EXPECT_EQ(tray->icon(), nullptr);
    tray->setTransfers({1.0, 0.0}, 1);
    tray->hostAppeared();
    QSystemTrayIcon* icon = tray->icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    // A second appearance keeps the same icon object visible rather than making a new one.
    tray->hostAppeared();  // a host that restarted
    EXPECT_EQ(tray->icon(), icon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->objectName(), "TrayIcon_Main");
    EXPECT_FALSE(icon->icon().isNull()) << "the theme's icon or the skin's logo";
    EXPECT_EQ(icon->contextMenu(), tray->menu());
    EXPECT_EQ(icon->toolTip(), "The New Ferrovane\nDown 1.0 KB/s, Up 0.0 KB/s\nActive tasks: 1")
        << "what was set before the icon existed";

    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // Only the Trigger reason restores; the Context reason belongs to opening the menu.
    emit icon->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(window->isMinimized()) << "the menu's own click leaves the window";
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    window->hide();
    tray->action("Show_TrayPopup_Main")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

// Where the icon is installed in the theme, the tray and the window carry it by name, so a
// StatusNotifier host asks the theme for its own size instead of getting pixmaps.
TEST(MainTrayIcon, TheInstalledThemeIconIsUsedByName) {
    // Builds a throwaway hicolor theme with one fixed 48-pixel directory holding a blue square
    // under the app's icon name. appIcon() must name the theme icon once the theme is active, and
    // must have no name before.
    ScratchDir themes;
    const QString apps = themes.file("hicolor/48x48/apps");
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile index(themes.file("hicolor/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
        "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QPixmap square(48, 48);
    square.fill(Qt::blue);
    ASSERT_TRUE(square.save(apps + "/com.ferrovane.Ferrovane.png"));

    // The search paths and the theme name apply to the whole process, so they are saved and put
    // back for later tests.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    EXPECT_TRUE(ui::MainTray::appIcon().name().isEmpty()) << "not installed: the skin's logo";
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName("hicolor");
    const QIcon installed = ui::MainTray::appIcon();
    // The theme is read when the icon is drawn, so before the paths go back.
    EXPECT_EQ(installed.name(), "com.ferrovane.Ferrovane");
    // The centre pixel being blue shows the pixmap comes from the file written above.
    EXPECT_EQ(installed.pixmap(48, 48).toImage().pixelColor(24, 24), QColor(Qt::blue));
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

// A pointer move over the bare window puts a lit button back to normal. A press and release on the
// background closes the task menu.
TEST_F(MainWindowTest, BackgroundResetsButtonsAndHidesTheMenu) {
    FixedShare share;
    window->setShareLookup(&share);
    useList(ListOfTasks::numbered(2));
    window->show();
    auto* b = find<ui::ImageButton>("BtnFVPageResume_Main");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &enter);
    ASSERT_EQ(b->property("picture").toString(), "over");
    send(window.get(), QEvent::MouseMove, QPoint(5, 200), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(b->property("picture").toString(), "normal");

    click(find("img_ListViewLine_1"), QPoint(40, 12), Qt::RightButton);
    ASSERT_TRUE(window->tableView()->isVisible());
    send(window.get(), QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
    send(window.get(), QEvent::MouseButtonRelease, QPoint(300, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->tableView()->isVisible());
    window->setShareLookup(nullptr);
}

}  // namespace
}  // namespace fv::test

namespace fv::test {
namespace {

// A press that no control takes travels up to the window. Only the title area drags it: a
// press on a setup tab, a check box or its caption, a disabled panel or the page leaves the
// window where it is, however the pointer moves before the release.
TEST_F(MainWindowTest, OnlyTheTitleAreaDragsTheWindow) {
    // Each case presses in a widget, moves the pointer by (40, 30) and then (80, 60), and
    // releases. Only the title and the logo must move the window, by exactly the total travel.
    // After the release, further moves change nothing.
    struct Case {
        const char* what;
        const char* widget;
        QPoint at;  // in the widget; (-1, -1): its middle
        bool moves;
    };
    const Case cases[] = {
        {"setup tab", "lab_Setup_tabSheetNZB", {-1, -1}, false},
        {"beside a check box's mark", "ChkBoxPw_Setup", {18, 1}, false},
        {"a check box's caption", "LabelPw_Setup", {-1, -1}, false},
        {"a field's caption", "LabelUsTitle_Setup", {-1, -1}, false},
        {"the page", "tabSheetSetupPage1", {600, 200}, false},
        {"the setup area", "panel_Setup", {400, 20}, false},
        {"the task list's status card", "FormMain", {300, 340}, false},
        {"the minimize image", "img_Minimize", {-1, -1}, false},
        {"the title", "lab_Title", {-1, -1}, true},
        {"the logo", "img_Logo", {-1, -1}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        useList(ListOfTasks::numbered(2));
        window->show();
        window->showSetupArea(true);
        // Disabled in every case, so the setup area always contains a disabled panel.
        find("panel_Setup_Apply")->setEnabled(false);
        // "FormMain" stands for the window itself rather than a named child.
        QWidget* w = QString(c.widget) == "FormMain" ? window.get() : find(c.widget);
        ASSERT_NE(w, nullptr) << c.what;
        ASSERT_TRUE(w->isVisible()) << c.what;
        // (-1, -1) picks the centre of the widget's rect; any other point is used as given.
        const QPoint at = c.at.x() < 0 ? w->rect().center() : c.at;
        const QPoint before = window->pos();
        // The pointer's screen position, whatever the window does under it.
        const QPoint origin = w->mapToGlobal(QPoint());
        auto pointer = [&](QEvent::Type type, QPoint travel, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at + travel), QPointF(origin + at + travel), button,
                          buttons, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        pointer(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
        pointer(QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::LeftButton);
        pointer(QEvent::MouseMove, {80, 60}, Qt::NoButton, Qt::LeftButton);
        pointer(QEvent::MouseButtonRelease, {80, 60}, Qt::LeftButton, Qt::NoButton);
        if (c.moves)
            EXPECT_EQ(window->pos(), before + QPoint(80, 60)) << c.what;
        else
            EXPECT_EQ(window->pos(), before) << c.what;
        // After the release the pointer moves freely.
        pointer(QEvent::MouseMove, {120, 90}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window->pos(), before + (c.moves ? QPoint(80, 60) : QPoint())) << c.what;
    }
}

// What reaches the window manager: a click on the title (a tap, a press and release with a
// jitter of the pointer) never starts a move, since the manager would grab the pointer after
// the button was already up and drag the window until the next click. A real drag hands the
// move over once; a drag from the size grip hands over a resize.
TEST_F(MainWindowTest, OnlyARealDragReachesTheWindowManager) {
    // Instead of moving the window itself, it hands a move (empty edges) or a resize (right and
    // bottom edges) to the window manager through setSystemDrag. The window's own position and
    // size never change here. Taps and small jitters hand nothing over, and neither does a drag
    // from a setup tab.
    struct Case {
        const char* what;
        const char* widget;
        QPoint at;
        QPoint travel;
        std::vector<Qt::Edges> handedOver;
    };
    // Three pixels inside the bottom-right corner, where the size grip is.
    const QPoint grip(ui::MainWindow::kWidth - 3, ui::MainWindow::kHeight - 3);
    const Case cases[] = {
        {"tap on the title", "lab_Title", {40, 20}, {0, 0}, {}},
        {"jittery click on the title", "lab_Title", {40, 20}, {2, 1}, {}},
        {"drag of the title", "lab_Title", {40, 20}, {30, 20}, {Qt::Edges()}},
        {"tap on the grip", "FormMain", grip, {0, 0}, {}},
        {"drag of the grip", "FormMain", grip, {30, 20}, {Qt::RightEdge | Qt::BottomEdge}},
        {"drag of a setup tab", "lab_Setup_tabSheetBitTorrent", {20, 10}, {30, 20}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        window->show();
        window->showSetupArea(true);
        std::vector<Qt::Edges> handed;
        window->windowDrag().setSystemDrag([&handed](Qt::Edges edges) {
            handed.push_back(edges);
            // Returning true reports the drag as taken, so nothing else should move the window.
            return true;  // the manager moves the window from here
        });
        QWidget* w = QString(c.widget) == "FormMain" ? window.get() : find(c.widget);
        const QPoint before = window->pos();
        const QSize size = window->size();
        send(w, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 3; ++step)
            send(w, QEvent::MouseMove, c.at + c.travel * step / 3, Qt::NoButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, c.at + c.travel, Qt::LeftButton, Qt::NoButton);
        // A move after the release must not hand over a second drag.
        send(w, QEvent::MouseMove, c.at + c.travel * 2, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(handed, c.handedOver) << c.what;
        EXPECT_EQ(window->pos(), before) << c.what << ": only the manager moves it";
        EXPECT_EQ(window->size(), size) << c.what;
    }
}

}  // namespace
}  // namespace fv::test

namespace fv::test {
namespace {

// The task menu closes as a menu does: on a press anywhere else (which still does its job),
// on Escape, on a scroll, and when the list changes under it so that its line shows another
// task. A press on its own entries and a refresh that leaves the task in place keep it open.
TEST_F(MainWindowTest, TheTaskMenuClosesAsAMenuDoes) {
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> act;
        bool staysOpen;
    };
    // A full click: press then release at the same point.
    auto press = [](QWidget* w, QPoint at) {
        send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    const Case cases[] = {
        {"a click on an empty line",
         [&](MainWindowTest& t) {
             press(t.find("img_ListViewLine_5"), {40, 12});
         },
         false},
        {"a click on a column title",
         [&](MainWindowTest& t) {
             press(t.find("lab_FVPageInfoLVTitleSize"), {5, 5});
         },
         false},
        {"a click on a command button",
         [&](MainWindowTest& t) {
             press(t.find("BtnFVPagePause_Main"), {30, 15});
         },
         false},
        {"a click on the status card",
         [&](MainWindowTest& t) {
             press(t.window.get(), {300, 340});
         },
         false},
        {"Escape in the list",
         [](MainWindowTest& t) { QTest::keyClick(t.window->taskList(), Qt::Key_Escape); }, false},
        {"Escape in the menu",
         [](MainWindowTest& t) { QTest::keyClick(t.window->tableView(), Qt::Key_Escape); }, false},
        {"Delete in the list",
         [](MainWindowTest& t) { QTest::keyClick(t.window->taskList(), Qt::Key_Delete); }, false},
        {"the wheel over the list",
         [](MainWindowTest& t) {
             QWidget* line = t.find("img_ListViewLine_3");
             // An angle delta of -120 is one notch of the wheel downward.
             QWheelEvent wheel(QPointF(40, 12), line->mapToGlobal(QPointF(40, 12)), {},
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(line, &wheel);
         },
         false},
        {"a refresh without the task",
         [](MainWindowTest& t) {
             // Removes the task shown on the second line, where the menu was opened, so that line
             // now shows another task.
             t.list->tasks.erase(t.list->tasks.begin() + 1);
             t.window->rowsChanged();
         },
         false},
        {"a refresh that leaves the task on its line",
         [](MainWindowTest& t) {
             // Changes a column of the fourth task only; the task on the second line stays where
             // it is.
             t.list->tasks[3].texts[2] = "50%";
             t.window->rowsChanged();
         },
         true},
        {"a press on an entry",
         [&](MainWindowTest& t) {
             QWidget* entry = t.find("img_TableViewLine1");
             // A press alone, without a release, must leave the menu open.
             send(entry, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton, Qt::LeftButton);
         },
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        useList(ListOfTasks::numbered(4));  // line 5 stays empty
        window->show();
        click(find("img_ListViewLine_2"), QPoint(40, 12), Qt::RightButton);
        ASSERT_TRUE(window->tableView()->isVisible()) << c.what;
        c.act(*this);
        EXPECT_EQ(window->tableView()->isVisible(), c.staysOpen) << c.what;
        // Hidden by hand so each case starts from a closed menu.
        window->tableView()->hide();
    }
}

// A disabled skinned button (Update while nothing is to be done, the wizard's Next) is drawn
// faded with a pale caption and does not light up under the pointer: it never looks like a
// click would do something.
TEST(ImageButtonState, ADisabledButtonLooksDisabled) {
    // Disabling the button must change its drawn image and give its caption a different disabled
    // text colour. Entering the pointer while disabled must leave the picture normal; once enabled
    // again, the same entry lights it up.
    QWidget parent;
    auto* button =
        new ui::ImageButton("BtnOK_Update", "lab_ErrorMsg_OK_Text_update", "Update", &parent);
    parent.resize(100, 50);
    parent.show();
    const QImage enabled = button->grab().toImage();
    button->setEnabled(false);
    const QImage disabled = button->grab().toImage();
    EXPECT_NE(enabled, disabled) << "drawn the same whether it takes a click or not";
    EXPECT_NE(button->caption()->palette().color(QPalette::Disabled, QPalette::WindowText),
              button->caption()->palette().color(QPalette::Active, QPalette::WindowText));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->property("picture").toString(), "normal");
    button->setEnabled(true);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->property("picture").toString(), "over");
}

}  // namespace
}  // namespace fv::test
