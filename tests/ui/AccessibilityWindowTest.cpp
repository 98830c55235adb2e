// The client as `ferrovane` assembles it, read the way a screen reader reads it: the test
// walks Qt's accessibility tree from the main window on the offscreen platform, and what the
// tree says must be what the window draws; a button pressed through its accessible action
// reaches the simulated router.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <optional>

#include "ClientSettingsFile.h"
#include "RouterClientFixture.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "i18n/MessageTexts.h"
#include "ui/main/RunningClient.h"
#include "ui/skin/TextFitter.h"
#include "ui/windows/SetupArea.h"
#include "ui/windows/TaskMenuWindow.h"

namespace fv::test {
namespace {

using routersim::Listener;

// Runs the whole client against the simulated router and reads it through QAccessible. Each launch
// replaces the running client, and start() overwrites FV_LANGUAGE, so SetUp saves that variable
// and TearDown restores it.
class AccessibilityWindow : public RouterClientFixture {
  protected:
    void SetUp() override {
        RouterClientFixture::SetUp();
        previousLanguage_ = qgetenv("FV_LANGUAGE");
    }
    void TearDown() override {
        RouterClientFixture::TearDown();
        // A null value means the variable was unset before, so it is removed rather than set to
        // empty.
        previousLanguage_.isNull() ? qunsetenv("FV_LANGUAGE")
                                   : qputenv("FV_LANGUAGE", previousLanguage_);
    }
    void launch(const char* language = "English") {
        // With a settings file in place, the client opens on the task list instead of the wizard.
        writeSettings(1);
        start(language, {});
    }
    // The first start, without a settings file: the wizard shows. Its search stays on
    // loopback.
    void launchWizard(const char* language) {
        ClientCore::Options o;
        o.discovery.bindAddress = "127.0.0.1";
        o.discovery.bindPort = 0;
        o.discovery.limitedBroadcast = "127.0.0.2";
        o.discovery.targetPort = 9;
        o.discovery.listAdapters = [] { return std::vector<AdapterAddress>{}; };
        start(language, std::move(o));
    }
    void start(const char* language, std::optional<ClientCore::Options> options) {
        // The earlier client is stopped before the language is set and a new one is built, so only
        // one window exists at a time.
        quit();
        qputenv("FV_LANGUAGE", language);
        client = options ? std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                               QStringList{"ferrovane"},
                                                               std::move(*options))
                         : std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                               QStringList{"ferrovane"});
        ASSERT_TRUE(client->start());
        client->window().show();
    }
    template <typename T = QWidget>
    T* find(const char* name) const {
        // EXPECT rather than ASSERT: a missing name is reported, and the caller's own null check
        // decides whether to stop.
        T* w = client->window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    // What a screen reader says a field is: its "labelled by" captions, else its name. Qt
    // names a choice after its value on Linux, so a choice needs a caption.
    static QString spokenName(QAccessibleInterface* field) {
        QStringList captions;
        // Every caption that labels the field is joined with spaces; for example, captions "Local"
        // and "IP" read as "Local IP".
        for (const auto& [label, relation] : field->relations(QAccessible::Label))
            captions << label->text(QAccessible::Name);
        if (!captions.isEmpty())
            return captions.join(' ');
        // A choice with no caption reads as empty, which the setup test then counts as unnamed.
        return field->role() == QAccessible::ComboBox ? QString() : field->text(QAccessible::Name);
    }
    void addTask(const std::string& id, const std::string& name, std::int64_t done) {
        routersim::Task t;
        t.id = id;
        t.name = name;
        // Every task is 4 MiB; the tests pass (i + 1) << 19 as done, so task i has (i + 1) * 512
        // KiB done.
        t.sizeBytes = 4 << 20;
        t.doneBytes = done;
        sim.board().add(t);
    }
    QString drawn(const char* column, int line) const {
        auto* label = client->window().findChild<QLabel*>(
            QStringLiteral("lab_FVPageInfoLV%1_%2").arg(QLatin1String(column)).arg(line));
        return label ? label->text() : QString();
    }
    size_t requestsWith(const std::string& part) const {
        size_t n = 0;
        for (const routersim::Request& r : sim.requests())
            n += r.target.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    QAccessibleInterface* root() const {
        return QAccessible::queryAccessibleInterface(&client->window());
    }
    // Depth first, as a screen reader's review walks it; the table's rows are not entered.
    static void walk(QAccessibleInterface* node,
                     const std::function<void(QAccessibleInterface*)>& visit, int depth = 0) {
        // A walk that reaches depth 20 is treated as a cycle; the parent check below catches a
        // child whose parent link points elsewhere.
        ASSERT_LT(depth, 20) << "the tree has a cycle";
        visit(node);
        // Rows and cells are checked through the table interface instead of the walk.
        if (node->role() == QAccessible::Table)
            return;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* c = node->child(i);
            ASSERT_NE(c, nullptr) << node->text(QAccessible::Name).toStdString() << " child " << i;
            EXPECT_EQ(c->parent(), node) << c->text(QAccessible::Name).toStdString();
            walk(c, visit, depth + 1);
        }
    }
    std::vector<QAccessibleInterface*> withRole(QAccessible::Role role) const {
        std::vector<QAccessibleInterface*> out;
        walk(root(), [&](QAccessibleInterface* i) {
            // Controls marked invisible, such as those on hidden pages, are left out.
            if (i->role() == role && !i->state().invisible)
                out.push_back(i);
        });
        return out;
    }

  private:
    QByteArray previousLanguage_;
};

TEST_F(AccessibilityWindow, TheTaskListReadsAsATableOfEveryTask) {
    // Seven tasks for five drawn lines, so two rows exist only for a screen reader; ids run from
    // 10 to 16.
    for (int i = 0; i < 7; ++i)
        addTask(std::to_string(10 + i), "task" + std::to_string(i) + ".iso", (i + 1) << 19);
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn("Name", 5).isEmpty(); }, 10000));

    const auto tables = withRole(QAccessible::Table);
    ASSERT_EQ(tables.size(), 1u);
    QAccessibleInterface* table = tables.front();
    EXPECT_EQ(table->text(QAccessible::Name), "Task list");
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rowCount(), 7) << "all tasks, also the two below the five drawn lines";
    ASSERT_EQ(table->childCount(), 7);
    EXPECT_EQ(t->columnCount(), 8);
    const char* titles[] = {"File Name", "Type",           "Progress",     "Status",
                            "Size",      "Download Speed", "Upload Speed", "Time Left"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(t->columnDescription(c), titles[c]);

    // Each drawn line and its row say the same, in the order a listener wants them.
    for (int line = 1; line <= 5; ++line) {
        // While the list is scrolled to the top, drawn line n is row n - 1.
        QAccessibleInterface* row = table->child(line - 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::Row);
        // A row's name joins four of its columns in this order, Name, Status, Progress and Size,
        // with ", ".
        EXPECT_EQ(row->text(QAccessible::Name),
                  QStringList({drawn("Name", line), drawn("Status", line), drawn("Progress", line),
                               drawn("Size", line)})
                      .join(", "));
        EXPECT_FALSE(row->state().invisible);
        ASSERT_EQ(row->childCount(), 8);
        // Column 4 is Size: the cell's name is the drawn text and its description is the column
        // heading.
        QAccessibleInterface* cell = row->child(4);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), drawn("Size", line));
        EXPECT_EQ(cell->text(QAccessible::Description), "Size");
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), line - 1);
        EXPECT_EQ(t->cellAt(line - 1, 4), cell);
        // The cell's rectangle lies inside its row's, so a reader pointing at the cell lands on
        // that row.
        EXPECT_TRUE(row->rect().contains(cell->rect().center()));
    }
    // Row 5 exists but is marked invisible, because only five lines are drawn.
    EXPECT_TRUE(table->child(5)->state().invisible) << "scrolled away";
    EXPECT_TRUE(table->child(6)->text(QAccessible::Name).startsWith("task"));
    EXPECT_EQ(table->child(7), nullptr);

    // The selection and the keyboard focus follow the user's click and keys.
    QWidget* list = client->window().findChild<QWidget*>("panel_FVPageInfoListView");
    ASSERT_NE(list, nullptr);
    // The second drawn line is row 1; the point lies inside that line.
    QTest::mouseClick(client->window().findChild<QWidget*>("img_ListViewLine_2"), Qt::LeftButton,
                      Qt::NoModifier, QPoint(20, 10));
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(t->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table->child(1)->state().selected);
    EXPECT_TRUE(table->child(1)->state().focused);
    EXPECT_FALSE(table->child(0)->state().selected);
    EXPECT_EQ(table->focusChild(), table->child(1));
    // End selects the last task, row 6, and scrolls it onto the last drawn line.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(t->selectedRows(), QList<int>{6});
    EXPECT_FALSE(table->child(6)->state().invisible) << "the last task was scrolled in";
    EXPECT_EQ(table->child(6)->text(QAccessible::Name).section(", ", 0, 0), drawn("Name", 5));
}

