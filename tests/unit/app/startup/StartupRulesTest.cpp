// SetupFileMissing, TimerAtBegin and the command-line reading.
#include <gtest/gtest.h>

#include <QDir>

#include "StartupFakes.h"
#include "app/startup/AtBeginTimer.h"
#include "app/startup/DisplayCheck.h"
#include "app/startup/SetupFileCheck.h"
#include "app/startup/StartupArguments.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

using test::Journal;

// present is what the file probe returns and informationOpen what the view reports. missing and
// wizard are the expected answer and whether the wizard should start.
struct SetupCase {
    bool present;
    bool informationOpen;
    bool missing;
    bool wizard;
};

class SetupFileMissing : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupFileMissing, WizardUnlessInformationWindowIsOpen) {
    Journal journal;
    test::JournalHooks hooks(journal);
    test::JournalView view(journal);
    view.informationOpen = GetParam().informationOpen;
    // The check takes a probe function for the file's presence, so no file on disk is involved.
    const SetupFileCheck check([&] { return GetParam().present; }, view, hooks);
    EXPECT_EQ(check.setupFileMissing(), GetParam().missing);
    EXPECT_EQ(journal.entries.contains("startSetupWizard"), GetParam().wizard);
}

// The answer depends only on presence. The wizard starts only when the file is missing and the
// information window is closed.
INSTANTIATE_TEST_SUITE_P(Cases, SetupFileMissing,
                         ::testing::Values(SetupCase{true, false, false, false},
                                           SetupCase{true, true, false, false},
                                           SetupCase{false, false, true, true},
                                           SetupCase{false, true, true, false}));

// updateWindow decides whether a version checker is passed at all; checks is whether the check
// should start.
struct AtBeginCase {
    bool updateWindow;
    bool ticked;
    bool checks;
};

class AtBeginTimerTest : public ::testing::TestWithParam<AtBeginCase> {};

TEST_P(AtBeginTimerTest, FiresOnceAfterOneSecond) {
    Journal journal;
    test::JournalVersionCheck checker(journal, GetParam().ticked);
    ManualTimer timer(250);
    // A null checker stands for having no update window.
    AtBeginTimer atBegin(timer, GetParam().updateWindow ? &checker : nullptr);
    atBegin.start();
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.enabled());

    LogCapture log;
    // The first fire runs the handler, which disables the timer, so a second fire returns false
    // and does nothing.
    EXPECT_TRUE(timer.fire());
    EXPECT_FALSE(timer.fire());
    EXPECT_FALSE(timer.enabled());
    // Firing writes exactly one log line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"TimerAtBeginTimer()"});
    EXPECT_EQ(journal.entries,
              GetParam().checks ? QStringList{"startVersionCheck"} : QStringList{});
}

// The version check starts only with an update window and the box ticked.
INSTANTIATE_TEST_SUITE_P(Cases, AtBeginTimerTest,
                         ::testing::Values(AtBeginCase{true, true, true},
                                           AtBeginCase{true, false, false},
                                           AtBeginCase{false, true, false},
                                           AtBeginCase{false, false, false}));

struct ExtensionCase {
    const char* path;
    const char* extension;
    bool queueable;
};

class FirstStartExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FirstStartExtension, LowerCasedExtensionMustMatchExactly) {
    const QString path = QString::fromUtf8(GetParam().path);
    EXPECT_EQ(StartupArguments::extension(path), QString::fromUtf8(GetParam().extension));
    EXPECT_EQ(StartupArguments::queueableAtFirstStart(path), GetParam().queueable);
}

// From the cases: extension takes the last dot of the last path part and keeps its case. A dot
// only in a folder name gives none, and a leading-dot name is all extension. Only an exact
// .torrent or .nzb after lowercasing is queueable, so a trailing space or a later .bak fails.
INSTANTIATE_TEST_SUITE_P(Paths, FirstStartExtension,
                         ::testing::Values(ExtensionCase{"/d/B.TORRENT", ".TORRENT", true},
                                           ExtensionCase{"/d/a.torrent", ".torrent", true},
                                           ExtensionCase{"/d/a.NZB", ".NZB", true},
                                           ExtensionCase{"relative.nzb", ".nzb", true},
                                           ExtensionCase{"/d/.torrent", ".torrent", true},
                                           ExtensionCase{"/d/notes.txt", ".txt", false},
                                           ExtensionCase{"/d/a.torrent.bak", ".bak", false},
                                           ExtensionCase{"/d.torrent/file", "", false},
                                           ExtensionCase{"/d/noext", "", false},
                                           ExtensionCase{"/d/a.torrent ", ".torrent ", false},
                                           ExtensionCase{"", "", false}));

TEST(StartupArguments, OnlyTheFirstArgumentCounts) {
    // Index 0 is the program. With no further argument the result is a null string, and only index
    // 1 is ever read.
    EXPECT_EQ(StartupArguments::firstArgument({"ferrovane"}), QString());
    EXPECT_EQ(StartupArguments::firstArgument({}), QString());
    EXPECT_EQ(StartupArguments::firstArgument({"ferrovane", "/a.nzb", "/b.nzb"}), "/a.nzb");
    // The running instance may have been started in another folder.
    EXPECT_EQ(StartupArguments::firstArgument({"ferrovane", "./x/../a.torrent"}),
              QDir::currentPath() + "/a.torrent");
    // Spaces stay in the name; the path is only joined to the working folder and cleaned of "."
    // and ".." parts.
    EXPECT_EQ(StartupArguments::firstArgument({"ferrovane", "b c.nzb"}),
              QDir::currentPath() + "/b c.nzb");
    // A link reaches the running instance as it was given, whatever the working folder.
    EXPECT_EQ(StartupArguments::firstArgument({"ferrovane", "https://e.org/a.torrent"}),
              "https://e.org/a.torrent");
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// Going by the cases, the session's three strings are the platform name, the X display and then
// the Wayland display.
struct DisplayCase {
    DisplayCheck::Session session;
    bool usable;
};

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, NeedsSomeDisplayOrAnExplicitPlatform) {
    EXPECT_EQ(DisplayCheck::usable(GetParam().session), GetParam().usable);
}

// An empty or space-only platform with no display fails. Any display, or a named platform such as
// offscreen, passes.
INSTANTIATE_TEST_SUITE_P(Sessions, DisplayCheckTest,
                         ::testing::Values(DisplayCase{{"", "", ""}, false},
                                           DisplayCase{{" ", "", ""}, false},
                                           DisplayCase{{"", ":0", ""}, true},
                                           DisplayCase{{"", "", "wayland-0"}, true},
                                           DisplayCase{{"offscreen", "", ""}, true}));

// The hint contains a ready command line that runs the given program name under a virtual display.
TEST(DisplayCheck, HintNamesXvfbRun) {
    EXPECT_TRUE(DisplayCheck::hint("ferrovane").contains("xvfb-run -a ferrovane"));
}

}  // namespace
}  // namespace fv
