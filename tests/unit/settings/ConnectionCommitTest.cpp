/*
 * Checks how connection settings move from form fields into the connection record held by
 * SettingsRecords. Two static helpers of ConnectionCommit are tested on their own: one cuts a
 * local address out of a combo entry, and the other turns a refresh period in seconds into
 * milliseconds. The fixture tests fill a FormState and sometimes write an FVSetup.xml into a
 * scratch folder. They then call SetupDocument's commit methods, either after editing fields or at
 * startup after the connection column was read.
 */
#include "settings/ConnectionCommit.h"

#include "TestEnvironment.h"
#include "form/FormState.h"
#include "router/SettingsRecords.h"
#include "settings/SetupDocument.h"
#include "settings/SetupFieldRules.h"

#include <gtest/gtest.h>
#include <QFile>

namespace fv {
namespace {

// The expectations show the cut falls at the first blank or opening parenthesis. Text with neither
// is kept whole, text that opens with a parenthesis yields an empty address, and only the first of
// several bracketed names matters.
TEST(ConnectionCommitRules, LocalAddressIsCutBeforeTheDeviceName) {
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"192.168.1.1 (FV-Router)", "192.168.1.1"},
        {"192.168.1.1(FV-Router)", "192.168.1.1"},  // no blank: the address stays whole
        {"10.0.0.2  (two blanks)", "10.0.0.2"},
        {"10.0.0.3", "10.0.0.3"},
        {"router.lan", "router.lan"},
        {"(name only)", ""},
        {"", ""},
        {"1.2.3.4 (a) (b)", "1.2.3.4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionCommit::localAddress(c.text), c.address) << c.text;
}

// Empty, non-numeric, zero and negative periods all give the 10000 ms default. An oversized value
// is clamped: 2147483 seconds times 1000 is 2147483000, the largest whole-second count whose
// milliseconds still fit in int32_t.
TEST(ConnectionCommitRules, RefreshPeriodInMilliseconds) {
    const struct {
        const char* seconds;
        int32_t ms;
    } cases[] = {
        {"5", 5000},  {"30", 30000}, {"180", 180000}, {"", 10000},
        {"x", 10000}, {"0", 10000},  {"-4", 10000},   {"99999999999999", 2147483000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionCommit::refreshIntervalMs(c.seconds), c.ms) << c.seconds;
}

// Wraps the given column XML in a declaration and a root element and overwrites the file; a
// failing ASSERT here leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& inner) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<?xml version=\"1.0\"?><root>" + inner + "</root>");
}

// Members are built in declaration order, so the scratch folder, fields and records exist before
// the rules and the document that refer to them.
class Commit : public ::testing::Test {
  protected:
    void SetUp() override { rules.installWithInitialValues(); }
    test::ScratchDir dir;
    FormState fields;
    SetupFieldRules rules{fields, SetupFormKind::SetupPages};
    SettingsRecords records;
    SetupDocument doc{fields, records, SetupFormKind::SetupPages, dir.file("FVSetup.xml")};
};

TEST_F(Commit, FieldsFillTheRecordByMode) {
    // The suffix must start with a dot, so appending it to the DDNS name gives a dotted host name.
    const QString suffix = QLatin1String(ConnectionCommit::kMakerDdnsSuffix);
    ASSERT_TRUE(suffix.startsWith('.'));
    const struct {
        bool remote;
        int choice;
        const char* local;
        QString address;
    } cases[] = {
        {false, 0, "192.168.1.1 (FV)", "192.168.1.1"},
        {false, 1, "192.168.1.7", "192.168.1.7"},
        {true, 0, "", "myfv" + suffix},
        {true, 1, "", "fv.example.org"},
    };
    // The same fixture fields serve every case, so each pass sets every field the commit reads.
    // Local mode takes the combo entry cut at the device name. Remote mode with choice 0 appends
    // the suffix to the DDNS name, and with choice 1 it takes the other address as typed.
    for (const auto& c : cases) {
        fields.setItems("ComboBoxLocalIP_Setup", {c.local});
        fields.setItemIndex("ComboBoxLocalIP_Setup", 0);
        fields.setText("EditDDNSKova_Setup", "myfv");
        fields.setText("EditOthersIP_Setup", "fv.example.org");
        fields.setChecked(c.remote ? "RadioBtnRemote_Setup" : "RadioBtnLocal_Setup", true);
        fields.setItemIndex("RaGpDDNSAddress_Setup", c.choice);
        doc.commitConnectionFields();
        EXPECT_EQ(records.connection().ServerAddress, c.address);
        EXPECT_EQ(records.connection().IsRemote, c.remote);
    }
}

TEST_F(Commit, FieldsFillAccountPortRefreshAndAuthentication) {
    fields.setText("EditFVPort2_Setup", "9000");
    fields.setText("EditFVUs_Setup", "bob");
    fields.setText("EditFVPs_Setup", "pw");
    // An empty refresh field falls back to 10000 ms, the same default refreshIntervalMs gives for
    // empty text.
    fields.setText("EditAufresh_Setup", "");
    fields.setItemIndex("ComboBox_AuthMethod_Setup", 1);
    fields.setChecked("ChkBox_ChkVerAtStart_About", true);
    // Set directly on the record before the commit and expected unchanged afterwards, so the
    // commit leaves this member alone.
    records.editConnection([](ConnectionProfile& c) { c.SessionTokenHeader = "Cookie: x"; });
    doc.commitConnectionFields();
    const ConnectionProfile c = records.connection();
    EXPECT_EQ(c.ServerPort, "9000");
    EXPECT_EQ(c.UserName, "bob");
    EXPECT_EQ(c.Password, "pw");
    EXPECT_EQ(c.RefreshIntervalMs, 10000);
    EXPECT_EQ(c.AuthMethod, 1);
    // No auth port is typed in this test, so 8443 comes from the installed field state and the
    // method choice, not from this body.
    EXPECT_EQ(c.AuthPort, "8443");
    EXPECT_TRUE(c.CheckVersionAtStart);
    EXPECT_EQ(c.SessionTokenHeader, "Cookie: x");
}

// No settings file exists in the scratch folder, so the commit draws on the fields' start values:
// port 8081, admin for both account fields and the 10000 ms default. AuthPort and RouterName, set
// beforehand, must survive.
TEST_F(Commit, AtStartWithoutFileUsesTheStartValues) {
    records.editConnection([](ConnectionProfile& c) {
        c.AuthPort = "untouched";
        c.RouterName = "kept";
    });
    doc.commitConnectionAtStartup();
    const ConnectionProfile c = records.connection();
    EXPECT_FALSE(c.IsRemote);
    EXPECT_EQ(c.ServerAddress, "");
    EXPECT_EQ(c.ServerPort, "8081");
    EXPECT_EQ(c.UserName, "admin");
    EXPECT_EQ(c.Password, "admin");
    EXPECT_EQ(c.RefreshIntervalMs, 10000);
    EXPECT_EQ(c.AuthPort, "untouched");
    EXPECT_EQ(c.RouterName, "kept");
}

TEST_F(Commit, AtStartFromTheFile) {
    const QString suffix = QLatin1String(ConnectionCommit::kMakerDdnsSuffix);
    const struct {
        const char* name;
        const char* inner;
        QString address;
        const char* port;
        const char* user;
        const char* password;
        int32_t refreshMs;
        bool remote;
    } cases[] = {
        {"local with device name",
         "<ConColumn><FVAddressLocal>192.168.1.20 (FV)</FVAddressLocal><Port>8090</Port>"
         "<Autorefresh>30</Autorefresh></ConColumn>",
         "192.168.1.20", "8090", "admin", "admin", 30000, false},
        {"remote DDNS name",
         "<ConColumn><FVRadioRemote>1</FVRadioRemote><FVRemoteRadioNo>0</FVRemoteRadioNo>"
         "<FVAddressRemote0>myfv</FVAddressRemote0><UserName>bob</UserName></ConColumn>",
         "myfv" + suffix, "8081", "bob", "admin", 10000, true},
        {"remote other address",
         "<ConColumn><FVRadioRemote>1</FVRadioRemote><FVRemoteRadioNo>1</FVRemoteRadioNo>"
         "<FVAddressRemote1>fv.example.org</FVAddressRemote1><Password>pw</Password>"
         "</ConColumn>",
         "fv.example.org", "8081", "admin", "pw", 10000, true},
        {"zero refresh does not spin", "<ConColumn><Autorefresh>0</Autorefresh></ConColumn>", "",
         "8081", "admin", "admin", 10000, false},
        {"empty refresh gets the default", "<ConColumn><Autorefresh></Autorefresh></ConColumn>", "",
         "8081", "admin", "admin", 10000, false},
        {"broken file keeps the start values", "<ConColumn><Port>9", "", "8081", "admin", "admin",
         10000, false},
    };
    // Each case builds its own fields, rules, records and document so nothing carries over; they
    // all share one file path, which writeFile truncates first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormState f;
        SetupFieldRules r(f, SetupFormKind::SetupPages);
        r.installWithInitialValues();
        SettingsRecords rec;
        SetupDocument d(f, rec, SetupFormKind::SetupPages, dir.file("FVSetup.xml"));
        writeFile(d.path(), c.inner);
        // Loading must come before the startup commit, because the commit reads the fields the
        // load filled; for the truncated file the load fails and the start values remain.
        d.loadConnectionColumn();
        d.commitConnectionAtStartup();
        const ConnectionProfile info = rec.connection();
        EXPECT_EQ(info.ServerAddress, c.address);
        EXPECT_EQ(info.ServerPort, c.port);
        EXPECT_EQ(info.UserName, c.user);
        EXPECT_EQ(info.Password, c.password);
        EXPECT_EQ(info.RefreshIntervalMs, c.refreshMs);
        EXPECT_EQ(info.IsRemote, c.remote);
    }
}

// No load is called here, yet the file's values are expected in both the given stand-alone window
// and the record, with 30 seconds becoming 30000 ms.
TEST_F(Commit, AtStartFillsAGivenStandAloneWindow) {
    writeFile(doc.path(),
              "<ConColumn><Autorefresh>30</Autorefresh><UserName>u</UserName>"
              "<AuthPort>1</AuthPort></ConColumn>");
    FormState window;
    SetupFieldRules windowRules(window, SetupFormKind::StandAlone);
    windowRules.installWithInitialValues();
    doc.commitConnectionAtStartup(&window);
    EXPECT_EQ(window.text("EditAufresh_Setup"), "30");
    EXPECT_EQ(window.text("EditFVUs_Setup"), "u");
    // The window ends without an auth port field: the commit creates none even though the file
    // holds AuthPort.
    EXPECT_FALSE(window.has("Edit_AuthPort_Setup"));
    EXPECT_EQ(records.connection().RefreshIntervalMs, 30000);
}

}  // namespace
}  // namespace fv