TEST_F(AccessibilityWindow, ButtonsAndStatusLinesHaveNamesRolesAndActions) {
    addTask("7", "first.iso", 1 << 20);
    launch();
    // The status line shows this message once the router answers; the buttons are checked only
    // after that.
    const QString online = MessageTexts::english()[Msg::FormMainMsg6];
    QLabel* status = client->window().findChild<QLabel*>("Lab_ConnectStatus_Main");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == online; }, 10000));

    std::vector<QString> names;
    QAccessibleInterface* pauseAll = nullptr;
    for (QAccessibleInterface* b : withRole(QAccessible::Button)) {
        names.push_back(b->text(QAccessible::Name));
        EXPECT_EQ(b->childCount(), 0) << "the caption is the name, not a child";
        if (names.back() == "Pause All")
            pauseAll = b;
    }
    for (const char* caption : {"Add Task", "Remove", "Pause", "Resume", "Pause All", "Resume All",
                                "Clear Complete", "Settings"})
        EXPECT_NE(std::find(names.begin(), names.end(), caption), names.end()) << caption;
    ASSERT_NE(pauseAll, nullptr);
    EXPECT_TRUE(pauseAll->state().focusable);
    ASSERT_NE(pauseAll->actionInterface(), nullptr);
    EXPECT_TRUE(pauseAll->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // A press through the accessible action must send exactly one pause_all request, as a click
    // would.
    pauseAll->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return requestsWith("fv_ctrl=pause_all&download_type=ALL") == 1; }, 5000));

    bool statusFound = false;
    for (QAccessibleInterface* s : withRole(QAccessible::StatusBar))
        statusFound = statusFound || s->text(QAccessible::Name) == online;
    EXPECT_TRUE(statusFound) << "the connection status line reads " << online.toStdString();
}

