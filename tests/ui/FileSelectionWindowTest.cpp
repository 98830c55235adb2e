/*
 * Tests that drive a FileSelectionWindow through its real widgets: each test builds the window
 * over a TorrentReadResult from the test helpers, clicks, types or resizes it by object name, and
 * checks the tree's rows, the boxes, the labels and what the window hands back through its hooks.
 * The fixture installs recorders in the appendQueueEntry and afterConfirm hooks, so a test reads
 * appended_ and confirmed_ after OK, Cancel or a key. The window deletes itself when closed, so
 * tests hold it in a QPointer and ask gone(), which runs the pending deferred deletes first.
 */
#include "ui/windows/FileSelectionWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ui/skin/ImageButton.h"
#include "ui/windows/FileChoiceDelegate.h"

#include "MessageBoxAnswer.h"
#include "TorrentListing.h"

namespace fv::ui {
namespace {

using test::seasonPack;
using test::torrentWithPaths;

// One appendQueueEntry call as the window made it: the torrent's base name, the chosen file
// indices joined by commas (or "All" when every file is chosen), and the path the window was
// opened with.
struct Appended {
    QString fileName, checked, fullPath;
};

class BtSelectWindow : public ::testing::Test {
  protected:
    // The recorders below overwrite any appendQueueEntry and afterConfirm the caller set; other
    // hooks such as sizeChosen and size pass through. The English locale fixes how sizes and
    // counts read, e.g. "1.0 MB" and "2,000".
    FileSelectionWindow* open(const TorrentReadResult& read, const QString& path = "/d/x.torrent",
                              FileSelectionWindow::Hooks hooks = {}) {
        hooks.appendQueueEntry = [this](const QString& f, const QString& c, const QString& p) {
            appended_.push_back({f, c, p});
        };
        hooks.afterConfirm = [this] { ++confirmed_; };
        auto* w = new FileSelectionWindow(FileSelectionModel(path, read, QLocale(QLocale::English)),
                                          std::move(hooks));
        w->show();
        // Waiting for exposure gives the widgets their real geometry, so the clicks and sizes
        // checked afterwards are meaningful.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    template <typename T = QWidget>
    static T* child(QWidget* w, const QString& name) {
        // A missing child is reported with its name but does not stop the test; the caller gets
        // null.
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static QString text(QWidget* w, const QString& name) {
        auto* l = child<QLabel>(w, name);
        return l ? l->text() : QString();
    }
    static void click(QWidget* w, const QString& name) {
        QWidget* c = child(w, name);
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    }
    static QTreeView* view(QWidget* w) { return child<QTreeView>(w, "ListView_BtSelect"); }
    // The row under `parent` whose name column reads `name`.
    static QModelIndex row(QTreeView* v, const QString& name, const QModelIndex& parent = {}) {
        const auto* m = v->model();
        // Rows are matched by column 1, the name, but the index returned is column 0, where box()
        // and clickBox() look. Only the direct children of parent are searched, so a file inside a
        // closed or open folder needs that folder's index as parent.
        for (int r = 0; r < m->rowCount(parent); ++r)
            if (m->index(r, 1, parent).data().toString() == name)
                return m->index(r, 0, parent);
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    static std::vector<QString> names(QTreeView* v, const QModelIndex& parent = {}) {
        std::vector<QString> out;
        for (int r = 0; r < v->model()->rowCount(parent); ++r)
            out.push_back(v->model()->index(r, 1, parent).data().toString());
        return out;
    }
    static Qt::CheckState box(const QModelIndex& i) {
        // The check state is read from the model's CheckStateRole and cast back to the enum, so a
        // folder can report PartiallyChecked.
        return Qt::CheckState(i.siblingAtColumn(0).data(Qt::CheckStateRole).toInt());
    }
    // A click on the row's box, where the list draws it.
    static void clickBox(QTreeView* v, const QModelIndex& i) {
        // scrollTo comes first because visualRect gives no usable area for a row outside the
        // viewport; the click then lands 10 pixels in from the cell's left edge, on its vertical
        // middle.
        v->scrollTo(i);
        const QRect r = v->visualRect(i.siblingAtColumn(0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.left() + 10, r.center().y()));
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
    }
    // The window deletes itself on close; deferred deletes run here.
    static bool gone(const QPointer<FileSelectionWindow>& w) {
        // Running DeferredDelete events destroys a window queued with deleteLater, and the
        // QPointer then reads null; a window still open stays non-null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    std::vector<Appended> appended_;
    int confirmed_ = 0;
};

TEST_F(BtSelectWindow, OpensAsTheFiveRowChoiceAndQueuesChosenIndices) {
    QPointer<FileSelectionWindow> w =
        open(torrentWithPaths({{"a.mkv", 1023}, {"b.nfo", 1024}, {"c.srt", 1048576}}));
    // 480 by 300 is also the smallest size the window allows, as the resize test shows.
    EXPECT_EQ(w->size(), QSize(480, 300));
    EXPECT_EQ(text(w, "LabFileName_BtSelect"), "x.torrent");
    QTreeView* v = view(w);
    EXPECT_EQ(v->height(), 5 * FileChoiceDelegate::kLineHeight) << "five rows";
    EXPECT_FALSE(v->rootIsDecorated()) << "a flat torrent shows no folder arrows";
    // Sizes below 1024 print as whole bytes, so 1023 reads "1023B", while 1024 and 1048576 read
    // "1.0KB" and "1.0MB".
    const char* expected[][3] = {
        {"0", "a.mkv", "1023B"}, {"1", "b.nfo", "1.0KB"}, {"2", "c.srt", "1.0MB"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(v->model()->index(r, c).data().toString(), expected[r][c]);
    EXPECT_EQ(box(v->model()->index(0, 0)), Qt::Checked);
    // The .mkv and .srt files start chosen and the .nfo does not, so the select-all box is partial
    // and two files are counted: 1023 + 1048576 bytes, shown as 1.0 MB.
    EXPECT_EQ(box(v->model()->index(1, 0)), Qt::Unchecked);
    EXPECT_EQ(child<QCheckBox>(w, "ChkBoxSelectAll_BtSelect")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(text(w, "LabChosen_BtSelect"), "2 of 3 files chosen, 1.0 MB");
    click(w, "BtnSelect_BtSelect");
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].fileName, "x.torrent");
    // Indices are the files' positions in the torrent, not their rows, so the unchosen b.nfo
    // leaves the gap in "0,2".
    EXPECT_EQ(appended_[0].checked, "0,2");
    EXPECT_EQ(appended_[0].fullPath, "/d/x.torrent");
    EXPECT_EQ(confirmed_, 1);
    EXPECT_TRUE(gone(w));
}

TEST_F(BtSelectWindow, BoxesSortingAndSelectAllShowTheRealState) {
    QPointer<FileSelectionWindow> w =
        open(torrentWithPaths({{"b.txt", 5}, {"A.txt", 50}, {"c.txt", 500}}));
    QTreeView* v = view(w);
    auto* all = child<QCheckBox>(w, "ChkBoxSelectAll_BtSelect");
    // None of the three .txt files starts chosen.
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    for (const char* name : {"b.txt", "A.txt"})
        clickBox(v, row(v, name));
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    click(w, "lab_BtSelectListViewTitleFileName");  // first click: descending
    EXPECT_EQ(names(v), (std::vector<QString>{"c.txt", "b.txt", "A.txt"}));
    // After the descending sort A.txt sits in row 2, and its box, clicked before the sort, is
    // still checked there.
    EXPECT_EQ(box(v->model()->index(2, 0)), Qt::Checked) << "the mark moved with its row";
    clickBox(v, row(v, "c.txt"));
    EXPECT_EQ(all->checkState(), Qt::Checked) << "every file chosen by hand sets the box";
    // A click on the select-all caption toggles the box like a click on the box itself: from
    // Checked it goes to Unchecked.
    click(w, "Lab_BoxSelectAll_BtSelect");
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    QTest::mouseClick(all, Qt::LeftButton, Qt::NoModifier, all->rect().center());
    EXPECT_EQ(all->checkState(), Qt::Checked);
    click(w, "BtnSelect_BtSelect");
    ASSERT_EQ(appended_.size(), 1u);
    // With every file chosen the window sends "All" instead of listing each index.
    EXPECT_EQ(appended_[0].checked, "All");
}

TEST_F(BtSelectWindow, FoldersFoldAndTheirBoxesChooseWhatIsUnderThem) {
    QPointer<FileSelectionWindow> w = open(seasonPack());
    QTreeView* v = view(w);
    EXPECT_TRUE(v->rootIsDecorated());
    EXPECT_EQ(names(v), (std::vector<QString>{"S01", "S02", "readme.txt"}));
    const QModelIndex s02 = row(v, "S02");
    // A folder's size column sums its files: S02's three files come to 225 bytes.
    EXPECT_EQ(s02.siblingAtColumn(2).data().toString(), "225B") << "a folder's summed size";
    EXPECT_EQ(box(s02), Qt::PartiallyChecked);
    EXPECT_EQ(box(row(v, "S01")), Qt::Checked);
    EXPECT_FALSE(v->isExpanded(s02));
    clickBox(v, s02);
    EXPECT_EQ(box(s02), Qt::Checked);
    clickBox(v, row(v, "S01"));
    EXPECT_EQ(box(row(v, "S01")), Qt::Unchecked);
    // S01's files are now cleared and S02's three are chosen, which gives 3 of the pack's 7 files
    // and 225 bytes; the label spells the unit out, while the column reads "225B".
    EXPECT_EQ(text(w, "LabChosen_BtSelect"), "3 of 7 files chosen, 225 bytes");
    // Keys: down to S02, right opens it, down to its first file, Space clears it.
    v->setFocus();
    v->setCurrentIndex(row(v, "S01"));
    key(v, Qt::Key_Down);
    key(v, Qt::Key_Right);
    EXPECT_TRUE(v->isExpanded(row(v, "S02")));
    key(v, Qt::Key_Down);
    EXPECT_EQ(v->currentIndex().siblingAtColumn(1).data().toString(), "E01.mkv");
    key(v, Qt::Key_Space);
    // Clearing one file under a fully chosen folder brings the folder back to partial.
    EXPECT_EQ(box(row(v, "S02")), Qt::PartiallyChecked);
    key(v, Qt::Key_Return);
    ASSERT_EQ(appended_.size(), 1u) << "Enter is OK";
    // S02's files are indices 3 to 5 here, and E01.mkv, cleared by Space, was index 3.
    EXPECT_EQ(appended_[0].checked, "4,5");
    EXPECT_TRUE(gone(w));
}

TEST_F(BtSelectWindow, FilterAndKindsChooseTheShownFiles) {
    QPointer<FileSelectionWindow> w = open(seasonPack());
    QTreeView* v = view(w);
    auto* filter = child<QLineEdit>(w, "FilterEdit_BtSelect");
    // Typing lowercase "s02" still keeps the folder S02, so the test expects the filter to ignore
    // case.
    QTest::keyClicks(filter, "s02");
    EXPECT_EQ(names(v), (std::vector<QString>{"S02"}));
    EXPECT_TRUE(v->isExpanded(row(v, "S02"))) << "a narrow filter opens the folders it leaves";
    EXPECT_EQ(names(v, row(v, "S02")), (std::vector<QString>{"E01.mkv", "E01.srt", "cover.jpg"}));
    auto* kinds = child<QToolButton>(w, "BtnKinds_BtSelect");
    QMenu* menu = kinds->menu();
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow lets the menu set its actions' counts, checks and enabled state without
    // popping it up.
    emit menu->aboutToShow();
    QAction* subtitles = menu->findChild<QAction*>("ActKind2_BtSelect");
    QAction* images = menu->findChild<QAction*>("ActKind4_BtSelect");
    QAction* audio = menu->findChild<QAction*>("ActKind1_BtSelect");
    ASSERT_TRUE(subtitles && images && audio);
    EXPECT_TRUE(subtitles->isChecked());
    EXPECT_EQ(subtitles->text(), "Subtitles (1)") << "only the shown files count";
    // No shown file is audio, so its action is disabled rather than offered with a count of 0.
    EXPECT_FALSE(audio->isEnabled());
    subtitles->trigger();  // clears S02's subtitles, not S01's
    images->trigger();
    EXPECT_EQ(child<QCheckBox>(w, "ChkBoxSelectAll_BtSelect")->checkState(), Qt::PartiallyChecked);
    QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);  // the field's own Ctrl+A
    QTest::keyClick(filter, Qt::Key_Backspace);
    // Clearing the filter brings back the full tree, and the choices made while filtered stay on
    // S02's files.
    EXPECT_EQ(names(v), (std::vector<QString>{"S01", "S02", "readme.txt"}));
    v->setFocus();
    // Enter, like Return in the folder test, confirms the choice.
    key(v, Qt::Key_Enter);
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].checked, "0,1,2,3,5");
}

TEST_F(BtSelectWindow, CtrlATogglesSelectAllAndEscapeCancels) {
    QPointer<FileSelectionWindow> w = open(seasonPack());
    QTreeView* v = view(w);
    v->setFocus();
    auto* all = child<QCheckBox>(w, "ChkBoxSelectAll_BtSelect");
    // With the list focused, Ctrl+A goes to the select-all box rather than to row selection, and a
    // second press turns the box off again.
    key(v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    key(v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    key(v, Qt::Key_Escape);
    // Escape closes without queuing and without calling afterConfirm.
    EXPECT_TRUE(appended_.empty());
    EXPECT_EQ(confirmed_, 0);
    EXPECT_TRUE(gone(w));
}

TEST_F(BtSelectWindow, GrowsFromItsCornerAndRemembersItsSize) {
    std::optional<QSize> told;
    FileSelectionWindow::Hooks hooks;
    hooks.sizeChosen = [&](QSize s) { told = s; };
    QPointer<FileSelectionWindow> w = open(seasonPack(), "/d/x.torrent", hooks);
    QWidget* ok = child(w, "BtnSelect_BtSelect");
    // The OK button's offset from the window's bottom-right corner; after the resize it must be
    // unchanged, so the button stays pinned to that corner.
    const QPoint okFromCorner = QPoint(w->width(), w->height()) - ok->geometry().topLeft();
    w->resize(720, 560);
    QTreeView* v = view(w);
    // The 260 extra pixels of height (560 - 300) all go to the list.
    EXPECT_EQ(v->height(), 5 * FileChoiceDelegate::kLineHeight + 260);
    EXPECT_EQ(QPoint(w->width(), w->height()) - ok->geometry().topLeft(), okFromCorner);
    EXPECT_GT(v->header()->sectionSize(1), 400) << "the names take the new width";
    w->resize(200, 100);
    // A resize below the skin's size is raised back to 480 by 300.
    EXPECT_EQ(w->size(), QSize(480, 300)) << "never smaller than the skin";
    w->resize(720, 560);
    click(w, "BtnCancel_BtSelect");
    ASSERT_TRUE(told);
    // sizeChosen is told the last size, here on Cancel.
    EXPECT_EQ(*told, QSize(720, 560));

    FileSelectionWindow::Hooks again;
    // Passing the reported size back through hooks.size opens the next window at that size.
    again.size = told;
    QPointer<FileSelectionWindow> next = open(seasonPack(), "/d/y.torrent", again);
    EXPECT_EQ(next->size(), QSize(720, 560));
    next->close();
}

TEST_F(BtSelectWindow, ScreenReaderReadsRowsBoxesAndStates) {
    QPointer<FileSelectionWindow> w = open(seasonPack());
    QTreeView* v = view(w);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(v);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::Tree);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    bool foundReadme = false;
    for (int r = 0; r < table->rowCount(); ++r) {
        QAccessibleInterface* cell = table->cellAt(r, 0);
        ASSERT_NE(cell, nullptr);
        // A cell's accessible name joins the file name and its size.
        if (cell->text(QAccessible::Name) != "readme.txt, 1B")
            continue;
        foundReadme = true;
        EXPECT_TRUE(cell->state().checkable);
        EXPECT_FALSE(cell->state().checked);
        clickBox(v, row(v, "readme.txt"));
        // The cell is queried again after the click, so the checked state is read from the model's
        // new value.
        EXPECT_TRUE(table->cellAt(r, 0)->state().checked);
    }
    EXPECT_TRUE(foundReadme);
    QAccessibleInterface* filter =
        QAccessible::queryAccessibleInterface(child(w, "FilterEdit_BtSelect"));
    // The filter field has no visible caption, so the test relies on its accessible name.
    EXPECT_EQ(filter->text(QAccessible::Name), "Filter by name");
    w->close();
}

TEST_F(BtSelectWindow, DamagedTorrentShowsFormatErrorAndQueuesNothing) {
    // A default TorrentReadResult stands for a torrent that could not be read: the title reports
    // the wrong format and the list is empty.
    QPointer<FileSelectionWindow> w = open(TorrentReadResult{}, "/d/broken.torrent");
    EXPECT_EQ(text(w, "LabFileName_BtSelect"), "broken.torrent - Wrong Format of Bt File.");
    EXPECT_EQ(view(w)->model()->rowCount(), 0);
    click(w, "BtnSelect_BtSelect");
    EXPECT_TRUE(appended_.empty());
    EXPECT_EQ(confirmed_, 1);  // OK still reloads and restarts sending
    EXPECT_TRUE(gone(w));
}

// A torrent naming a file outside its folder lists nothing, says why where the list would be,
// whole and with its controls escaped, and OK queues nothing.
TEST_F(BtSelectWindow, UnsafeTorrentShowsItsReasonWholeAndQueuesNothing) {
    TorrentReadResult read;
    read.status = 0;
    read.structure = TorrentStructure::UnsafePath;
    read.unsafePath =
        UnsafeTorrentPath{UnsafePathKind::DotElement, UnsafePathSource::Path, "../../.bashrc\x1b"};
    QPointer<FileSelectionWindow> w = open(read, "/d/evil.torrent");
    auto* reason = child<QLabel>(w, "LabRefusal_BtSelect");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->isVisible());
    // The escape character is written out as the text "\x1b" instead of being drawn as a control.
    EXPECT_EQ(reason->text(),
              "The torrent names a file outside its folder, so it is not sent: "
              "\"../../.bashrc\\x1b\"");
    // The label is at least as wide as one phrase of its text, so it is not squeezed.
    EXPECT_GE(reason->width(),
              reason->fontMetrics().horizontalAdvance(QStringLiteral("outside its folder")));
    EXPECT_EQ(view(w)->model()->rowCount(), 0);
    click(w, "BtnSelect_BtSelect");
    EXPECT_TRUE(appended_.empty());
    EXPECT_TRUE(gone(w));
}

// A choice too long for the router's request line is asked about at OK, before anything is
// queued: back to choose fewer, or all files instead.
TEST_F(BtSelectWindow, AChoiceTooLongForTheRouterIsAskedAboutAtOk) {
    std::vector<std::pair<std::string, uint64_t>> files;
    // Odd-numbered files are .mkv and start chosen, so 2,000 of the 4,000 are chosen, too many for
    // one request line.
    for (int i = 0; i < 4000; ++i)
        files.push_back({"f" + std::to_string(i) + (i % 2 ? ".mkv" : ".txt"), 10});
    QPointer<FileSelectionWindow> w = open(torrentWithPaths(files), "/d/season.torrent");
    std::vector<test::ShownBox> shown;
    // answerNextMessageBox answers the next message box with the named button and records what it
    // showed.
    test::answerNextMessageBox(w, "BtnChooseFewer_BtSelect", &shown);
    click(w, "BtnSelect_BtSelect");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("2,000 files are chosen")) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].buttons, (QStringList{"Send all files", "Choose fewer"}));
    EXPECT_TRUE(appended_.empty());
    // Choosing fewer returns to the window with nothing queued, so the user can change the choice.
    EXPECT_FALSE(gone(w)) << "back to the choice";

