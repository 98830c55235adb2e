/*
 * Tests MainWindowStartup by giving it fakes that write each call into one shared journal, then
 * comparing the journal with the expected order of steps. The fixture builds the environment from
 * lambdas (probe result, language name, which files exist, pumped waits) and fixed paths. make()
 * builds a fresh startup from that environment, the journal-backed hooks, view and three timers,
 * and the command-line arguments. Tests call formCreate before formShow, as the window does, and
 * takeJournal drops what earlier steps wrote. settingsPresent decides whether the setup file
 * counts as existing, which chooses between queueing and starting the setup wizard.
 */
#include "app/startup/MainWindowStartup.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "StartupFakes.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

using test::Journal;

class MainWindowStartupTest : public ::testing::Test {
  protected:
    StartupEnvironment environment() {
        StartupEnvironment env;
        // Returns probeOk_, so a test can make the system probe fail.
        env.probeSystem = [this] {
            journal_.add("probe");
            return probeOk_;
        };
        env.readLanguageName = [this] {
            journal_.add("readLanguageName");
            return QStringLiteral("German");
        };
        // Consults only existing_, never the disk.
        env.fileExists = [this](const QString& path) { return existing_.contains(path); };
        // Records the wait without sleeping, so tests run at full speed.
        env.waitPumping = [this](int ms) { journal_.add(QStringLiteral("wait:%1").arg(ms)); };
        env.taskFilePath = "/data/FVTask.xml";
        env.setupFilePath = "/data/FVSetup.xml";
        env.versionText = "2.2.0.0";
        return env;
    }

    // Replaces any earlier startup. The default arguments hold only the program name, so nothing
    // is queued.
    MainWindowStartup& make(QStringList arguments = {"ferrovane"}) {
        startup_ = std::make_unique<MainWindowStartup>(
            environment(), hooks_, view_, MainWindowTimers{getFVPage_, blackLV_, taskListUpdate_},
            std::move(arguments));
        return *startup_;
    }

    void settingsPresent(bool present) {
        // Removes before adding, so repeated calls leave at most one entry.
        existing_.removeAll("/data/FVSetup.xml");
        if (present)
            existing_ << "/data/FVSetup.xml";
    }

    // Only the calls made after this point.
    QStringList takeJournal() {
        QStringList entries = journal_.entries;
        journal_.entries.clear();
        return entries;
    }

    Journal journal_;
    test::JournalHooks hooks_{journal_};
    test::JournalView view_{journal_};
    test::JournalTimer getFVPage_{journal_, "TimerGetFVPage"};
    test::JournalTimer blackLV_{journal_, "TimerBlackLV"};
    test::JournalTimer taskListUpdate_{journal_, "TimerTaskListUpdate"};
    QStringList existing_;
    bool probeOk_ = true;
    std::unique_ptr<MainWindowStartup> startup_;
};

TEST_F(MainWindowStartupTest, FormCreateRunsItsStepsInOrder) {
    // Both settings states run on one fixture: make replaces the startup, and takeJournal empties
    // the journal between passes. loadSetupXml appears only when the setup file exists.
    for (const bool present : {true, false}) {
        settingsPresent(present);
        MainWindowStartup& startup = make();
        EXPECT_TRUE(startup.formCreate());
        QStringList expected = {"caption:The New Ferrovane", "probe",
                                "initTaskFile:/data/FVTask.xml"};
        if (present)
            expected << "loadSetupXml:/data/FVSetup.xml";
        expected << "commitConnectionAtStart"
                 << "readLanguageName"
                 << "version:2.2.0.0";
        EXPECT_EQ(takeJournal(), expected) << "settings present: " << present;
        EXPECT_EQ(startup.languageName(), "German");
    }
}

// A failed probe makes formCreate return false and stop right after the probe entry.
TEST_F(MainWindowStartupTest, FormCreateStopsWhenTheSystemCannotBeProbed) {
    probeOk_ = false;
    EXPECT_FALSE(make().formCreate());
    EXPECT_EQ(takeJournal(), (QStringList{"caption:The New Ferrovane", "probe"}));
}

