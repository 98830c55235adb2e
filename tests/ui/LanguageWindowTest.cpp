// The running client (RunningClient, as `ferrovane` assembles it) in each language of the
// shipped FV2Lang.ini: the main window and its setup area show the section's texts, every
// caption is drawn without a missing glyph in the fonts the text engine really picks, long
// captions fit their controls, the Japanese rule gives its controls a Japanese face, and the
// language is read anew each time a window is shown. The simulated router runs on loopback.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../unit/upload/Bencode.h"
#include "ClientSettingsFile.h"
#include "Simulator.h"
#include "TestEnvironment.h"
#include "TextFitAudit.h"
#include "app/setup/WizardFlow.h"
#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "i18n/ClientTexts.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageSections.h"
#include "i18n/MessageTexts.h"
#include "settings/WatchSettings.h"
#include "tasks/TaskFilter.h"
#include "ui/binding/WindowTextWriter.h"
#include "ui/main/RunningClient.h"
#include "ui/skin/ImageButton.h"
#include "ui/skin/TextFitter.h"
#include "ui/windows/AddLinkDialog.h"
#include "ui/windows/BusyOverlay.h"
#include "ui/windows/LinkProgressPanel.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/TaskMenuWindow.h"
#include "ui/windows/UpdateWindow.h"
#include "ui/windows/WatchFoldersDialog.h"
#include "update/UpdateFlow.h"
#include "update/UpdateSite.h"

namespace fv::test {
namespace {

using routersim::Listener;

// The characters of text that no font the text engine chose for them can draw.
QString missingGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0)  // the font's "no such glyph" box
                missing += QStringLiteral(" [%1]").arg(run.rawFont().familyName());
    return missing;
}

class LanguageClient : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        saved_ = {qgetenv("FV_DATA_DIR"), qgetenv("FV_LANGUAGE"), qgetenv("FV_RESOURCE_DIR")};
        qputenv("FV_DATA_DIR", dir.path().toUtf8());
        routersim::ClientSettings s;
        s.servicePort = sim.port(Listener::Service);
        s.user = "admin";
        s.password = "admin";
        ASSERT_TRUE(
            routersim::writeClientSettings(dir.file("FVSetup.xml").toStdString(), s, &error))
            << error;
    }
    void TearDown() override {
        close();
        sim.stop();
        const char* names[] = {"FV_DATA_DIR", "FV_LANGUAGE", "FV_RESOURCE_DIR"};
        for (int i = 0; i < 3; ++i)
            saved_[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved_[i]);
    }
    void launch(const QString& language) {
        close();
        qputenv("FV_LANGUAGE", language.toUtf8());
        client = std::make_unique<ui::RunningClient>(StartupEnvironment::system(),
                                                     QStringList{"ferrovane"});
        ASSERT_TRUE(client->start());
        client->window().show();
    }
    void close() {
        if (!client)
            return;
        client->finish();
        client.reset();
    }
    QString text(const char* name) const {
        auto* label = client->window().findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }
    // Every caption of the window, the hidden setup pages and the tray menu included.
    std::vector<std::pair<QString, QFont>> captions() const {
        std::vector<std::pair<QString, QFont>> out;
        for (QLabel* l : client->window().findChildren<QLabel*>())
            out.push_back({l->text(), l->font()});
        for (QAbstractButton* b : client->window().findChildren<QAbstractButton*>())
            out.push_back({b->text(), b->font()});
        for (QAction* a : client->window().tray()->menu()->actions())
            out.push_back({a->text(), client->window().tray()->menu()->font()});
        return out;
    }

    ScratchDir dir;
    routersim::Simulator sim;
    std::unique_ptr<ui::RunningClient> client;

  private:
    std::array<QByteArray, 3> saved_;
};