    test::answerNextMessageBox(w, "BtnSendAll_BtSelect", &shown);
    click(w, "BtnSelect_BtSelect");
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].checked, "All");
    EXPECT_TRUE(gone(w));
}

TEST_F(BtSelectWindow, SeveralWindowsOpenAtOnceAndCancelQueuesNothing) {
    QPointer<FileSelectionWindow> a = open(torrentWithPaths({{"a.mkv", 1}}), "/d/a.torrent");
    QPointer<FileSelectionWindow> b = open(torrentWithPaths({{"b.mkv", 1}}), "/d/b.torrent");
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // The skin's close image cancels only its own window; the other stays open.
    click(a, "img_BtSelectClose");
    EXPECT_TRUE(gone(a));
    ASSERT_FALSE(b.isNull());
    click(b, "BtnSelect_BtSelect");
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].fileName, "b.torrent");
    // b.torrent has one file, chosen by default, so it is sent as "All".
    EXPECT_EQ(appended_[0].checked, "All");
}

TEST_F(BtSelectWindow, PositionHintIsUsedOnceAfterTheShortTimer) {
    // The window reads this flag and clears it once it has placed itself by the timer; the test
    // expects it still set right after show and cleared after about a second.
    bool hint = true;
    QWidget main;
    main.setGeometry(300, 300, 600, 400);
    FileSelectionWindow::Hooks hooks;
    hooks.positionByTimer = &hint;
    hooks.mainWindow = &main;
    // Built without open(), so no recorders are installed and the locale is left to the model.
    QPointer<FileSelectionWindow> w = new FileSelectionWindow(
        FileSelectionModel("/d/a.torrent", torrentWithPaths({{"a.mkv", 1}})), hooks);
    w->show();
    EXPECT_TRUE(hint);
    QTest::qWait(1100);
    EXPECT_FALSE(hint);
    const QPoint offset = w->frameGeometry().center() - main.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);  // centring rounds odd sizes
    w->close();
}

// Opened by Add Task, a drop or a second start: over the main window where the user looks, or
// over the middle of the screen while the main window is in the tray; never where the window
// manager finds room.
TEST_F(BtSelectWindow, OpensOverTheMainWindowOrTheScreensMiddle) {
    for (const bool mainShown : {true, false}) {
        SCOPED_TRACE(mainShown ? "main window shown" : "main window hidden");
        QWidget main;
        main.setGeometry(40, 60, 600, 400);
        if (mainShown)
            main.show();
        FileSelectionWindow::Hooks hooks;
        hooks.mainWindow = &main;
        QPointer<FileSelectionWindow> w = new FileSelectionWindow(
            FileSelectionModel("/d/a.torrent", torrentWithPaths({{"a.mkv", 1}})), hooks);
        // The window is never shown here, so this checks the position it takes when built: the
        // main window's centre when that is shown, otherwise the middle of the available area of
        // its screen.
        const QPoint wanted =
            mainShown ? main.frameGeometry().center() : main.screen()->availableGeometry().center();
        EXPECT_LE((w->frameGeometry().center() - wanted).manhattanLength(), 2);
        w->close();
    }
}

}  // namespace
}  // namespace fv::ui
