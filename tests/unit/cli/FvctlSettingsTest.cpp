// fvctl settings: the connection and the router's BitTorrent/NZB settings shown and changed,
// run as a program against the simulated router.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "FvctlFixture.h"
#include "cli/CliExit.h"
#include "platform/AtomicFile.h"
#include "platform/FileTypeDefaults.h"

namespace fv::test {
namespace {

using routersim::Listener;

// Holds &, =, #, %, + and a space, which all carry meaning in a URL-encoded form. The tests check
// that the value reaches the router byte for byte and never appears in the debug log.
constexpr const char* kHostile = "p&ss=w#rd %+ x";

class FvctlSettings : public FvctlFixture {
  protected:
    QByteArray readSettingsFile() const {
        QFile f(dataFile("FVSetup.xml"));
        // An unreadable or missing file reads as empty, so before-and-after comparisons still
        // work.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The requests that wrote settings, in arrival order.
    std::vector<std::string> applyWrites() const {
        std::vector<std::string> out;
        // Only FV_APPLY requests count as writes; other requests to the control script do not.
        for (const std::string& t : controlTargets())
            if (t.find("action_mode=FV_APPLY") != std::string::npos)
                out.push_back(t);
        return out;
    }
};

TEST_F(FvctlSettings, ShowsConnectionAndRouterValuesWithoutSecrets) {
    const FvctlResult r = run({"settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each expected key must appear on a line of exactly two space-separated words, key and value.
    // Passwords show only as "****": neither the account password nor the simulator's NZB password
    // "usenet-secret" may appear, and showing must write nothing.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"ServerAddress", "127.0.0.1"}, {"UserName", kUser},  {"Password", "****"},
        {"Peer_port", "51413"},         {"Up_rate", "100"},   {"Enable_peer_port", "0"},
        {"Host", "news.example.net"},   {"Connections", "8"},
    };
    for (const auto& e : expected) {
        const bool shown = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            const QStringList words = l.split(' ', Qt::SkipEmptyParts);
            return words.size() == 2 && words[0] == e.key && words[1] == e.value;
        });
        EXPECT_TRUE(shown) << e.key << " " << e.value << " in\n" << r.out.toStdString();
    }
    EXPECT_FALSE(r.out.contains(kPassword)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("usenet-secret")) << r.out.toStdString();
    EXPECT_TRUE(applyWrites().empty());
}

TEST_F(FvctlSettings, JsonHoldsEachSection) {
    const FvctlResult r = run({"settings", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    // The port is the simulator's own, so the connection section reflects FVSetup.xml. The NZB
    // password is masked too, and a successful run has no "error" member.
    EXPECT_EQ(doc["connection"]["ServerPort"].toString(),
              QString::number(sim->port(Listener::Service)));
    EXPECT_EQ(doc["connection"]["Password"].toString(), "****");
    EXPECT_EQ(doc["bittorrent"]["Max_peer"].toString(), "240");
    EXPECT_EQ(doc["nzb"]["Port"].toString(), "563");
    EXPECT_EQ(doc["nzb"]["Password"].toString(), "****");
    EXPECT_TRUE(doc["error"].isUndefined());
}

TEST_F(FvctlSettings, SetWritesOnlyTheKindsNamedWithValuesExactly) {
    // The debug log goes to stderr. This lets the test check that the post is logged while the
    // hostile password is not.
    debugLog = true;
    const FvctlResult r = run({"settings", "set", "Down_rate=500", QString("Password=") + kHostile,
                               "Host=news.example.org"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sim->settings().value("Down_rate"), "500");
    EXPECT_EQ(sim->settings().value("Up_rate"), "100");
    EXPECT_EQ(sim->settings().value("Server1.Password"), kHostile);
    EXPECT_EQ(sim->settings().value("Server1.Host"), "news.example.org");
    EXPECT_EQ(sim->settings().value("Server1.Username"), "reader");
    // One BitTorrent key and two NZB keys give exactly two writes, one per kind. Keys that were
    // not named keep their values: Up_rate 100 and Server1.Username "reader".
    EXPECT_EQ(applyWrites().size(), 2u);
    EXPECT_FALSE(r.err.contains(kHostile)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("TFVPageSetSettingThread - PostAdd=[")) << r.err.toStdString();

    const FvctlResult bt = run({"settings", "set", "Up_rate=7"});
    ASSERT_EQ(bt.exitCode, 0) << bt.err.toStdString();
    // A run with only a BitTorrent key adds one write, for three in total, marked
    // download_type=BT. The earlier Down_rate of 500 survives, and the port fields go along
    // unchanged.
    ASSERT_EQ(applyWrites().size(), 3u);
    EXPECT_NE(applyWrites().back().find("download_type=BT&"), std::string::npos);
    EXPECT_EQ(sim->settings().value("Up_rate"), "7");
    EXPECT_EQ(sim->settings().value("Down_rate"), "500");
    EXPECT_EQ(sim->settings().value("peer_port_change"), "0");
    EXPECT_EQ(sim->settings().value("bt_port_tmp"), "51413");
}

// The stored connection is changed in the settings file, as the setup page's Apply stores it,
// and read back by the next run; the router is not asked and the NZB password stays.
TEST_F(FvctlSettings, ConnectionKeysChangeTheSettingsFile) {
    const QByteArray before = readSettingsFile();
    const FvctlResult r =
        run({"settings", "set", "connection.UserName=someone",
             QString("connection.Password=") + kHostile, "connection.RefreshSeconds=30"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("connection settings saved"));
    // connection.* keys change only FVSetup.xml: no write reaches the router, and its NZB password
    // is untouched.
    EXPECT_TRUE(applyWrites().empty());
    EXPECT_NE(readSettingsFile(), before);
    EXPECT_EQ(sim->settings().value("Server1.Password"), "usenet-secret");

    const FvctlResult shown = run({"settings", "--json"});
    // The next run reads the new account. The router only knows kUser, so it is rejected, yet the
    // JSON still shows the stored connection, with 30 seconds as 30 × 1000 = "30000" ms.
    ASSERT_EQ(shown.exitCode, cli::kExitRejected) << "the router refuses the new account";
    const QJsonObject conn = QJsonDocument::fromJson(shown.out.toUtf8())["connection"].toObject();
    EXPECT_EQ(conn["UserName"].toString(), "someone");
    EXPECT_EQ(conn["RefreshIntervalMs"].toString(), "30000");
    EXPECT_EQ(conn["Password"].toString(), "****");

    // Restoring the fixture's account must make the next plain run succeed again.
    ASSERT_EQ(run({"settings", "set", QString("connection.UserName=") + kUser,
                   QString("connection.Password=") + kPassword})
                  .exitCode,
              0);
    EXPECT_EQ(run({"settings"}).exitCode, 0) << "the stored account reaches the router again";
}

// The file-type options change this user's defaults at once (the user's mimeapps.list), and
// giving one up brings back the program that was the default before.
TEST_F(FvctlSettings, FileTypeOptionsTakeEffectForThisUser) {
    ScratchDir xdg;
    // This builds a private XDG tree: the program's desktop entry, and a mimeapps.list that names
    // another program as the earlier torrent default. XDG_DATA_DIRS points at a folder that does
    // not exist, so no system-wide entries are seen. FileTypeDefaults reads the same folders from
    // inside the test.
    ASSERT_TRUE(QDir().mkpath(xdg.file("share/applications")));
    ASSERT_TRUE(AtomicFile::write(xdg.file("share/applications/com.ferrovane.Ferrovane.desktop"),
                                  "[Desktop Entry]\nType=Application\nName=F\nExec=true\n"));
    ASSERT_TRUE(QDir().mkpath(xdg.file("config")));
    ASSERT_TRUE(AtomicFile::write(xdg.file("config/mimeapps.list"),
                                  "[Default Applications]\n"
                                  "application/x-bittorrent=transmission-gtk.desktop;\n"));
    environment = {{"XDG_CONFIG_HOME", xdg.file("config")},
                   {"XDG_DATA_HOME", xdg.file("share")},
                   {"XDG_DATA_DIRS", xdg.file("none")}};
    FileTypeDefaults defaults({xdg.file("config"), {xdg.file("share")}});
    const QString torrent = FileTypeDefaults::kTorrentType;
    const QString nzb = FileTypeDefaults::kNzbType;

    FvctlResult r = run({"settings", "set", "connection.AssBt=1", "connection.AssNZB=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(defaults.currentDefault(torrent), FileTypeDefaults::kDesktopId);
    EXPECT_EQ(defaults.currentDefault(nzb), FileTypeDefaults::kDesktopId);

    // Giving up only the torrent type restores the earlier default for torrents, while NZB stays
    // with this program.
    r = run({"settings", "set", "connection.AssBt=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(defaults.currentDefault(torrent), "transmission-gtk.desktop");
    EXPECT_EQ(defaults.currentDefault(nzb), FileTypeDefaults::kDesktopId);
    EXPECT_TRUE(applyWrites().empty()) << "the router is not asked";
}

// Wrong arguments (exit 1) and values a setup page would not take (exit 2, each named with
// its reason): nothing reaches the router or the settings file.
TEST_F(FvctlSettings, BadArgumentsAskNothing) {
    // Usage errors exit with kExitUsage and rejected values with kExitBadInput, and each expected
    // message must appear on stderr. Keys are case-sensitive, so "down_rate" is unknown. A bad key
    // or value stops the whole call, even a valid key given alongside it: Down_rate=1 and
    // connection.ServerPort=8082 are not applied either. When several values are bad, each is
    // reported.
    const QByteArray settingsBefore = readSettingsFile();
    const struct {
        QStringList args;
        int exitCode;
        std::vector<const char*> messages;
    } cases[] = {
        {{"settings", "set", "Down_rate=1", "Colour=blue"},
         cli::kExitUsage,
         {"unknown settings key \"Colour\""}},
        {{"settings", "set", "down_rate=1"},
         cli::kExitUsage,
         {"unknown settings key \"down_rate\""}},
        {{"settings", "set", "Down_rate"}, cli::kExitUsage, {"is not KEY=VALUE"}},
        {{"settings", "set"}, cli::kExitUsage, {"at least one KEY=VALUE"}},
        {{"settings", "change", "Down_rate=1"}, cli::kExitUsage, {"unknown settings action"}},
        {{"settings", "set", "connection.Colour=blue"}, cli::kExitUsage, {"unknown settings key"}},
        {{"settings", "set", "connection.ServerPort=70000"},
         cli::kExitBadInput,
         {"from 1 to 65535"}},
        {{"settings", "set", "connection.ServerPort=80a"}, cli::kExitBadInput, {"from 1 to 65535"}},
        {{"settings", "set", "connection.RefreshSeconds=3"}, cli::kExitBadInput, {"from 5 to 180"}},
        {{"settings", "set", "connection.Remote=yes"}, cli::kExitBadInput, {"0 (local) or 1"}},
        {{"settings", "set", "connection.AssBt=yes"},
         cli::kExitBadInput,
         {"connection.AssBt takes 1"}},
        {{"settings", "set", "connection.AssNZB="},
         cli::kExitBadInput,
         {"connection.AssNZB takes 1"}},
        {{"settings", "set", "Max_peer=abc", "Up_rate=-5"},
         cli::kExitBadInput,
         {"Max_peer: \"abc\" is not a whole number from 0 to 999999",
          "Up_rate: \"-5\" is not a whole number from 0 to 999999", "nothing was changed"}},
        {{"settings", "set", "connection.ServerPort=8082", "Peer_port=65536"},
         cli::kExitBadInput,
         {"Peer_port: \"65536\" is not a whole number from 0 to 65535"}},
        {{"settings", "set", "Connections=11"},
         cli::kExitBadInput,
         {"from 0 to 10, which the NZB"}},
        {{"settings", "set", "Down_rate="}, cli::kExitBadInput, {"Down_rate: \"\" is not"}},
        {{"settings", "set", "Enable_dht=yes"},
         cli::kExitBadInput,
         {"Enable_dht: \"yes\" is none"}},
        {{"settings", "set", "Auth_type=3"}, cli::kExitBadInput, {"is none of 0, 1, 2"}},
        {{"settings", "set", "Encryption=1"}, cli::kExitBadInput, {"is none of yes, no"}},
        {{"settings", "set", "Host= "},
         cli::kExitBadInput,
         {"Please key in the USENET Server address."}},
        {{"settings", "set", "Port="},
         cli::kExitBadInput,
         {"Please key in the USENET Server port."}},
    };
    for (const auto& c : cases) {
        const FvctlResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        for (const char* message : c.messages)
            EXPECT_TRUE(r.err.contains(message)) << message << ": " << r.err.toStdString();
    }
    // After every case, no control request was made, the router's values are unchanged, and the
    // settings file is byte-identical.
    EXPECT_TRUE(controlTargets().empty());
    EXPECT_EQ(sim->settings().value("Down_rate"), "0");
    EXPECT_EQ(sim->settings().value("Max_peer"), "240");
    EXPECT_EQ(readSettingsFile(), settingsBefore);

    // What the page would show is what is sent: "+7" as 7.
    const FvctlResult ok = run({"settings", "set", "Max_peer=+7"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(sim->settings().value("Max_peer"), "7");
}

// A wrong stored password exits with kExitRejected. A refused listener makes every form, show,
// JSON or set, exit with kExitRefused and mention "refused". The JSON output still carries
// exitCode and the masked password, and Down_rate=9 never arrives, so it stays 0.
TEST_F(FvctlSettings, RouterFailuresGiveTheirExitCodes) {
    writeSettings(kUser, "wrong");
    const FvctlResult rejected = run({"settings"});
    EXPECT_EQ(rejected.exitCode, cli::kExitRejected) << rejected.err.toStdString();

    writeSettings(kUser, kPassword);
    refuse(true);
    const struct {
        QStringList args;
    } cases[] = {{{"settings"}}, {{"settings", "--json"}}, {{"settings", "set", "Down_rate=9"}}};
    for (const auto& c : cases) {
        const FvctlResult r = run(c.args);
        EXPECT_EQ(r.exitCode, cli::kExitRefused) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("refused")) << r.err.toStdString();
    }
    const FvctlResult json = run({"settings", "--json"});
    const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8());
    EXPECT_EQ(doc["exitCode"].toInt(), cli::kExitRefused) << json.out.toStdString();
    EXPECT_EQ(doc["connection"]["Password"].toString(), "****");
    refuse(false);
    EXPECT_EQ(sim->settings().value("Down_rate"), "0");
}

}  // namespace
}  // namespace fv::test