// Keyboard focus shows: the list gets a frame while it has focus; a button draws its own.
TEST_F(AccessibilityWindow, TheFocusedListShowsAFrame) {
    launch();
    QWidget* list = client->window().findChild<QWidget*>("panel_FVPageInfoListView");
    QWidget* frame = client->window().findChild<QWidget*>("panel_FVPageInfoListView_FocusFrame");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(frame, nullptr);
    // The window is made active first, so the list can take focus.
    QApplication::setActiveWindow(&client->window());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(frame->isVisible());
    // The frame covers the list's own rectangle, in the list's coordinates.
    EXPECT_EQ(frame->geometry(), list->rect());
    QWidget* button = client->window().findChild<QWidget*>("BtnAdd_Main");
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    // When focus moves to a button, which draws its own focus, the list's frame hides.
    EXPECT_FALSE(frame->isVisible());
}

// Minimize and close in the title bar are push buttons named by their hints, in the language
// shown, and their press action does what a click does.
TEST_F(AccessibilityWindow, TheTitleBarsMinimizeAndCloseArePushButtons) {
    // German comes first, so the client left for the rest of the test shows English.
    for (const char* language : {"German", "English"}) {
        SCOPED_TRACE(language);
        launch(language);
        for (const char* name : {"img_Minimize", "img_Close"}) {
            QWidget* w = find(name);
            ASSERT_NE(w, nullptr);
            QAccessibleInterface* button = of(w);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->role(), QAccessible::Button) << name;
            EXPECT_FALSE(w->toolTip().isEmpty());
            // The accessible name is the tooltip, which follows the language.
            EXPECT_EQ(button->text(QAccessible::Name), w->toolTip()) << name;
            ASSERT_NE(button->actionInterface(), nullptr) << name;
            EXPECT_TRUE(button->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
    }
    std::vector<QString> names;
    for (QAccessibleInterface* b : withRole(QAccessible::Button))
        names.push_back(b->text(QAccessible::Name));
    for (const char* hint : {"Minimize", "Close"})
        EXPECT_NE(std::find(names.begin(), names.end(), hint), names.end()) << hint;

    of(find("img_Minimize"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->window().isMinimized(); }, 2000));
    // The window is restored before Close is pressed, so closing acts on a shown window.
    client->window().showNormal();
    of(find("img_Close"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(client->window().closeRequested());
    EXPECT_FALSE(client->window().isVisible());
}

// A screen reader selects a task as the keys do: through the table's row selection, or by
// moving its focus to a row or one of its cells; the commands then act on that task.
TEST_F(AccessibilityWindow, AScreenReaderSelectsATaskAsTheKeysDo) {
    for (int i = 0; i < 7; ++i)
        addTask(std::to_string(10 + i), "task" + std::to_string(i) + ".iso", (i + 1) << 19);
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn("Name", 5).isEmpty(); }, 10000));
    const auto tables = withRole(QAccessible::Table);
    ASSERT_EQ(tables.size(), 1u);
    QAccessibleInterface* table = tables.front();
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    QWidget* list = find("panel_FVPageInfoListView");
    ASSERT_NE(list, nullptr);

    EXPECT_TRUE(t->selectRow(6));
    EXPECT_EQ(t->selectedRows(), QList<int>{6});
    EXPECT_TRUE(table->child(6)->state().selected);
    EXPECT_FALSE(table->child(6)->state().invisible) << "the task was scrolled in";
    EXPECT_EQ(drawn("Name", 5), "task6.iso");
    EXPECT_FALSE(t->selectRow(7)) << "no such row";
    EXPECT_EQ(t->selectedRows(), QList<int>{6});

    QAccessibleInterface* pause = nullptr;
    for (QAccessibleInterface* b : withRole(QAccessible::Button))
        if (b->text(QAccessible::Name) == "Pause")
            pause = b;
    ASSERT_NE(pause, nullptr);
    // Row 6 holds task id 16, so the pause command must name it.
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return requestsWith("fv_ctrl=paused&task_id=16") == 1; }, 5000))
        << "the command reaches the task the screen reader selected";

    // A cell's or a row's focus action selects its task and gives the list the keys.
    QAccessibleInterface* cell = t->cellAt(1, 4);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_TRUE(cell->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::setFocusAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(t->selectedRows(), QList<int>{1});
    EXPECT_TRUE(cell->state().selected);
    EXPECT_TRUE(list->hasFocus());
    // Down goes on from the row the reader chose, to row 2.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(t->selectedRows(), QList<int>{2}) << "the keys go on from there";
    QAccessibleInterface* row = table->child(4);
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(t->selectedRows(), QList<int>{4});

    // unselectRow succeeds only for the selected row; after it, nothing is selected.
    EXPECT_FALSE(t->unselectRow(3)) << "not the selected row";
    EXPECT_TRUE(t->unselectRow(4));
    EXPECT_TRUE(t->selectedRows().isEmpty());
}

