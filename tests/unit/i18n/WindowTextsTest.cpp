// The windows' texts computed from one section: the section by the language name, keys with
// their English defaults, receiving controls, twin controls, copy steps, hints, list columns,
// choice entries, the message texts and the Japanese font rule.
#include <QString>
#include <string>

#include <gtest/gtest.h>

#include "i18n/IniReader.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageSections.h"
#include "i18n/WindowTexts.h"

namespace fv::test {
namespace {

using W = LanguageWindow;

// Puts the section header in front of the body and reads that one section back, so each test
// writes only its key lines; compute("GERMAN", "A=b\n") parses "[GERMAN]\nA=b\n".
TextSet compute(const std::string& section, const std::string& body) {
    const std::string file = "[" + section + "]\n" + body;
    return WindowTexts::compute(QString::fromStdString(section), ini::readSection(file, section));
}

QString caption(const TextSet& t, W window, const char* control) {
    return t.captionOf(window, QString::fromLatin1(control)).value_or(QStringLiteral("<none>"));
}

TEST(LanguageSections, EveryNameInAnyCaseSelectsItsSection) {
    const QStringList names = LanguageSections::languageNames();
    const QStringList sections = LanguageSections::all();
    // Both lists must hold kCount entries, or the pairwise loop below would compare positions that
    // do not line up.
    ASSERT_EQ(names.size(), LanguageSections::kCount);
    ASSERT_EQ(sections.size(), LanguageSections::kCount);
    EXPECT_EQ(sections.front(), "ENGLISH");
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Names and sections are parallel lists, so name i selects section i, and the lookup
        // ignores letter case.
        EXPECT_EQ(LanguageSections::sectionFor(names[i].toUpper()), sections[i])
            << names[i].toStdString();
        EXPECT_EQ(LanguageSections::sectionFor(names[i].toLower()), sections[i])
            << names[i].toStdString();
    }
    // None of these is exactly a listed name (the trailing space is not trimmed), so each falls
    // back to ENGLISH instead of failing.
    for (const char* other : {"", "Deutsch", "de_DE", "Chinese", "Norwegian Bokmal", "Thai "})
        EXPECT_EQ(LanguageSections::sectionFor(QString::fromUtf8(other)), "ENGLISH") << other;
}

TEST(WindowTexts, KeysNameTheirReceivers) {
    const struct {
        const char* key;
        // nullopt means the key fills no control: a message key, an empty control name, an unknown
        // target, a column key without ->Caption, a non-numeric or negative index, text after the
        // bracket, or an unclosed bracket.
        std::optional<TextReceiver> receiver;
    } cases[] = {
        {"BtnAdd_Main->Caption", TextReceiver{"BtnAdd_Main"}},
        {"img_Close->Hint", TextReceiver{"img_Close", TextTarget::Hint}},
        {"ListViewDLFile_Main->Column[1]->Caption",
         TextReceiver{"ListViewDLFile_Main", TextTarget::Column, 1}},
        {"ListView_BtSelect->Column[12]->Caption",
         TextReceiver{"ListView_BtSelect", TextTarget::Column, 12}},
        {"ComboBoxBTEncry_Setup->Items->Strings[2]",
         TextReceiver{"ComboBoxBTEncry_Setup", TextTarget::Item, 2}},
        {"FormMainMsg0", std::nullopt},
        {"->Caption", std::nullopt},
        {"X->Text", std::nullopt},
        {"X->Column[a]->Caption", std::nullopt},
        {"X->Column[1]", std::nullopt},
        {"X->Column[-1]->Caption", std::nullopt},
        {"X->Items->Strings[1]x", std::nullopt},
        {"X->Items->Strings[", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageTable::receiverOf(c.key), c.receiver) << c.key;
}

TEST(WindowTexts, WithoutFileEveryControlShowsItsEnglishDefault) {
    // An empty IniSection stands for a missing file, so every receiver and message must still get
    // its English default, whatever section name is passed.
    const TextSet t = WindowTexts::compute("GERMAN", IniSection());
    const struct {
        W window;
        const char* control;
        const char* english;
    } cases[] = {
        {W::Main, "BtnAdd_Main", "Add Task"},
        {W::Main, "lab_btnAddTask", "Add Task"},
        {W::Main, "LabGetFVInfoStatusTitle_Main", "Download Stauts:"},
        {W::Main, "Lab_ConnectStatusTitle_Main", "Status"},
        {W::Main, "lab_Setup_OK_Text", "OK"},
        {W::Main, "LabelAufreshTitle_Setup", "Update Interval (5~180s):"},
        {W::Main, "Lab_Setup_Apply_Send", "Apply send"},
        {W::FileSelection, "lab_ErrorMsg_Cancel_Text", "Cancel"},
        {W::Update, "lab_ErrorMsg_OK_Text_update", "Update"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(caption(t, c.window, c.control), c.english) << c.control;
    // Messages are indexed by their Msg value, and each must equal the table's own English
    // default.
    for (const auto& e : MessageTexts::table())
        EXPECT_EQ(t.messages[e.msg], e.englishDefault) << e.key;
}

// A French section without BtnAdd_Main->Caption: that button (and its skinned label) keeps
// "Add Task", the others are French.
TEST(WindowTexts, AMissingKeyKeepsItsDefaultAndOnlyThat) {
    const TextSet t = compute("FRENCH",
                              "BtnFVPageRemove_Main->Caption=Supprimer\n"
                              "BtnSetup_Main->Caption=Paramètres\nFormMainMsg6=En ligne\n");
    EXPECT_EQ(caption(t, W::Main, "BtnAdd_Main"), "Add Task");
    EXPECT_EQ(caption(t, W::Main, "lab_btnAddTask"), "Add Task");
    EXPECT_EQ(caption(t, W::Main, "BtnFVPageRemove_Main"), "Supprimer");
    // lab_btnRemove and lab_btnSetup have no keys of their own and show the text read for their
    // buttons.
    EXPECT_EQ(caption(t, W::Main, "lab_btnRemove"), "Supprimer");
    EXPECT_EQ(caption(t, W::Main, "lab_btnSetup"), "Paramètres");
    EXPECT_EQ(t.messages[Msg::FormMainMsg6], "En ligne");
    // FormMainMsg5 has no line, so that message keeps the text from MessageTexts::english().
    EXPECT_EQ(t.messages[Msg::FormMainMsg5], MessageTexts::english()[Msg::FormMainMsg5]);
}

TEST(WindowTexts, AnEmptyValueIsAnEmptyText) {
    // A key with nothing after = is still present, so both the control and the message become
    // empty rather than falling back to English.
    const TextSet t = compute("GERMAN", "BtnAdd_Main->Caption=\nFormMainMsg9=\n");
    EXPECT_EQ(caption(t, W::Main, "BtnAdd_Main"), "");
    EXPECT_EQ(caption(t, W::Main, "lab_btnAddTask"), "");
    EXPECT_EQ(t.messages[Msg::FormMainMsg9], "");
}

// One key read more than once fills every control the table names for it.
TEST(WindowTexts, TwinControlsTakeTheSameText) {
    const TextSet t = compute("GERMAN",
                              "LabelPortTitle_Setup->Caption=Anschluss:\n"
                              "ListViewDLFile_Main->Column[1]->Caption=Zustand\n"
                              "ChkBoxPw_Setup->Caption=Kennwort zeigen\n"
                              "ListView_BtSelect->Column[2]->Caption=Dateigröße\n");
    const struct {
        W window;
        TextReceiver receiver;
        const char* text;
    } cases[] = {
        {W::Main, {"LabelPortTitle_Setup"}, "Anschluss:"},
        {W::Main, {"LabelPortTitle2_Setup"}, "Anschluss:"},
        {W::Main, {"Lab_SetupWizard1_Title_PortNum"}, "Anschluss:"},
        {W::Main, {"Lab_SetupWizard1_Title_PortNum2"}, "Anschluss:"},
        {W::Main, {"ListViewDLFile_Main", TextTarget::Column, 1}, "Zustand"},
        {W::Main, {"Lab_ConnectStatusTitle_Main"}, "Zustand"},
        {W::Main, {"LabelPw_Setup"}, "Kennwort zeigen"},
        {W::Main, {"LabelPw_SetupWizard2"}, "Kennwort zeigen"},
        {W::FileSelection, {"ListView_BtSelect", TextTarget::Column, 2}, "Dateigröße"},
        {W::FileSelection, {"lab_BtSelectListViewTitleFileSize"}, "Dateigröße"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.textOf(c.window, c.receiver).value_or("<none>"), c.text)
            << c.receiver.control.toStdString();
    // The key is routed only to the two labels, so the checkbox itself has no caption at all.
    EXPECT_FALSE(t.captionOf(W::Main, "ChkBoxPw_Setup")) << "the label takes it, not the box";
}

TEST(WindowTexts, CopyStepsCarryTheTextRead) {
    const TextSet t = compute("GERMAN",
                              "BtnFVPageClear_Main->Caption=Fertige entfernen\n"
                              "Lab_AuthMethodTitle_Setup->Caption=Anmeldeverfahren:\n"
                              "Lab_AuthPortTitle_Setup->Caption=Anmeldeport:\n"
                              "SpBtnAufreshSec_Setup->Caption=Ändern\n"
                              "ChkBoxSelectAll_BtSelect->Caption=Alle wählen\n"
                              "BtnSelect_BtSelect->Caption=Übernehmen\n"
                              "BtnCancel_BtSelect->Caption=Abbrechen\n");
    // Copy steps give further controls the text read for a source key; lab_btnResumeAll's source
    // has no line in the body, so it shows the English "Resume All".
    const struct {
        W window;
        const char* control;
        const char* text;
    } cases[] = {
        {W::Main, "lab_btnClearComplete", "Fertige entfernen"},
        {W::Main, "Lab_AuthMethod_SetupWizard2", "Anmeldeverfahren:"},
        {W::Main, "Lab_AuthPort_SetupWizard2", "Anmeldeport:"},
        {W::Main, "Lab_btnChange", "Ändern"},
        {W::Main, "lab_btnResumeAll", "Resume All"},
        {W::FileSelection, "Lab_BoxSelectAll_BtSelect", "Alle wählen"},
        {W::FileSelection, "lab_ErrorMsg_OK_Text", "Übernehmen"},
        {W::FileSelection, "lab_ErrorMsg_Cancel_Text", "Abbrechen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(caption(t, c.window, c.control), c.text) << c.control;
}

TEST(WindowTexts, ConnectionPicturesHintTheConnectionTexts) {
    // The two picture hints reuse message texts: FormMainMsg6 for the connected picture and
    // FormMainMsg5 for the disconnected one.
    const TextSet t = compute("GERMAN", "FormMainMsg6=Verbunden\nFormMainMsg5=Getrennt\n");
    EXPECT_EQ(t.textOf(W::Main, {"Img_Connected_Main", TextTarget::Hint}), "Verbunden");
    EXPECT_EQ(t.textOf(W::Main, {"Img_DisConnected_Main", TextTarget::Hint}), "Getrennt");
}

TEST(WindowTexts, ChoiceEntriesAndTheirWindows) {
    const TextSet t = compute("GERMAN",
                              "ComboBoxBTEncry_Setup->Items->Strings[0]=Aus\n"
                              "ComboBoxBTEncry_Setup->Items->Strings[2]=Erzwungen\n");
    EXPECT_EQ(t.textOf(W::Main, {"ComboBoxBTEncry_Setup", TextTarget::Item, 0}), "Aus");
    // Entry 1 has no line, so it keeps its English text while entries 0 and 2 are replaced;
    // entries are filled one by one, not as a whole list.
    EXPECT_EQ(t.textOf(W::Main, {"ComboBoxBTEncry_Setup", TextTarget::Item, 1}),
              "Encryption Enable");
    EXPECT_EQ(t.textOf(W::Main, {"ComboBoxBTEncry_Setup", TextTarget::Item, 2}), "Erzwungen");
}

// Every message key is read once, in the block of the window that shows it.
TEST(WindowTexts, EveryMessageTextComesFromTheSection) {
    std::string body;
    // Each message key gets a value naming itself, so a key read into the wrong slot shows up as a
    // mismatch.
    for (const auto& e : MessageTexts::table())
        body += std::string(e.key) + "=text of " + e.key + "\n";
    const TextSet t = compute("DUTCH", body);
    for (const auto& e : MessageTexts::table())
        EXPECT_EQ(t.messages[e.msg], QStringLiteral("text of ") + e.key) << e.key;
    // Counts the message steps across every window's step list; that count equal to kCount, with
    // every text matching, means each message is read exactly once.
    int reads = 0;
    for (W w : kLanguageWindows)
        for (const LanguageStep& s : LanguageTable::steps(w))
            reads += s.kind == LanguageStep::Kind::Message ? 1 : 0;
    EXPECT_EQ(reads, MessageTexts::kCount);
}

TEST(WindowTexts, OnlyTheJapaneseSectionSetsTheJapaneseFont) {
    for (const char* section : {"JAPANESE", "CHINESE_T", "CHINESE_S", "KOREAN", "ENGLISH"}) {
        const TextSet t = WindowTexts::compute(section, IniSection());
        // Only JAPANESE yields the twelve font controls, even from an empty section; the other
        // East Asian sections and ENGLISH yield none.
        const size_t expected = std::string(section) == "JAPANESE" ? 12 : 0;
        EXPECT_EQ(t.japaneseFontControls.size(), expected) << section;
    }
    // The list's order is fixed: it starts with BtnAdd_Main and ends with
    // LabTaskStatus_Title_Main.
    const TextSet ja = WindowTexts::compute("JAPANESE", IniSection());
    EXPECT_EQ(ja.japaneseFontControls.front(), "BtnAdd_Main");
    EXPECT_EQ(ja.japaneseFontControls.back(), "LabTaskStatus_Title_Main");
}

TEST(WindowTexts, TheLanguageNamePicksTheFilesSection) {
    const QByteArray file =
        "[ENGLISH]\nBtnAdd_Main->Caption=Add Task\n[GERMAN]\nBtnAdd_Main->Caption=Hinzufügen\n"
        "[THAI]\nBtnAdd_Main->Caption=เพิ่มงาน\n";
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {{"German", "Hinzufügen"}, {"gERMAN", "Hinzufügen"}, {"Thai", "เพิ่มงาน"},
                 {"Klingon", "Add Task"},  {"", "Add Task"},         {"French", "Add Task"}};
    // textsFrom picks the section from the language name, ignoring letter case; an unknown or
    // empty name, or a listed language that has no section in this file (French here), shows "Add
    // Task".
    for (const auto& c : cases)
        EXPECT_EQ(caption(LanguageFile::textsFrom(file, c.name), W::Main, "BtnAdd_Main"),
                  QString::fromUtf8(c.caption))
            << c.name;
}

TEST(ClientTextsTable, FvctlTextsComeFromTheSection) {
    const TextSet t = compute("GERMAN",
                              "FvctlTitleName=Name\nFvctlExitCodes=Rückgabewerte:\n"
                              "FvctlSummary_pause=Hält die Aufgabe an.\n");
    EXPECT_EQ(t.client[Ct::FvctlExitCodes], "Rückgabewerte:");
    // The summary key is built from the command name, so "pause" reads FvctlSummary_pause.
    EXPECT_EQ(t.client.commandSummary("pause", "x"), "Hält die Aufgabe an.");
    // resume has no line and gets its English default; the second argument is returned only for a
    // command with no known text, and FvctlTitleDown, also absent, reads its English default.
    EXPECT_EQ(t.client.commandSummary("resume", "x"), "Resumes the task with this ID.");
    EXPECT_EQ(t.client.commandSummary("no-such-command", "x"), "x");
    EXPECT_EQ(t.client[Ct::FvctlTitleDown], "Down");
}

}  // namespace
}  // namespace fv::test