TEST_F(LanguageClient, EverySectionShowsItsTextsWithoutMissingGlyphs) {
    for (const QString& language : LanguageSections::languageNames()) {
        SCOPED_TRACE(language.toStdString());
        launch(language);
        const TextSet expected = LanguageFile::textsFor(language);
        ASSERT_FALSE(expected.texts(LanguageWindow::Main).empty());
        for (const char* name :
             {"lab_btnAddTask", "lab_btnSetup", "lab_FVPageInfoLVTitleName",
              "Lab_ConnectStatusTitle_Main", "LabelUsTitle_Setup", "lab_Setup_BitTorrent_DHT_Title",
              "LabelNZBConNum_Setup", "lab_Setup_OK_Text"}) {
            const QString shown = text(name);
            const QString wanted =
                expected.captionOf(LanguageWindow::Main, name).value_or("<no text>");
            EXPECT_TRUE(shown == wanted ||
                        (shown.endsWith(QChar(0x2026)) && wanted.startsWith(shown.chopped(1))))
                << name << ": " << shown.toStdString();
        }
        if (language != "English") {
            EXPECT_NE(text("lab_btnAddTask"), "Add Task") << "the section is used";
        }
        EXPECT_EQ(
            client->window().tray()->action("Exit_TrayPopup_Main")->text(),
            expected.captionOf(LanguageWindow::Main, "Exit_TrayPopup_Main").value_or("<no text>"));
        client->window().grab();  // drawn once, as on the screen
        for (const auto& [caption, font] : captions()) {
            const QString missing = missingGlyphs(caption, font);
            EXPECT_TRUE(missing.isEmpty())
                << caption.toStdString() << " lacks glyphs in" << missing.toStdString();
        }
    }
}

TEST_F(LanguageClient, LongCaptionsFitTheirControls) {
    for (const QString& language : LanguageSections::languageNames()) {
        SCOPED_TRACE(language.toStdString());
        launch(language);
        const TextSet texts = LanguageFile::textsFor(language);
        for (const ControlText& t : texts.texts(LanguageWindow::Main)) {
            if (t.receiver.target != TextTarget::Caption)
                continue;
            QWidget* w = client->window().findChild<QWidget*>(t.receiver.control);
            if (auto* button = qobject_cast<ui::ImageButton*>(w))
                w = button->caption();
            if (w && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) {
                EXPECT_TRUE(ui::TextFitter::fits(w)) << t.receiver.control.toStdString();
            }
        }
    }
}

TEST_F(LanguageClient, JapaneseButtonsTakeAJapaneseFace) {
    const QString family = ui::WindowTextWriter::japaneseFamily();
    ASSERT_FALSE(family.isEmpty()) << "no font with Japanese installed (scripts/ensure-deps.sh)";
    for (const char* language : {"Japanese", "Chinese(Simplified)", "German"}) {
        launch(QString::fromLatin1(language));
        for (const char* button : {"BtnAdd_Main", "BtnFVPageClear_Main", "BtnSetup_Main"}) {
            auto* b = client->window().findChild<ui::ImageButton*>(QString::fromLatin1(button));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->caption()->font().families().value(0) == family,
                      std::string(language) == "Japanese")
                << language << " " << button;
        }
    }
}

// Each show reads the file anew (a changed file shows at the next show); a damaged file
// gives the English texts wherever its lines are unusable.
TEST_F(LanguageClient, EachShowReadsTheLanguageFileAgain) {
    ScratchDir resources;
    qputenv("FV_RESOURCE_DIR", resources.path().toUtf8());
    auto writeFile = [&](const QByteArray& bytes) {
        QFile f(resources.file("FV2Lang.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    writeFile(
        "[GERMAN]\nBtnAdd_Main->Caption=Hinzufügen\n\xff\xfe broken\nFormMainMsg5=Getrennt\n");
    launch(QStringLiteral("German"));
    EXPECT_EQ(text("lab_btnAddTask"), "Hinzufügen");
    EXPECT_EQ(text("lab_btnSetup"), "Settings") << "a key the file lacks stays English";
    EXPECT_EQ(text("Lab_ConnectStatus_Main"), "Getrennt")
        << "the offline line shows the section's text";
    writeFile("[GERMAN]\nBtnAdd_Main->Caption=Neue Aufgabe\n");
    client->window().hide();
    client->window().show();
    EXPECT_EQ(text("lab_btnAddTask"), "Neue Aufgabe");
    writeFile(QByteArray("\x00\x01[GERMAN\n=\n\n", 13));
    client->window().hide();
    client->window().show();
    EXPECT_EQ(text("lab_btnAddTask"), "Add Task");
}

// The status words show in the language; the logic still reads the router's own words: the
// status choice still finds the paused task, and finished ones keep their colour.
TEST_F(LanguageClient, StatusWordsShowInTheLanguage) {
    const char* const statuses[] = {"Downloading", "Seeding", "Paused", "Finished", "Waiting"};
    int id = 1;
    for (const char* status : statuses) {
        routersim::Task task;
        task.id = std::to_string(id++);
        task.name = std::string(status) + ".iso";
        task.status = status;
        task.sizeBytes = 1 << 20;
        task.doneBytes = 1 << 19;
        sim.board().add(task);
    }
    launch(QStringLiteral("German"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return text("lab_FVPageInfoLVName_5") == "Waiting.iso"; }, 10000));
    const ClientTexts german = LanguageFile::textsFor(QStringLiteral("German")).client;
    const QStringList shown = {"Lädt herunter", "Verteilt", "Angehalten", "Fertig", "Wartet"};
    for (int line = 1; line <= 5; ++line) {
        EXPECT_EQ(
            text(QStringLiteral("lab_FVPageInfoLVStatus_%1").arg(line).toLatin1().constData()),
            shown[line - 1])
            << statuses[line - 1];
        EXPECT_EQ(german.statusWord(QString::fromLatin1(statuses[line - 1])), shown[line - 1]);
    }
    EXPECT_EQ(german.statusWord(QStringLiteral("Checking")), "Checking")
        << "a word the file has no translation for shows as the router wrote it";
    const QColor finished = client->window()
                                .findChild<QLabel*>(QStringLiteral("lab_FVPageInfoLVStatus_4"))
                                ->palette()
                                .color(QPalette::WindowText);
    const QColor downloading = client->window()
                                   .findChild<QLabel*>(QStringLiteral("lab_FVPageInfoLVStatus_1"))
                                   ->palette()
                                   .color(QPalette::WindowText);
    EXPECT_NE(finished, downloading) << "a finished task keeps its colour";

    auto* choice = client->window().findChild<QComboBox*>(QStringLiteral("ComboTaskFilter_Main"));
    ASSERT_NE(choice, nullptr);
    choice->setCurrentIndex(static_cast<int>(TaskFilter::Status::Paused));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return text("lab_FVPageInfoLVName_1") == "Paused.iso" &&
                   text("lab_FVPageInfoLVName_2").isEmpty();
        },
        3000));
    EXPECT_EQ(text("lab_FVPageInfoLVStatus_1"), "Angehalten");
}