// Every field of the setup pages and of the wizard's pages is named, for a screen reader, by
// the caption the user sees beside it, in the language shown.
TEST_F(AccessibilityWindow, EveryFieldOfTheSetupAreaAndTheWizardIsNamedByItsCaption) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        launch(language);
        auto* pages = find<QStackedWidget>("PageControl_Setup");
        ASSERT_NE(pages, nullptr);
        std::map<QString, QString> spoken;
        QStringList unnamed;
        for (int p = 0; p < pages->count(); ++p) {
            // findChildren reaches every nested widget of the page, hidden ones included.
            for (QWidget* w : pages->widget(p)->findChildren<QWidget*>()) {
                // Hidden ones too: the setup area shows and hides fields as choices change.
                // The found routers' ports are a list the address page never shows.
                if (qobject_cast<QComboBox*>(w->parentWidget()) ||
                    w->objectName() == "ComboBoxFVPort_SetupWizard1")
                    continue;
                // Only line edits, choices and buttons are counted.
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
                    !qobject_cast<QAbstractButton*>(w))
                    continue;
                QAccessibleInterface* field = of(w);
                ASSERT_NE(field, nullptr) << w->objectName().toStdString();
                QString name = spokenName(field);
                // An editable choice takes the focus in its typing part.
                if (auto* choice = qobject_cast<QComboBox*>(w); choice && choice->lineEdit())
                    name = spokenName(of(choice->lineEdit()));
                // Keyed by object name; operator[] below reads a field the walk never reached as
                // empty.
                spoken[w->objectName()] = name;
                if (name.trimmed().isEmpty())
                    unnamed << pages->widget(p)->objectName() + "/" + w->objectName();
            }
        }
        // A floor of 45 fields, so a walk that found almost nothing cannot pass.
        EXPECT_GE(spoken.size(), 45u) << "the walk reached the pages' fields";
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();

        auto caption = [&](const char* label) { return find<QLabel>(label)->text(); };
        // Each field with the text it must speak: a label's text, or for the remote fields an item
        // of the RaGpDDNSAddress_Setup choice.
        const std::pair<const char*, QString> expected[] = {
            {"EditFVUs_Setup", caption("LabelUsTitle_Setup")},
            {"EditFVPs_Setup", caption("LabelPstTitle_Setup")},
            {"EditFVPort2_Setup", caption("LabelPortTitle2_Setup")},
            {"RadioBtnLocal_Setup", caption("LabelLocal_Setup")},
            {"RadioBtnRemote_Setup", caption("LabelRemote_Setup")},
            {"ComboBoxLocalIP_Setup", caption("LabelLocal_Setup")},
            {"RaGpDDNSAddress_Setup", caption("LabelRemote_Setup")},
            {"EditDDNSKova_Setup", find<QComboBox>("RaGpDDNSAddress_Setup")->itemText(0)},
            {"RadioBtnFVEnable_Setup", caption("LabelFVEnable_Setup")},
            {"RadioBtnFVDisable_Setup", caption("LabelFVDisable_Setup")},
            {"ChkBoxPw_Setup", caption("LabelPw_Setup")},
            {"ComboBox_AuthMethod_Setup", caption("Lab_AuthMethodTitle_Setup")},
            {"ChkBoxDefaultPort_Setup",
             caption("lab_Status_IP_Setup_BitTorrent_defaultPort_Title")},
            {"EditBTMaxDL_Setup", caption("LabelBTMaxDLTitle_Setup")},
            {"ComboBoxBTEncry_Setup", caption("LabeBTEncryTitle_Setup")},
            {"EditNZBMaxDL_Setup", caption("LabelNZBMaxDLTitle_Setup")},
            {"EditFVUs_SetupWizard2", caption("LabelUstTitle_SetupWizard2")},
            {"EditFVPs_SetupWizard2", caption("LabelPwTitle_SetupWizard2")},
            {"RadioBtn_SetupWizard1_Local", caption("Lab_SetupWizard1_radioTitle_Local")},
            {"ComboBoxLocalIP_SetupWizard1", caption("Lab_SetupWizard1_radioTitle_Local")},
            {"EditFVPort_SetupWizard1", caption("Lab_SetupWizard1_Title_PortNum")},
            {"RadioBtn_SetupWizard1_Remote_Remote0",
             find<QComboBox>("RaGpDDNSAddress_Setup")->itemText(0)},
            {"EditOthersIP_SetupWizard1", find<QComboBox>("RaGpDDNSAddress_Setup")->itemText(1)},
        };
        for (const auto& [field, name] : expected) {
            // Checked on its own, because an empty expected name would match an unnamed field.
            EXPECT_FALSE(name.isEmpty()) << field;
            EXPECT_EQ(spoken[field].toStdString(), name.toStdString()) << field;
        }
        // So is the main window's update interval.
        EXPECT_EQ(spokenName(of(find("EditAufresh_Setup"))).toStdString(),
                  caption("LabelAufreshTitle_Setup").toStdString());
        if (QString(language) == "German") {
            // In German the account field must no longer speak the English caption.
            EXPECT_NE(spoken["EditFVUs_Setup"].toStdString(), "Account:")
                << "the caption follows the language";
            EXPECT_EQ(spoken["RadioBtnFVEnable_Setup"].toStdString(), "Einschalten");
            EXPECT_EQ(spoken["RadioBtn_SetupWizard1_Remote_Remote0"].toStdString(), "DDNS-Name");
        }
    }
}