TEST_F(MainWindowStartupTest, FirstShowWithSettingsRunsEveryStep) {
    settingsPresent(true);
    // Only the first argument after the program name is queued, and an upper-case extension is
    // accepted. ignored.nzb is only logged.
    MainWindowStartup& startup = make({"ferrovane", "/dl/B.TORRENT", "ignored.nzb"});
    startup.formCreate();
    takeJournal();
    const MainWindowState before = startup.state();
    EXPECT_TRUE(before.firstShow);
    EXPECT_FALSE(before.mainShown);
    EXPECT_TRUE(before.positionByTimer);

    LogCapture log;
    startup.formShow();
    EXPECT_EQ(
        takeJournal(),
        (QStringList{"applyLanguage:German", "status:" + MessageTexts::english()[Msg::FormMainMsg5],
                     "offlineIndicator", "TimerGetFVPage=on", "addFileToQueue:/dl/B.TORRENT",
                     "TimerBlackLV=on", "TimerTaskListUpdate=on"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"TFormMain::FormShow-ParamStr:/dl/B.TORRENT",
                                                     "TFormMain::FormShow-ParamStr:ignored.nzb"}));
    EXPECT_TRUE(startup.state().mainShown);
    EXPECT_FALSE(startup.state().firstShow);
}

TEST_F(MainWindowStartupTest, LaterShowsSkipTheOneTimeSteps) {
    settingsPresent(true);
    MainWindowStartup& startup = make({"ferrovane", "/dl/a.torrent"});
    startup.formCreate();
    startup.formShow();
    // After a hand-off, a later show repeats only the language, status and offline steps, and
    // mainShown stays false.
    startup.handOff("/dl/other.torrent");  // clears the main-shown hint
    takeJournal();
    startup.formShow();
    EXPECT_EQ(takeJournal(), (QStringList{"applyLanguage:German",
                                          "status:" + MessageTexts::english()[Msg::FormMainMsg5],
                                          "offlineIndicator"}));
    EXPECT_FALSE(startup.state().mainShown);
}

// Without settings, the show stops after starting TimerGetFVPage and opens the wizard, with
// firstShow left true so the next show repeats the one-time steps.
TEST_F(MainWindowStartupTest, ShowWithoutSettingsStopsAtTheWizardUntilTheyExist) {
    settingsPresent(false);
    MainWindowStartup& startup = make({"ferrovane", "/dl/a.nzb"});
    startup.formCreate();
    takeJournal();
    startup.formShow();
    EXPECT_EQ(
        takeJournal(),
        (QStringList{"applyLanguage:German", "status:" + MessageTexts::english()[Msg::FormMainMsg5],
                     "offlineIndicator", "TimerGetFVPage=on", "startSetupWizard"}));
    EXPECT_TRUE(startup.state().firstShow);

    // The wizard wrote the file; the next show does what the first one could not.
    settingsPresent(true);
    startup.formShow();
    const QStringList second = takeJournal();
    // Only the last three entries are compared: the queued argument and the two timers that a show
    // with settings adds at its end.
    EXPECT_EQ(
        second.mid(second.size() - 3),
        (QStringList{"addFileToQueue:/dl/a.nzb", "TimerBlackLV=on", "TimerTaskListUpdate=on"}));
}

struct FirstStartCase {
    const char* argument;
    bool queued;
};

class FirstStartFilter : public MainWindowStartupTest,
                         public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartFilter, QueuesOnlyTorrentAndNzb) {
    settingsPresent(true);
    const QString argument = QString::fromUtf8(GetParam().argument);
    MainWindowStartup& startup = make({"ferrovane", argument});
    startup.formCreate();
    startup.formShow();
    EXPECT_EQ(journal_.entries.contains("addFileToQueue:" + argument), GetParam().queued);
    EXPECT_TRUE(blackLV_.enabled());
}

// The extension must be the final suffix, matched regardless of case: x.torrent.txt,
// folder.torrent/file, x.torrentx and the empty argument are not queued. TimerBlackLV is switched
// on either way.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FirstStartFilter,
    ::testing::Values(FirstStartCase{"/dl/B.TORRENT", true}, FirstStartCase{"/dl/x.torrent", true},
                      FirstStartCase{"/dl/x.Nzb", true}, FirstStartCase{"/dl/notes.txt", false},
                      FirstStartCase{"", false}, FirstStartCase{"/dl/x.torrent.txt", false},
                      FirstStartCase{"/dl/folder.torrent/file", false},
                      FirstStartCase{"/dl/x.torrentx", false}));

struct HandOffCase {
    const char* name;
    bool settingsPresent;
    bool informationOpen;
    QStringList expected;
};