// Every window of the client laid out in each language, the way a user meets them: the main
// window with tasks in every state, the task menu, the four setup pages, the wizard's pages,
// the file selection and the update window. Nothing may be cut, wrapped out of sight, drawn
// over something else or shrunk below the skin's smallest type (TextFitAudit looks at every
// text a window shows, also those added later).
class EveryWindowInEveryLanguage : public LanguageClient,
                                   public ::testing::WithParamInterface<QString> {
  protected:
    void SetUp() override {
        LanguageClient::SetUp();
        const struct {
            const char* id;
            const char* name;
            const char* status;
            int64_t down;
        } tasks[] = {{"1", "debian-12.8.0-amd64-DVD-1.iso", "Downloading", 2100 << 10},
                     {"2", "Big Buck Bunny (4K).mkv", "Seeding", 0},
                     {"3", "Sintel.2010.1080p.mkv", "Paused", 0},
                     {"4", "archlinux-2024.12.01-x86_64.iso", "Finished", 0},
                     {"5", "fedora-workstation-41-x86_64.iso", "Waiting", 0}};
        for (const auto& t : tasks) {
            routersim::Task task;
            task.id = t.id;
            task.name = t.name;
            task.status = t.status;
            task.sizeBytes = int64_t(3) << 30;
            task.doneBytes =
                std::string(t.status) == "Downloading" ? int64_t(1) << 30 : task.sizeBytes;
            task.downBytesPerSec = t.down;
            sim.board().add(task);
        }
        QFile ca(dir.file("update-ca.pem"));
        ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
        ca.write(QByteArray::fromStdString(sim.updateAuthorityPem()));
        ca.close();
        setVariable(
            UpdateSite::kSiteVariable,
            QStringLiteral("https://127.0.0.1:%1").arg(sim.port(Listener::Update)).toUtf8());
        setVariable(UpdateSite::kCaVariable, dir.file("update-ca.pem").toUtf8());
        setVariable(UpdateSite::kDownloadVariable, dir.file("Downloads").toUtf8());
    }
    void TearDown() override {
        LanguageClient::TearDown();
        for (const auto& [name, value] : saved_)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    void setVariable(const char* name, const QByteArray& value) {
        saved_.push_back({name, qgetenv(name)});
        qputenv(name, value);
    }
    QWidget* find(const char* name) const {
        return client->window().findChild<QWidget*>(QString::fromLatin1(name));
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Everything a window shows that does not fit, one line each.
    static void expectWhole(QWidget* window, const std::string& where) {
        const QStringList faults = TextFitAudit::describe(TextFitAudit::check(window));
        EXPECT_TRUE(faults.isEmpty()) << where << ":\n  " << faults.join("\n  ").toStdString();
        keepPicture(window, where);
    }
    // With $FV_SHOT_DIR set, each window as audited is kept as <test>.<where>.png, so two
    // builds can be compared picture by picture: a change of code must not move a pixel.
    static void keepPicture(QWidget* window, const std::string& where) {
        const QString dir = qEnvironmentVariable("FV_SHOT_DIR");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (dir.isEmpty() || !info)
            return;
        QString name = QString::fromStdString(std::string(info->name()) + "." + where);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
        EXPECT_TRUE(window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // The wizard as a first start shows it, page by page as a user goes: the agreement line
    // with its hint, the account page with its advanced choices and messages, the address
    // page with the remote choices and a failed test, the completion page, and the busy
    // overlay with the longest of its frames.
    void expectWizardWhole() {
        namespace n = setup_names;
        ui::MainWindow& main = client->window();
        WizardFlow& wizard = client->wiring().wizard();
        FormState& form = client->core().setupForm();
        const MessageTexts& said = client->core().texts();
        wizard.start();
        expectWhole(&main, "wizard agreement");
        click(find("ChkBox_SetupWizard0"));
        ASSERT_EQ(wizard.state().okPanel(), WizardState::OkPanel::Next);
        wizard.next();
        ASSERT_EQ(wizard.state().page(), WizardPage::Account);
        wizard.next();  // no account given: the page says so
        form.click(QStringLiteral("RadioBtnAdvanced_SetupWizard2"));
        ASSERT_TRUE(find("panel_SetupWizard2_Advanced")->isVisibleTo(&main));
        form.setVisible(n::kWizardFailure2, true);
        expectWhole(&main, "wizard account, advanced");

        form.setText(n::kPageShowing, QStringLiteral("tabSheetSetupWizard1"));
        click(find(n::kWizardRemote));
        form.setVisible("Lab_SetupWizard1_Dec0", false);
        form.setVisible("Lab_SetupWizard1_Dec2", true);
        form.setMessage("Lab_SetupWizard1_Detect2_Dec0",
                        said[Msg::FormSetupMsg2] + QStringLiteral(", ") + said[Msg::FormSetupMsg17],
                        MessageTone::Warning);
        form.setVisible("Lab_SetupWizard1_Detect2_Dec0", true);
        expectWhole(&main, "wizard address, test failed");

        form.setText(n::kPageShowing, QStringLiteral("tabSheetSetupWizard3"));
        expectWhole(&main, "wizard completion");

        client->wiring().showBusyOverlay();
        ui::BusyOverlay* busy = client->wiring().busyOverlay();
        ASSERT_NE(busy, nullptr);
        const QString word = said[Msg::FormProgressMsg0];
        EXPECT_TRUE(busy->label()->text().startsWith(word))
            << "shows " << busy->label()->text().toStdString();
        if (GetParam() != QLatin1String("English")) {
            EXPECT_NE(word, MessageTexts::english()[Msg::FormProgressMsg0]) << "the section's word";
        }
        busy->label()->setText(word + QStringLiteral("....."));
        expectWhole(busy, "busy overlay");
        busy->end();
        wizard.skip();
    }
    QString torrentWithFiles() const {
        const QString path = dir.file(QStringLiteral("season.torrent"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes =
            multiFileTorrent({{int64_t(700) << 20, {"Season 1", "Episode 01.mkv"}, {}},
                              {int64_t(650) << 20, {"Season 1", "Episode 02.mkv"}, {}},
                              {2048, {"Season 1", "notes.txt"}, {}}});
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

  private:
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_P(EveryWindowInEveryLanguage, ShowsEveryTextWhole) {
    launch(GetParam());
    ui::MainWindow& main = client->window();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return main.findChild<QLabel*>(QStringLiteral("lab_FVPageInfoLVName_5"))->text() ==
                   QStringLiteral("fedora-workstation-41-x86_64.iso");
        },
        10000));
    // The speed plot shows beside the status lines once the list's timer has looked at them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("SpeedPlot_Main")->isVisible(); }, 3000));
    expectWhole(&main, "main window");
    // A status is one word the eye looks for: it shows whole in its column, whichever it is.
    const ClientTexts words = LanguageFile::textsFor(GetParam()).client;
    const QLabel* cell = main.findChild<QLabel*>(QStringLiteral("lab_FVPageInfoLVStatus_1"));
    for (const char* status : {"Downloading", "Seeding", "Paused", "Finished", "Waiting",
                               "in progress", "Done", "Format Error"}) {
        const QString word = words.statusWord(QString::fromLatin1(status));
        EXPECT_LE(cell->fontMetrics().horizontalAdvance(word), cell->contentsRect().width())
            << status << " reads " << word.toStdString();
    }

    // A file the queue cannot send halts it: the failure line with Retry and Delete after it.
    client->core().queueFile(QStringLiteral("gone.torrent"), QStringLiteral("All"),
                             dir.file(QStringLiteral("gone.torrent")));
    client->core().confirmQueued();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("BtnDelete_Main")->isVisible(); }, 10000));
    expectWhole(&main, "main window, upload failed");
    click(find("BtnDelete_Main"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("BtnDelete_Main")->isVisible(); }, 3000));

    // Links being fetched over the foot of the list: one looking for peers, one that failed.
    ui::LinkProgressPanel* links = main.linkPanel();
    links->showProgress(901, QStringLiteral("Big Buck Bunny (4K).mkv"),
                        words[Ct::LinkStatusPeers].arg(12).arg(QStringLiteral("1:15")));
    links->showFailure(902, QStringLiteral("ubuntu-24.04.1-desktop-amd64.iso"),
                       words[Ct::IntakeFileMissing].arg(QStringLiteral("/tmp/a.torrent")));
    expectWhole(&main, "main window, links being fetched");
    links->removeRow(901);
    links->removeRow(902);

    // Add link with the reason a text was not taken under its field.
    client->wiring().openAddLinkDialog();
    ui::AddLinkDialog* addLink = client->wiring().addLinkDialog();
    ASSERT_NE(addLink, nullptr);
    addLink->field()->setText(QStringLiteral("Downloads/season.torrent"));
    click(addLink->findChild<QPushButton*>(QStringLiteral("ButtonAdd_AddLink")));
    ASSERT_TRUE(addLink->findChild<QLabel*>(QStringLiteral("LabelProblem_AddLink"))->isVisible());
    expectWhole(addLink, "add link");
    addLink->close();

    click(find("img_ListViewLine_1"));
    main.openTaskMenu(1, main.mapToGlobal(QPoint(120, 150)));
    ASSERT_TRUE(main.tableView()->isVisible());
    expectWhole(main.tableView(), "task menu");
    main.tableView()->hide();

    click(find("BtnSetup_Main"));
    for (const char* tab : {"lab_Setup_tabSheetConnection", "lab_Setup_tabSheetBitTorrent",
                            "lab_Setup_tabSheetNZB", "lab_Setup_tabSheetAbout"}) {
        click(find(tab));
        expectWhole(&main, tab);
    }

    // The watched folders, one of them chosen: its settings show under the list.
    ASSERT_NE(client->wiring().watchFolders(), nullptr);
    const QString watched = dir.file(QStringLiteral("Downloads"));
    QDir().mkpath(watched);
    ASSERT_TRUE(client->wiring().watchFolders()->apply({true, {{watched}}}));
    click(find("lab_Setup_tabSheetConnection"));
    click(find("WatchFoldersButton_Setup"));
    auto* watch = main.findChild<ui::WatchFoldersDialog*>();
    ASSERT_NE(watch, nullptr);
    expectWhole(watch, "watched folders");
    watch->close();

    click(find("lab_Setup_tabSheetConnection"));
    click(find("Btn_SetupWizard_Setup"));
    ASSERT_TRUE(client->wiring().wizard().showing());
    for (int page = 0; page < 4; ++page) {
        client->core().setupForm().setText(QString::fromLatin1(setup_names::kPageShowing),
                                           QStringLiteral("tabSheetSetupWizard%1").arg(page));
        expectWhole(&main, "wizard page " + std::to_string(page));
    }
    client->wiring().wizard().skip();
    expectWizardWhole();

    client->wiring().addFileToQueue(torrentWithFiles());
    QWidget* selection = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FormBtSelect") && w->isVisible())
            selection = w;
    ASSERT_NE(selection, nullptr);
    expectWhole(selection, "file selection");
    selection->close();

    client->wiring().openUpdateWindow();
    ui::UpdateWindow* update = client->wiring().updateWindow();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return update->flow().stage() == UpdateFlow::Stage::Waiting; }, 15000));
    expectWhole(update, "update window");
    update->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryWindowInEveryLanguage,
                         ::testing::ValuesIn(LanguageSections::languageNames()),
                         [](const auto& info) {
                             QString name = info.param;
                             return name.remove(QRegularExpression("[^A-Za-z]")).toStdString();
                         });

}  // namespace
}  // namespace fv::test