// The wizard's buttons are named by the captions they show (Next, Skip Wizard), in the
// language shown.
TEST_F(AccessibilityWindow, TheWizardsButtonsAreNamedAsTheyRead) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        launchWizard(language);
        QWidget* ok = find("panel_Setup_OK");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isVisible(); }, 5000));
        auto* next = find<QLabel>("lab_Setup_Next_Text");
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isVisible());
        // The OK panel's name is the text of the label it shows.
        EXPECT_EQ(of(ok)->text(QAccessible::Name), next->text());
        if (QString(language) == "English") {
            EXPECT_EQ(of(ok)->text(QAccessible::Name), "Next");
        }
        auto* skip = find<QLabel>("lab_Setup_Skip_Text");
        EXPECT_EQ(of(find("panel_Setup_Skip"))->text(QAccessible::Name), skip->text());
    }
}

// A caption cut to fit its place (a long translation) still reads whole, and so do the field
// it labels, a field named after it and a button that shows it; whole again once it fits.
TEST_F(AccessibilityWindow, ACaptionCutToFitReadsWhole) {
    launch();
    // Long enough that every caption below is cut to fit.
    const QString whole = QString(
        "Das Konto des Routers, mit dem sich dieses Programm anmeldet, "
        "und noch einige Worte mehr:");
    struct Case {
        const char* caption;
        const char* reader;  // what reads the caption's name
    };
    // Each caption paired with what reads it: a field it labels, a radio button named after it, a
    // check box that is its own caption, and the Skip panel.
    const Case cases[] = {
        {"LabelUsTitle_Setup", "EditFVUs_Setup"},
        {"LabelLocal_Setup", "RadioBtnLocal_Setup"},
        {"ChkBoxNZBDLSp_Setup", "ChkBoxNZBDLSp_Setup"},
        {"lab_Setup_Skip_Text", "panel_Setup_Skip"},
    };
    auto* area = find<ui::SetupArea>("panel_Setup");
    ASSERT_NE(area, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget* caption = find(c.caption);
        ASSERT_NE(caption, nullptr);
        auto setText = [&](const QString& text) {
            if (auto* l = qobject_cast<QLabel*>(caption))
                l->setText(text);
            else
                static_cast<QAbstractButton*>(caption)->setText(text);
            // The shown text is cut to the widget, then the setup area renews the names its fields
            // take from the captions.
            ui::TextFitter::fit(caption);
            area->refreshFieldNames();
        };
        auto shown = [&] {
            auto* l = qobject_cast<QLabel*>(caption);
            return l ? l->text() : static_cast<QAbstractButton*>(caption)->text();
        };
        setText(whole);
        // U+2026 is the ellipsis that ends a cut text.
        ASSERT_TRUE(shown().endsWith(QChar(0x2026))) << "cut to fit";
        EXPECT_EQ(of(caption)->text(QAccessible::Name).toStdString(), whole.toStdString());
        QAccessibleInterface* reader = of(find(c.reader));
        // A button reads its own name; other fields read through their label relations.
        const QString read = reader->role() == QAccessible::Button ? reader->text(QAccessible::Name)
                                                                   : spokenName(reader);
        EXPECT_EQ(read.toStdString(), whole.toStdString());
        // A short text is shown uncut and the accessible name follows it.
        setText("Short:");
        EXPECT_EQ(shown().toStdString(), "Short:");
        EXPECT_EQ(of(caption)->text(QAccessible::Name).toStdString(), "Short:");
    }
}

