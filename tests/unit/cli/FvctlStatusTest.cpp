// fvctl status, the task commands, the connection test and the command line itself, run as a
// program against the simulated router.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <csignal>

#include "FvctlFixture.h"
#include "upload/TaskFile.h"

namespace fv::test {
namespace {

using routersim::Listener;
using routersim::Task;

// Fixture that puts two tasks on the simulated router and one waiting entry in the local queue
// file. Every test below starts from these three rows, and the expected line indexes depend on
// this order.
class FvctlStatus : public FvctlFixture {
  protected:
    void SetUp() override {
        FvctlFixture::SetUp();
        // Only the sizes are set; type and status keep the simulator's defaults, which the tests
        // expect to appear as "BT" and "Downloading". 1024 of 4096 bytes done is the "25%" the
        // JSON test checks.
        Task a;
        a.id = "7";
        a.name = "ubuntu.iso";
        a.sizeBytes = 4096;
        a.doneBytes = 1024;
        sim->board().add(a);
        Task b;
        b.id = "9";
        b.name = "news.nzb";
        b.type = "NZB";
        b.status = "Paused";
        sim->board().add(b);
        // An ASSERT inside SetUp stops the test before its body runs if the queue file cannot be
        // written.
        ASSERT_TRUE(
            TaskFile(dataFile("FVTask.xml"))
                .save({{"later.torrent", UploadQueueEntry::kWaiting, "All", "/x/later.torrent"}}));
    }
};

// Text output is one header line, then the router's tasks in board order, then the queued files.
TEST_F(FvctlStatus, ListsRouterTasksThenQueuedFiles) {
    const FvctlResult r = run({"status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // SkipEmptyParts drops the empty piece left by the trailing newline, so the count is exactly
    // header plus three rows.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("ID")) << lines[0].toStdString();
    const struct {
        int line;
        QStringList words;
    } expected[] = {
        {1, {"7", "ubuntu.iso", "BT", "Downloading"}},
        {2, {"9", "news.nzb", "NZB", "Paused"}},
        {3, {"-", "later.torrent", "BT", "0%", "in progress"}},
    };
    // Each word must stand as a whole cell: it has two spaces on each side, or it starts or ends
    // the line. This stops "7" from matching inside another cell, and it holds only while columns
    // are separated by at least two spaces.
    for (const auto& e : expected) {
        for (const QString& w : e.words)
            EXPECT_TRUE(lines[e.line].contains(QStringLiteral("  ") + w + QStringLiteral("  ")) ||
                        lines[e.line].startsWith(w + QStringLiteral("  ")) ||
                        lines[e.line].endsWith(QStringLiteral("  ") + w))
                << lines[e.line].toStdString() << " lacks " << w.toStdString();
    }
}

// In JSON, the router rows and the queued rows form one "tasks" array in the same order as the
// text list.
TEST_F(FvctlStatus, JsonHoldsEveryRowInListOrder) {
    const FvctlResult r = run({"status", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_TRUE(doc["online"].toBool());
    const QJsonArray tasks = doc["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[0]["id"].toString(), "7");
    EXPECT_EQ(tasks[0]["name"].toString(), "ubuntu.iso");
    EXPECT_EQ(tasks[0]["progress"].toString(), "25%");
    EXPECT_EQ(tasks[1]["type"].toString(), "NZB");
    EXPECT_FALSE(tasks[1]["queued"].toBool());
    EXPECT_TRUE(tasks[2]["queued"].toBool());
    // The queued entry has a null id in JSON, where the text list prints "-".
    EXPECT_TRUE(tasks[2]["id"].isNull());
    EXPECT_EQ(tasks[2]["name"].toString(), "later.torrent");
}

// Each way the router can fail to answer gives its own message and exit code, in text and in
// JSON alike.
TEST_F(FvctlStatus, RouterFailuresAreToldApart) {
    // Each arrange lambda works through the captured this; the fixture reference it is handed goes
    // unused.
    const struct {
        const char* what;
        std::function<void(FvctlFixture&)> arrange;
        int exitCode;
        const char* message;
    } cases[] = {
        {"refused", [this](FvctlFixture&) { refuse(true); }, 4, "refused"},
        {"wrong password", [this](FvctlFixture&) { writeSettings(kUser, "wrong"); }, 5,
         "Invalid username or password"},
        {"other user", [this](FvctlFixture&) { sim->auth().setOtherUserLoggedIn(true); }, 6,
         "login by another user"},
        {"no answer in time",
         [this](FvctlFixture&) {
             // Only the status page is delayed, so the login still answers and the time-out
             // belongs to the report fetch.
             routersim::Faults f;
             f.delayMs = 4500;  // beyond the fetch's 4 s time-out
             f.onlyTarget = "fv_print_status.cgi";
             sim->faults(Listener::Service).set(f);
         },
         3, "offline"},
        {"not a report",
         [this](FvctlFixture&) {
             sim->faults(Listener::Service).set(routersim::Faults::xmlPage());
         },
         3, "not a task report"},
        // Bodies that are no task report: none of them is a list of no tasks.
        {"garbage report",
         [this](FvctlFixture&) {
             routersim::Faults f;
             f.replaceBody = true;
             // The explicit length keeps every byte of the literal in the body.
             f.body = std::string("\x93\x01,,\xff garbage, \"x\",,,,,,,,,,,,,,\n\x7f", 31);
             f.onlyTarget = "fv_print_status.cgi";
             sim->faults(Listener::Service).set(f);
         },
         3, "not a task report"},
        {"inf rows",
         [this](FvctlFixture&) {
             routersim::Faults f;
             f.replaceBody = true;
             // A whole body made of one row whose progress is "inf" must fail like garbage, not
             // show up as a one-row list.
             f.body = R"([["1","a","inf","1 GB","Downloading","BT","","0","0","","","",""]])";
             f.onlyTarget = "fv_print_status.cgi";
             sim->faults(Listener::Service).set(f);
         },
         3, "not a task report"},
        {"login answered with an unknown status, then garbage",
         [this](FvctlFixture&) {
             // The login gets an unknown status line in session mode. The expected message is
             // empty, and contains("") is always true, so only the exit code and "online": false
             // are checked here.
             sim->auth().setMode(routersim::AuthMode::Session);
             sim->auth().setLoginStatusLine("HTTP/1.1 999 Weird");
             routersim::Faults f;
             f.replaceBody = true;
             f.body = "Weird\n";
             sim->faults(Listener::Service).set(f);
         },
         3, ""},
        {"no settings file", [this](FvctlFixture&) { QFile::remove(dataFile("FVSetup.xml")); }, 10,
         "no router is set up yet"},
        {"damaged settings file",
         [this](FvctlFixture&) {
             // Truncated XML that the settings reader must reject with exit code 10 rather than
             // treat as no settings.
             QFile f(dataFile("FVSetup.xml"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("<root><ConColumn><Port>80");
         },
         10, "cannot be read"},
    };
    // All cases share one simulator and one settings file, so every knob an earlier case may have
    // turned is reset first. Without this, "refused" would leak into the wrong-password case, and
    // the removed settings file into the damaged-file case.
    for (const auto& c : cases) {
        sim->clearFaults();
        refuse(false);
        sim->auth().setOtherUserLoggedIn(false);
        sim->auth().setMode(routersim::AuthMode::Basic);
        sim->auth().setLoginStatusLine("");
        // This also writes back the settings file that the "no settings file" case removed.
        writeSettings(kUser, kPassword);
        c.arrange(*this);
        const FvctlResult text = run({"status"});
        EXPECT_EQ(text.exitCode, c.exitCode) << c.what;
        EXPECT_TRUE(text.err.contains(c.message)) << c.what << ": " << text.err.toStdString();
        // On failure, text mode prints nothing on stdout; the message goes to stderr only.
        EXPECT_TRUE(text.out.isEmpty()) << c.what;
        const FvctlResult json = run({"status", "--json"});
        EXPECT_EQ(json.exitCode, c.exitCode) << c.what;
        // In JSON mode, a failure still yields an object on stdout, with "online" false and the
        // same message under "error".
        const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8());
        ASSERT_TRUE(doc.isObject()) << c.what << ": " << json.out.toStdString();
        EXPECT_FALSE(doc["online"].toBool()) << c.what;
        EXPECT_TRUE(doc["error"].toString().contains(c.message)) << c.what;
    }
    // The damaged file (the last case) is left as it was for the user to repair.
    QFile settings(dataFile("FVSetup.xml"));
    // No reset follows the last case, so the damaged content must still be there byte for byte:
    // fvctl did not rewrite it.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), "<root><ConColumn><Port>80");
}

TEST_F(FvctlStatus, CommandsSendTheButtonsQueryTexts) {
    const struct {
        QStringList args;
        std::string query;  // the control request's target up to the cache breaker
        const char* printed;
        const char* statusOf7;  // what the router then reports for task 7
    } cases[] = {
        {{"pause", "7"}, "fv_ctrl=paused&task_id=7&download_type=BT", "\"Pause\" Sent", "Paused"},
        {{"resume", "7"},
         "fv_ctrl=start&task_id=7&download_type=BT",
         "\"Resume\" Sent",
         "Downloading"},
        {{"remove", "9"},
         "fv_ctrl=cancel&task_id=9&download_type=NZB",
         "\"Remove\" Sent",
         "Downloading"},
        {{"pause-all"}, "fv_ctrl=pause_all&download_type=ALL", "\"Pause All\" Sent", "Paused"},
        {{"resume-all"},
         "fv_ctrl=start_all&download_type=ALL",
         "\"Resume All\" Sent",
         "Downloading"},
        {{"clear"}, "fv_ctrl=clear&download_type=All", "\"Clear Complete\" Sent", "Downloading"},
    };
    for (const auto& c : cases) {
        // The request log is cleared so that controlTargets() holds only the request made by this
        // command.
        sim->clearRequests();
        const FvctlResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.printed)) << r.out.toStdString();
        const auto targets = controlTargets();
        ASSERT_EQ(targets.size(), 1u) << c.args.join(' ').toStdString();
        // The target must begin with this exact text, including the doubled slashes, followed by
        // "&t=".
        const std::string prefix =
            "//ferrovane//fv_apply.cgi?action_mode=FV_CTRL&" + c.query + "&t=";
        EXPECT_EQ(targets[0].substr(0, prefix.size()), prefix);
        // Exactly one character follows "t=", which makes the cache breaker one character long.
        EXPECT_EQ(targets[0].size(), prefix.size() + 1) << targets[0];
        ASSERT_TRUE(sim->board().find("7").has_value());
        // Statuses build up across cases in table order: pause leaves 7 "Paused", resume makes it
        // "Downloading" again, remove and clear touch other tasks, and pause-all and resume-all
        // flip it again.
        EXPECT_EQ(sim->board().find("7")->status, c.statusOf7) << c.args.join(' ').toStdString();
    }
    // The "remove 9" case took task 9 off the board.
    EXPECT_FALSE(sim->board().find("9").has_value());
}

// The list finds a task again by its ID whatever the case; fvctl does the same and sends
// the router's own spelling.
TEST_F(FvctlStatus, TaskIdsMatchWhateverTheirCase) {
    // A third task whose ID mixes upper and lower case; the user types it in a different mix.
    Task c;
    c.id = "Ab3";
    c.name = "mixed.iso";
    sim->board().add(c);
    const FvctlResult r = run({"pause", "aB3"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto targets = controlTargets();
    ASSERT_EQ(targets.size(), 1u);
    // The request carries "Ab3" as the router listed it, not the "aB3" the user typed.
    EXPECT_NE(targets[0].find("fv_ctrl=paused&task_id=Ab3&"), std::string::npos) << targets[0];
}

// The time left: an estimate for a task that receives, "∞" for one that stalls, nothing for
// a queued file; JSON gives the seconds only for an estimate.
TEST_F(FvctlStatus, TimeLeftColumn) {
    // Worked numbers: size 2 MiB, 1 MiB done, 1024 B/s, so 1048576 / 1024 = 1024 s left, shown as
    // 17:04 (17 × 60 + 4).
    Task c;
    c.id = "11";
    c.name = "half.iso";
    c.sizeBytes = 2 << 20;
    c.doneBytes = 1 << 20;
    c.downBytesPerSec = 1024;  // 1 MB left at 1 KB/s
    sim->board().add(c);
    const FvctlResult r = run({"status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // There are five lines: the header, tasks 7, 9 and 11 in board order, and the queued file.
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    EXPECT_TRUE(lines[0].trimmed().endsWith("Left")) << lines[0].toStdString();
    const struct {
        int line;
        const char* id;
        const char* left;
    } expected[] = {{1, "7", "\u221e"}, {3, "11", "17:04"}, {4, "-", ""}};
    for (const auto& e : expected) {
        EXPECT_TRUE(lines[e.line].startsWith(QString::fromUtf8(e.id) + " ")) << e.id;
        EXPECT_TRUE(lines[e.line].trimmed().endsWith(QString::fromUtf8(e.left)))
            << lines[e.line].toStdString();
    }
    // No trim here: the line must end with the status text itself, so the empty cells after it add
    // no trailing spaces.
    EXPECT_TRUE(lines[4].endsWith("in progress"))
        << "a queued file has no estimate, and its empty cells leave no padding behind: ["
        << lines[4].toStdString() << "]";

    const FvctlResult j = run({"status", "--json"});
    const QJsonArray tasks = QJsonDocument::fromJson(j.out.toUtf8())["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 4) << j.out.toStdString();
    EXPECT_EQ(tasks[0]["timeLeft"].toString(), QString::fromUtf8("\u221e"));
    // "∞" has no seconds, so secondsLeft is null rather than a number.
    EXPECT_TRUE(tasks[0]["secondsLeft"].isNull());
    EXPECT_EQ(tasks[2]["timeLeft"].toString(), "17:04");
    EXPECT_EQ(tasks[2]["secondsLeft"].toInt(), 1024);
    EXPECT_EQ(tasks[3]["timeLeft"].toString(), "");
}

// --watch reads and prints the list again each interval until it is interrupted, and ends
// normally then.
TEST_F(FvctlStatus, WatchRedrawsUntilInterrupted) {
    // start() returns the running process without waiting for it, so its output can be read while
    // it repeats.
    auto process = start({"status", "--watch", "--interval", "1"});
    QByteArray out;
    const bool redrawn = QTest::qWaitFor(
        [&] {
            out += process->readAllStandardOutput();
            // The header of each list contains "Progress", so two occurrences mean the list has
            // been printed twice.
            return out.count("Progress") >= 2;
        },
        10000);
    ASSERT_TRUE(redrawn) << out.toStdString();
    // Into a pipe: one list after another, each after the time it was read; no terminal codes.
    EXPECT_GE(out.count("\n--- "), 1) << out.toStdString();
    EXPECT_TRUE(out.startsWith("--- ")) << out.toStdString();
    EXPECT_FALSE(out.contains('\x1b')) << out.toStdString();
    size_t reads = 0;
    for (const auto& req : sim->requests())
        reads += req.target.find("fv_print_status.cgi") != std::string::npos ? 1 : 0;
    // Each printed list must come from a fresh read of the status page, not a repeat of the first
    // answer.
    EXPECT_GE(reads, 2u);
    ::kill(static_cast<pid_t>(process->processId()), SIGINT);
    // SIGINT must end the watch loop with a normal exit and code 0, not a death by signal.
    ASSERT_TRUE(process->waitForFinished(5000)) << "Ctrl+C ends the watch";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);

    // Each of these is a usage error with exit code 1: --interval without --watch, a zero
    // interval, and an interval that is not a number.
    for (const QStringList& args : {QStringList{"status", "--interval", "2"},
                                    QStringList{"status", "--watch", "--interval", "0"},
                                    QStringList{"status", "--watch", "--interval", "x"}}) {
        const FvctlResult r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("--interval")) << r.err.toStdString();
    }
}

// One task with a progress that is not a number is listed blank; the tasks after it stay.
TEST_F(FvctlStatus, BrokenProgressDoesNotEndTheList) {
    // The fault adds this row to the router's report. The expected order places it right after
    // task 7, with a progress of "n/a".
    routersim::Faults f;
    f.reportLine =
        R"(,["5","broken.iso","n/a","1 GB","Downloading","BT","6","0 KBps","0 KBps","9","10","11","12"])";
    sim->faults(Listener::Service).set(f);
    const FvctlResult r = run({"status", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8())["tasks"].toArray();
    QStringList names;
    for (const auto& row : rows)
        names << row.toObject()["name"].toString();
    EXPECT_EQ(names, (QStringList{"ubuntu.iso", "broken.iso", "news.nzb", "later.torrent"}))
        << r.out.toStdString();
    // The bad row only causes a warning on stderr; the exit code stays 0 and the row is still
    // listed.
    EXPECT_TRUE(r.err.contains("task 5 reports a progress that is not a number"))
        << r.err.toStdString();
}

// In each case fvctl must give up before sending a control request. Unknown IDs give exit code 2
// and a refused router gives 4.
TEST_F(FvctlStatus, UnknownIdOrDeadRouterSendsNoCommand) {
    const struct {
        const char* what;
        QStringList args;
        bool refuse;
        int exitCode;
    } cases[] = {
        {"unknown id", {"pause", "8"}, false, 2},
        {"queued row is not a router task", {"remove", "zzz999"}, false, 2},
        {"router refuses", {"resume", "7"}, true, 4},
    };
    for (const auto& c : cases) {
        sim->clearRequests();
        // Set on every pass, because the last case turns refusal on.
        refuse(c.refuse);
        const FvctlResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
        EXPECT_TRUE(controlTargets().empty()) << c.what;
    }
    // None of the attempts changed task 7.
    EXPECT_EQ(sim->board().find("7")->status, "Downloading");
}

TEST_F(FvctlStatus, ConnectionTestPrintsThePagesOutcome) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        int exitCode;
        const char* outcome;
    } cases[] = {
        {"success", [] {}, 0, "The Connection is successful"},
        {"wrong password", [this] { writeSettings(kUser, "nope"); }, 5,
         "Invalid username or password"},
        {"other user", [this] { sim->auth().setOtherUserLoggedIn(true); }, 6,
         "Server is connected, but is login by another user"},
        {"refused", [this] { refuse(true); }, 3, "The connection is fail"},
    };
    for (const auto& c : cases) {
        sim->clearFaults();
        refuse(false);
        sim->auth().setOtherUserLoggedIn(false);
        writeSettings(kUser, kPassword);
        c.arrange();
        const FvctlResult r = run({"test"});
        EXPECT_EQ(r.exitCode, c.exitCode)
            << c.what << ": " << r.out.toStdString() << r.err.toStdString();
        // The outcome text may be printed on either stream, so both are searched.
        EXPECT_TRUE((r.out + r.err).contains(c.outcome)) << c.what << ": " << r.out.toStdString();
    }
}

// With the debug log on, the account's password appears in no form on any output.
TEST_F(FvctlStatus, DebugLogNeverShowsThePassword) {
    debugLog = true;
    // The command list below starts from an empty queue file.
    ASSERT_TRUE(TaskFile(dataFile("FVTask.xml")).save({}));
    const QString file = writeFile("log.torrent", torrentBytes("log", {"log.mkv"}));
    const QByteArray password(kPassword);
    // These are the password as it is, its Base64, that Base64 percent-encoded, Base64 of
    // "user:password" as in a Basic authorization header, and Base64 of the two Base64 halves
    // joined by a colon.
    const QList<QByteArray> forms = {
        password, password.toBase64(), password.toBase64().toPercentEncoding(),
        (QByteArray(kUser) + ":" + password).toBase64(),
        (QByteArray(kUser).toBase64() + ":" + password.toBase64()).toBase64()};
    for (const QStringList& args : {QStringList{"status"}, QStringList{"test"},
                                    QStringList{"pause", "7"}, QStringList{"add", file}}) {
        const FvctlResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
        // This marker shows that debug logging is really on; without it, the absence checks below
        // would prove nothing.
        EXPECT_TRUE(r.err.contains("==FV2.2== ")) << args.join(' ').toStdString();
        for (const QByteArray& form : forms)
            EXPECT_FALSE((r.out + r.err).contains(QString::fromLatin1(form)))
                << args.join(' ').toStdString() << " shows " << form.toStdString();
    }
}

// Control characters in a task name from the router do not reach the terminal.
TEST_F(FvctlStatus, TaskNamesCannotSteerTheTerminal) {
    Task evil;
    evil.id = "66";
    // The name holds an escape sequence and a bell character.
    evil.name = "evil\x1b[2J\x07name";
    sim->board().add(evil);
    const FvctlResult r = run({"status"});
    ASSERT_EQ(r.exitCode, 0);
    // In text output, control characters are shown as literal "\x1b" and "\x07" text.
    EXPECT_TRUE(r.out.contains("evil\\x1b[2J\\x07name")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QChar(0x1b)));
    EXPECT_FALSE(r.out.contains(QChar(0x07)));
    const FvctlResult json = run({"status", "--json"});
    const QJsonArray tasks = QJsonDocument::fromJson(json.out.toUtf8())["tasks"].toArray();
    ASSERT_EQ(tasks.size(), 4);
    // JSON keeps the raw name, since its encoding escapes control characters itself. Index 2
    // follows tasks 7 and 9; the queued file is last.
    EXPECT_EQ(tasks[2]["name"].toString(), QString::fromUtf8("evil\x1b[2J\x07name"));
}

TEST_F(FvctlStatus, MessagesFollowTheLanguage) {
    // The German section uses CRLF line endings and the English one LF, so both must parse to the
    // same key.
    writeFile("FV2Lang.ini",
              "[ENGLISH]\nFormSetupMsg3=Connected\n[GERMAN]\r\nFormSetupMsg3=Verbindung steht\r\n");
    const struct {
        const char* language;
        const char* outcome;
    } cases[] = {
        {"German", "Verbindung steht"}, {"english", "Connected"}, {"Klingon", "Connected"}};
    for (const auto& c : cases) {
        language = c.language;
        const FvctlResult r = run({"test"});
        EXPECT_EQ(r.exitCode, 0) << c.language;
        // With a working connection, "test" prints exactly the translated success message and
        // nothing more.
        EXPECT_EQ(r.out.trimmed(), c.outcome) << c.language;
    }
}

TEST_F(FvctlStatus, CommandLineMistakesAndHelp) {
    const struct {
        QStringList args;
        int exitCode;
        const char* text;  // in stdout or stderr
    } cases[] = {
        {{}, 1, "Usage: fvctl COMMAND"},
        {{"--help"}, 0, "Exit codes:"},
        {{"frobnicate"}, 1, "unknown command"},
        {{"pause"}, 1, "takes 1 argument"},
        {{"pause-all", "7"}, 1, "takes 0 argument"},
        {{"status", "--bogus"}, 1, "bogus"},
        {{"add", "--files"}, 1, "files"},
        {{"add", "--help"}, 0, "--only <PATTERN>"},
        {{"add", "x.torrent", "--only"}, 1, "only"},
    };
    for (const auto& c : cases) {
        const FvctlResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE((r.out + r.err).contains(c.text))
            << c.args.join(' ').toStdString() << ": " << (r.out + r.err).toStdString();
    }
    // Every command answers --help on stdout with its own usage line and the table of exit codes.
    for (const char* command : {"status", "pause", "resume", "remove", "pause-all", "resume-all",
                                "clear", "add", "queue", "torrent", "test"}) {
        const FvctlResult r = run({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: fvctl ") + command))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("Exit codes:")) << command;
    }
    // None of the mistakes or help requests reached the router's control page.
    EXPECT_TRUE(controlTargets().empty());
}

}  // namespace
}  // namespace fv::test