class HandOffReceiver : public MainWindowStartupTest,
                        public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(HandOffReceiver, OffersAnyPathOnlyWithSettings) {
    settingsPresent(GetParam().settingsPresent);
    if (GetParam().informationOpen)
        view_.informationOpen = true;
    MainWindowStartup& startup = make();
    startup.state().mainShown = true;
    LogCapture log;
    // With settings, any path is queued after a 500 ms wait, even a .txt file. Without settings
    // the wizard starts, unless an information box is open, and then nothing happens. Either way
    // the hand-off is logged and clears mainShown and positionByTimer.
    startup.handOff("/home/ana/notes.txt");
    EXPECT_EQ(takeJournal(), GetParam().expected);
    EXPECT_TRUE(log.contains("TFormMain::WMCopyData()"));
    EXPECT_FALSE(startup.state().mainShown);
    EXPECT_FALSE(startup.state().positionByTimer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOffReceiver,
    ::testing::Values(
        HandOffCase{
            "WithSettings", true, false, {"wait:500", "addFileToQueue:/home/ana/notes.txt"}},
        HandOffCase{"WithSettingsAndMessageBox",
                    true,
                    true,
                    {"wait:500", "addFileToQueue:/home/ana/notes.txt"}},
        HandOffCase{"MissingSettingsStartsWizard", false, false, {"startSetupWizard"}},
        HandOffCase{"MissingSettingsWithInformationOpen", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkArgumentCase {
    const char* name;
    QString argument;
};

class LinkArgument : public MainWindowStartupTest,
                     public ::testing::WithParamInterface<LinkArgumentCase> {};

// A link never reaches the file path: it would become a file named after it.
TEST_P(LinkArgument, GoesToTheLinkIntakeAtFirstStartAndFromASecondStart) {
    settingsPresent(true);
    // The expected entry carries the argument trimmed.
    const QString link = GetParam().argument.trimmed();
    MainWindowStartup& startup = make({"ferrovane", GetParam().argument});
    startup.formCreate();
    startup.formShow();
    // addLink shows up only after events are processed, so the startup posts it to the event loop
    // instead of calling it at once.
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal_.entries.contains("addLink:" + link))
        << journal_.entries.join('\n').toStdString();
    takeJournal();
    startup.handOff(GetParam().argument);
    // The second start is answered before the link is taken up: taking it may ask the user.
    EXPECT_EQ(takeJournal(), (QStringList{"wait:500"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeJournal(), (QStringList{"addLink:" + link}));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkArgument,
    ::testing::Values(
        LinkArgumentCase{"Magnet", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567"},
        LinkArgumentCase{"MagnetOfSeveralKB",
                         "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&tr=" +
                             QString(6000, u'k')},
        LinkArgumentCase{"UpperCaseWebLink", "HTTPS://e.org/a.torrent"},
        LinkArgumentCase{"WebLinkWithoutTorrentName", "http://e.org/get?id=7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowStartupTest, DroppedFilesQueueInOrderWithoutFilterOrSettingsCheck) {
    settingsPresent(false);
    const QString longPath = "/" + QString(400, 'd') + ".bin";
    // Every dropped file gets its own 100 ms wait and is queued as given: no extension filter, no
    // settings check, and no limit on path length.
    make().filesDropped({"/a.torrent", "/b.txt", longPath});
    EXPECT_EQ(takeJournal(),
              (QStringList{"wait:100", "addFileToQueue:/a.torrent", "wait:100",
                           "addFileToQueue:/b.txt", "wait:100", "addFileToQueue:" + longPath}));
}

TEST_F(MainWindowStartupTest, ExitAndDestroySaveTheQueueAndStopTimers) {
    settingsPresent(true);
    MainWindowStartup& startup = make();
    startup.formCreate();
    startup.formShow();
    takeJournal();
    // requestExit sets closeRequested. The journal from it and formDestroy together shows the
    // window closed and the task file saved before the three timers stop, in that order.
    startup.requestExit();
    EXPECT_TRUE(startup.state().closeRequested);
    startup.formDestroy();
    EXPECT_EQ(takeJournal(), (QStringList{"closeWindow", "saveTaskFile", "TimerTaskListUpdate=off",
                                          "TimerGetFVPage=off", "TimerBlackLV=off"}));
}

}  // namespace
}  // namespace fv