// The setup area's tabs are page tabs a screen reader presses as a click does, the tab of the
// page shown selected; "Check version" is a link.
TEST_F(AccessibilityWindow, TheSetupTabsArePageTabsAScreenReaderCanPress) {
    launch();
    QWidget* area = find("panel_Setup");
    auto* pages = find<QStackedWidget>("PageControl_Setup");
    ASSERT_NE(pages, nullptr);
    // Settings is opened by its accessible press, as a screen reader would open it.
    for (QAccessibleInterface* b : withRole(QAccessible::Button))
        if (b->text(QAccessible::Name) == "Settings")
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->isVisible(); }, 5000));

    std::map<QString, QAccessibleInterface*> tabs;
    for (QAccessibleInterface* tab : withRole(QAccessible::PageTab))
        tabs[tab->text(QAccessible::Name)] = tab;
    for (const char* name : {"Connection", "Bit Torrent", "NZB", "About"}) {
        ASSERT_TRUE(tabs.count(name)) << name;
        ASSERT_NE(tabs[name]->actionInterface(), nullptr) << name;
    }
    EXPECT_TRUE(tabs["Connection"]->state().selected);
    EXPECT_FALSE(tabs["NZB"]->state().selected);
    // The NZB tab's page is tabSheetSetupPage3, and the selection moves to that tab.
    tabs["NZB"]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pages->currentWidget()->objectName() == "tabSheetSetupPage3"; }, 5000));
    EXPECT_TRUE(tabs["NZB"]->state().selected);
    EXPECT_FALSE(tabs["Connection"]->state().selected);

    QAccessibleInterface* check = of(find("Lab_CheckVersion_About"));
    EXPECT_EQ(check->role(), QAccessible::Link);
    EXPECT_EQ(check->text(QAccessible::Name), "Check version");
    ASSERT_NE(check->actionInterface(), nullptr);
    EXPECT_TRUE(check->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

// While the setup area covers the task-list page, Tab and Shift+Tab go round the setup
// area's controls only; back on the task list, Tab walks its buttons again.
TEST_F(AccessibilityWindow, TabStaysInTheSetupAreaWhileItCoversTheTaskList) {
    launch();
    QApplication::setActiveWindow(&client->window());
    QWidget* area = find("panel_Setup");
    for (QAccessibleInterface* b : withRole(QAccessible::Button))
        if (b->text(QAccessible::Name) == "Settings")
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->isVisible(); }, 5000));
    find("EditFVUs_Setup")->setFocus(Qt::TabFocusReason);
    // Forty presses in each direction: every stop must lie inside the area, and both the OK panel
    // and the starting field must come round.
    for (Qt::KeyboardModifier direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        QStringList visited;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, direction);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(area->isAncestorOf(focus)) << focus->objectName().toStdString();
            visited << focus->objectName();
        }
        EXPECT_TRUE(visited.contains("panel_Setup_OK"));
        EXPECT_TRUE(visited.contains("EditFVUs_Setup")) << "round again";
    }

    find("panel_Setup_OK")->setFocus(Qt::TabFocusReason);
    // Space on the OK panel closes the area, as a click does.
    QTest::keyClick(find("panel_Setup_OK"), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !area->isVisible(); }, 5000));
    find("BtnAdd_Main")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Back on the task list, Tab goes from Add to Remove.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "BtnFVPageRemove_Main");
}

// The task list and its menu are named in the language shown.
TEST_F(AccessibilityWindow, TheTaskListAndItsMenuAreNamedInTheLanguageShown) {
    launch("German");
    EXPECT_EQ(of(find("panel_FVPageInfoListView"))->text(QAccessible::Name).toStdString(),
              "Aufgabenliste");
    EXPECT_EQ(of(client->window().tableView())->text(QAccessible::Name).toStdString(),
              "Aufgabenmenü");
}

}  // namespace
}  // namespace fv::test
