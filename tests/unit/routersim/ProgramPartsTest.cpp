// The program's options, its client settings file, control commands and the demo tasks.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <set>

#include "ClientSettingsFile.h"
#include "CommandLine.h"
#include "ControlCommands.h"
#include "DemoTasks.h"
#include "SimFixture.h"
#include "TestEnvironment.h"

namespace routersim::test {
namespace {

// One command line: its arguments, whether it runs as root, whether it should parse, and the ports
// and bind address expected when it does.
struct OptionCase {
    const char* label;
    std::vector<std::string> args;
    bool root;
    bool valid;
    std::uint16_t service;
    std::uint16_t web;
    std::uint16_t auth;
    std::string bind;
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreReadWithTheirDefaults) {
    const auto& c = GetParam();
    std::string error;
    // On failure parseCommandLine returns an empty optional and must leave a message in error.
    const auto o = parseCommandLine(c.args, c.root, &error);
    ASSERT_EQ(o.has_value(), c.valid) << error;
    if (!o) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(o->config.servicePort, c.service);
    EXPECT_EQ(o->config.webPort, c.web);
    EXPECT_EQ(o->config.authPort, c.auth);
    EXPECT_EQ(o->config.bindAddress, c.bind);
}

// The rows show that only the web port's default depends on root, at 80 for root and 0 otherwise.
// Port 0 is accepted, 65536 and "80x" are not, and "--demo" takes no value.
INSTANTIATE_TEST_SUITE_P(
    Lines, Options,
    ::testing::Values(
        OptionCase{"defaultsAsUser", {}, false, true, 8081, 0, 8443, "127.0.0.1"},
        OptionCase{"defaultsAsRoot", {}, true, true, 8081, 80, 8443, "127.0.0.1"},
        OptionCase{"givenPorts",
                   {"--service-port", "0", "--web-port", "8080", "--auth-port", "9443"},
                   false,
                   true,
                   0,
                   8080,
                   9443,
                   "127.0.0.1"},
        OptionCase{
            "bind", {"--bind", "127.0.0.2", "--demo"}, true, true, 8081, 80, 8443, "127.0.0.2"},
        OptionCase{"portTooBig", {"--service-port", "65536"}, false, false, 0, 0, 0, ""},
        OptionCase{"portNotANumber", {"--web-port", "80x"}, false, false, 0, 0, 0, ""},
        OptionCase{"missingValue", {"--user"}, false, false, 0, 0, 0, ""},
        OptionCase{"unknownFlag", {"--everywhere"}, false, false, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DiscoveryOptions, SetTheRepliesShape) {
    std::string error;
    const auto o = parseCommandLine(
        {"--discovery-name", "KR-9", "--discovery-mac", "02:00:00:00:00:0a", "--discovery-mode",
         "2", "--discovery-no-extension", "--discovery-printer", "a!$b", "--discovery-fleet", "256",
         "--discovery-fleet-from", "198.18.0.1"},
        false, &error);
    ASSERT_TRUE(o) << error;
    const RouterFacts& f = o->config.facts;
    EXPECT_EQ(f.deviceName, "KR-9");
    // The MAC is read as six hex octets, so "0a" becomes 0x0A.
    EXPECT_EQ(f.mac[5], 0x0A);
    EXPECT_EQ(f.mode, 2);
    EXPECT_FALSE(f.discoveryExtension);
    EXPECT_EQ(f.printer, "a!$b");
    EXPECT_EQ(o->config.discoveryFleet, 256);
    EXPECT_EQ(o->config.discoveryFleetFrom, "198.18.0.1");
    // Rejected lines include a MAC with five octets or a non-hex digit, a mode of 256, a
    // non-numeric fleet size, and a flag with no value. A fleet of 256 is still accepted above.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--discovery-mac", "02:00:00:00:00"},
          {"--discovery-mac", "02:00:00:00:00:0g"},
          {"--discovery-mode", "256"},
          {"--discovery-fleet", "x"},
          {"--discovery-mode"}}) {
        // error is cleared so that each bad line must write its own message.
        error.clear();
        EXPECT_FALSE(parseCommandLine(bad, false, &error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ClientSettingsFile, IsUtf16WithDeclarationAndPointsAtTheRouter) {
    fv::test::ScratchDir dir;
    const std::string path = dir.file("FVSetup.xml").toStdString();
    ClientSettings s;
    s.servicePort = 18081;
    s.user = "admin";
    s.password = "pä<ss>";
    s.authPort = 18443;
    s.webDavHttpsPort = 4443;
    std::string error;
    // The file must be created readable and writable by its owner only.
    ASSERT_TRUE(writeClientSettings(path, s, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));  // BOM, then UTF-16LE text
    pugi::xml_document doc;
    // parse_declaration keeps the XML declaration as the first node, so its encoding attribute can
    // be checked.
    ASSERT_TRUE(
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration));
    EXPECT_STREQ(doc.first_child().attribute("encoding").value(), "UTF-16");
    const auto column = doc.child("root").child("ConColumn");
    // The password's non-ASCII letter and angle brackets must round-trip through XML escaping. The
    // fields the test never set show their defaults.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"FVRadioRemote", "0"}, {"FVAddressLocal", "127.0.0.1"}, {"Port", "18081"},
        {"UserName", "admin"},  {"Password", "pä<ss>"},          {"Autorefresh", "5"},
        {"AuthMethod", "0"},    {"AuthPort", "18443"},           {"WebDavHttpsPort", "4443"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(column.child_value(name), value) << name;
    // Field order matters: FVRadioRemote has to come first in ConColumn.
    EXPECT_STREQ(column.first_child().name(), "FVRadioRemote");
}

TEST(ClientSettingsFile, ReplacesAnOldFileWholeAndLeavesNoTemporary) {
    fv::test::ScratchDir dir;
    const std::string path = dir.file("FVSetup.xml").toStdString();
    // The old file is far larger than the new document, so leftover bytes would show if it were
    // overwritten in place.
    std::ofstream(path) << std::string(100000, 'x');
    ClientSettings s;
    ASSERT_TRUE(writeClientSettings(path, s, nullptr));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // clientSettingsDocument gives the exact bytes that writeClientSettings puts on disk.
    EXPECT_EQ(bytes, clientSettingsDocument(s));
    // Exactly one regular file must remain, which means no temporary file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

// The demo starting again: what the user changed in the client stays, only where the router
// listens now is put in; the first start gets a whole file; a damaged file is not replaced.
TEST(ClientSettingsFile, PointingKeepsTheUsersValuesAndSeedsOnlyOnce) {
    fv::test::ScratchDir dir;
    const std::string path = dir.file("FVSetup.xml").toStdString();
    ClientSettings first;
    first.servicePort = 18081;
    first.user = "admin";
    first.password = "admin";
    std::string error;
    ASSERT_TRUE(pointClientSettings(path, first, &error)) << error;
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, clientSettingsDocument(first)) << "the first start seeds a whole file";
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    auto column = doc.child("root").child("ConColumn");
    // These edits stand in for a user's changes in the client: two changed values and one removed
    // entry. The file is saved back as UTF-16LE with a BOM.
    column.child("Autorefresh").text().set("30");  // the user's change in Settings
    column.child("UserName").text().set("bob");
    column.remove_child("WebDavHttpsPort");
    ASSERT_TRUE(doc.save_file(path.c_str(), "\t", pugi::format_default | pugi::format_write_bom,
                              pugi::encoding_utf16_le));

    ClientSettings again = first;
    again.servicePort = 28081;
    again.authPort = 28443;
    again.webDavHttpsPort = 4443;
    // The second start changes only the ports. Afterwards the user's values stay, the ports take
    // the new numbers, and the removed WebDavHttpsPort is added back.
    ASSERT_TRUE(pointClientSettings(path, again, &error)) << error;
    pugi::xml_document after;
    ASSERT_TRUE(after.load_file(path.c_str()));
    const auto kept = after.child("root").child("ConColumn");
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"Autorefresh", "30"},          {"UserName", "bob"},
        {"Password", "admin"},          {"Port", "28081"},
        {"AuthPort", "28443"},          {"WebDavHttpsPort", "4443"},
        {"FVAddressLocal", "127.0.0.1"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(kept.child_value(name), value) << name;
    // The permissions must still be owner-only after the file is rewritten.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The XML is cut off, so pointing must fail and leave the file's bytes exactly as they were.
    std::ofstream(path, std::ios::trunc) << "<root><ConColumn><Port>1";
    EXPECT_FALSE(pointClientSettings(path, again, &error));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "<root><ConColumn><Port>1")
        << "a damaged file is left for the client to report";
}

TEST(ClientSettingsFile, UnwritableFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(writeClientSettings("/nonexistent-folder/FVSetup.xml", ClientSettings{}, &error));
    // The error message has to name the path that could not be written.
    EXPECT_NE(error.find("/nonexistent-folder/FVSetup.xml"), std::string::npos);
}

class Control : public SimFixture {};

// A script and the answers expected from it, one answer line per command line.
struct ControlCase {
    const char* label;
    std::string script;
    std::string answers;
};

class ControlScript : public Control, public ::testing::WithParamInterface<ControlCase> {};

// The valid row shows that CRLF line ends are accepted and blank lines get no answer, so four
// lines there yield three "OK"s.
TEST_P(ControlScript, AnswersEachLine) {
    EXPECT_EQ(runControlScript(*sim, GetParam().script), GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ControlScript,
    ::testing::Values(
        ControlCase{"valid",
                    "fault service delay 10\nfault web status HTTP/1.1 600 x\r\nbusy off\n\n",
                    "OK\nOK\nOK\n"},
        ControlCase{"unknownListener", "fault router delay 5", "ERR unknown listener\n"},
        ControlCase{"badDelay", "fault service delay -5\nfault service drip 0 5",
                    "ERR bad fault\nERR bad fault\n"},
        ControlCase{"emptyStatus", "fault service status", "ERR bad fault\n"},
        ControlCase{"badSwitch", "busy maybe\nrefuse",
                    "ERR unknown command or value\nERR unknown command or value\n"},
        ControlCase{"tooManyTasks", "tasks 20000\ntasks x",
                    "ERR tasks needs a count up to 10000\n"
                    "ERR tasks needs a count up to 10000\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// Several fault commands on the same listener add up in one Faults value, and a status fault
// changes what the service answers until "clear".
TEST_F(Control, FaultWordsAddUpOnOneListener) {
    runControlScript(*sim,
                     "fault service status HTTP/1.1 600 Busy\nfault service answer "
                     "DISK_FULL\nfault service count 2");
    const Faults f = sim->faults(Listener::Service).current();
    EXPECT_EQ(f.statusLine, "HTTP/1.1 600 Busy");
    EXPECT_EQ(f.answerWord, "DISK_FULL");
    EXPECT_EQ(f.remaining, 2);
    EXPECT_EQ(statusCode(get("/")), "600");
    runControlScript(*sim, "clear");
    EXPECT_EQ(statusCode(get("/")), "200");
}

// Each switch reaches its part of the simulator: a busy router answers 600, the task count sets
// the board size, and the service and session switches change the profile and the auth mode.
TEST_F(Control, StateSwitchesReachTheRouter) {
    runControlScript(*sim, "busy on\ntasks 65\nservice off\nsession on");
    EXPECT_EQ(statusCode(get("/")), "600");
    EXPECT_EQ(sim->board().tasks().size(), 65u);
    EXPECT_FALSE(sim->profile().get().serviceEnabled);
    EXPECT_EQ(sim->auth().mode(), AuthMode::Session);
}

// Each request is listed as listener, method and path, in the order received and with the path as
// sent, and the list ends with "OK".
TEST_F(Control, RequestsAreListedInOrder) {
    sim->clearRequests();
    get("/a");
    get("//ferrovane//b?x=1");
    EXPECT_EQ(runControlCommand(*sim, "requests"),
              "service GET /a\nservice GET //ferrovane//b?x=1\nOK");
}

// A setting that this test did not set reports the value the simulator starts with.
TEST_F(Control, SettingTellsTheServicesValue) {
    sim->settings().setValue("Max_peer", "77");
    EXPECT_EQ(runControlCommand(*sim, "setting Max_peer"), "77\nOK");
    EXPECT_EQ(runControlCommand(*sim, "setting Server1.Host"), "news.example.net\nOK");
}

TEST(DemoTasks, ADozenKindsOfTaskThatMoveOverTime) {
    TaskBoard board;
    DemoTasks demo(7);
    // populate fills the board with twelve tasks. Each of the five named statuses appears exactly
    // once, and the types are only BT and NZB.
    demo.populate(board);
    const auto before = board.tasks();
    EXPECT_EQ(before.size(), 12u);
    std::set<std::string> statuses, types;
    for (const auto& t : before) {
        statuses.insert(t.status);
        types.insert(t.type);
    }
    for (const char* s : {"Downloading", "Paused", "Seeding", "Finished", "Vfat4G"})
        EXPECT_EQ(statuses.count(s), 1u) << s;
    EXPECT_EQ(types, (std::set<std::string>{"BT", "NZB"}));
    // After two simulated seconds only Downloading tasks have grown, while all other tasks except
    // Seeding ones must be unchanged. Seeding tasks are not checked.
    demo.step(board, 2.0);
    const auto after = board.tasks();
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].status == "Downloading") {
            EXPECT_GT(after[i].doneBytes, before[i].doneBytes) << before[i].name;
        } else if (before[i].status != "Seeding") {
            EXPECT_EQ(after[i].doneBytes, before[i].doneBytes) << before[i].name;
        }
    }
}

TEST(DemoTasks, DownloadsFinishAndStopAtTheirSize) {
    TaskBoard board;
    Task bt;
    bt.sizeBytes = 1000;
    bt.downBytesPerSec = 600;
    // The two tasks differ only in type, so the status each one ends in depends on the type alone.
    Task nzb = bt;
    nzb.type = "NZB";
    const auto btId = board.add(bt);
    const auto nzbId = board.add(nzb);
    // At 600 bytes per second, one second gives 600 bytes. The next second would reach 1200, but
    // the count stops at the 1000-byte size.
    board.advance(1.0);
    EXPECT_EQ(board.find(btId)->doneBytes, 600);
    board.advance(1.0);
    EXPECT_EQ(board.find(btId)->doneBytes, 1000);
    EXPECT_EQ(board.find(btId)->status, "Seeding");
    // A finished NZB task becomes Finished with its rate set to zero, while the BT task turns to
    // Seeding instead.
    EXPECT_EQ(board.find(nzbId)->status, "Finished");
    EXPECT_EQ(board.find(nzbId)->downBytesPerSec, 0);
}

}  // namespace
}  // namespace routersim::test
