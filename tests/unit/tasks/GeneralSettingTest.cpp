/*
 * Tests the general-settings read in three parts. The first is parsing the router's quoted list
 * into download disk, download folder and router name. The second is applying a result to the
 * stored values and the session. The third is the single request the read sends. The worker's
 * execute only returns a result, and the separate apply step writes the values and may clear the
 * session token. The tests therefore call execute and apply in that order and check the state
 * between the two calls.
 */
#include <gtest/gtest.h>

#include "TaskTestDoubles.h"
#include "platform/DebugLog.h"
#include "tasks/GeneralSettingsRead.h"

namespace fv {
namespace {

using Values = GeneralSettingsValues::Values;

// Builds a bracketed list of count quoted items v0, v1 and so on, with item6 and item15 put at
// positions 6 and 15. For example, count 3 gives ["v0","v1","v2"] and leaves both chosen items
// out, while count 10 holds item6 but not item15.
std::string generalReply(const std::string& item6, const std::string& item15, int count = 16) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        std::string item = i == 6 ? item6 : i == 15 ? item15 : "v" + std::to_string(i);
        text += (i ? "," : "") + std::string("\"") + item + "\"";
    }
    return text + "]";
}

TEST(GeneralSetting, ParseReturnTextTable) {
    // These values are set before each parse, so cases that keep the old values can be told apart
    // from cases that write blanks.
    const Values old{QStringLiteral("oldDisk"), QStringLiteral("\\old"), QStringLiteral("oldName")};
    // The expected values show how item 6 is split. /tmp/mnt/sda1/Download/Complete gives disk
    // sda1 and folder \Download\Complete with backslashes. A path ending at the disk leaves the
    // disk empty and puts sdc1 in the folder field. A two-character path blanks both. Ten items
    // keep the old values without logging, while three items or an empty reply keep them and log
    // the short-reply line.
    const struct {
        const char* what;
        std::string reply;
        Values expected;
        bool logsShort;
    } cases[] = {
        {"usual folder",
         generalReply("/tmp/mnt/sda1/Download/Complete", "Router-1"),
         {"sda1", "\\Download\\Complete", "Router-1"},
         false},
        {"one folder", generalReply("/tmp/mnt/sdb2/Data", "R2"), {"sdb2", "\\Data", "R2"}, false},
        {"disk without folder", generalReply("/tmp/mnt/sdc1", "R3"), {"", "sdc1", "R3"}, false},
        {"short item 6", generalReply("/a", "R4"), {"", "", "R4"}, false},
        {"name with blanks, quoted",
         generalReply("/tmp/mnt/sda1/x", "My Router, 2"),
         {"sda1", "\\x", "My Router, 2"},
         false},
        {"10 items keep the old values", generalReply("/tmp/mnt/sda1/x", "N", 10), old, false},
        {"3 items keep them and log", generalReply("/tmp/mnt/sda1/x", "N", 3), old, true},
        {"empty reply", "", old, true},
    };
    // One records object serves every case; these cases are checked only on the values that apply
    // writes.
    SettingsRecords records;
    for (const auto& c : cases) {
        LogCapture log;
        GeneralSettingsValues values;
        values.set(old);
        GeneralSettingsRead::Result result;
        // The result is built from the parse alone, so no gateway is involved here.
        result.values = GeneralSettingsRead::parseReturnText(c.reply);
        GeneralSettingsRead::apply(result, records, values);
        EXPECT_EQ(values.get().DownloadDisk, c.expected.DownloadDisk) << c.what;
        EXPECT_EQ(values.get().DownloadFolder, c.expected.DownloadFolder) << c.what;
        EXPECT_EQ(values.get().GeneralRouterName, c.expected.GeneralRouterName) << c.what;
        EXPECT_EQ(log.contains("TFVPageGeneralSettingThread::ParseReturnText():<6"), c.logsShort)
            << c.what;
    }
}

TEST(GeneralSetting, FailureRulesForTheSession) {
    // Among these failures, only the 307 redirect makes apply drop the session token. Refused,
    // read timed out and a 500 status all keep it.
    const struct {
        HttpResponse failure;
        bool sessionKept;
    } cases[] = {
        {test::answered(307, "HTTP/1.1 307 Temporary Redirect"), false},
        {test::transportFailure(TransportError::Refused), true},
        {test::transportFailure(TransportError::ReadTimedOut), true},
        {test::answered(500, "HTTP/1.1 500 Internal Server Error"), true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        test::FakeGateway gateway([&](const RouterRequest&) { return c.failure; });
        SettingsRecords records;
        records.setSessionTokenHeader(QStringLiteral("Cookie: AuthByPasswd=abc"));
        GeneralSettingsValues values;
        const GeneralSettingsRead::Result result = GeneralSettingsRead(gateway, records).execute();
        EXPECT_FALSE(result.answered);
        EXPECT_FALSE(records.sessionTokenHeader().isEmpty()) << "the worker ends no session";
        // Only apply, called after execute, may clear the token, which is why the token is checked
        // both before and after this call.
        GeneralSettingsRead::apply(result, records, values);
        EXPECT_EQ(!records.sessionTokenHeader().isEmpty(), c.sessionKept)
            << c.failure.failureText();
        EXPECT_TRUE(log.contains(std::string("TFVPageGeneralSettingThread - http connect fault!; "
                                             "E.Message = ") +
                                 c.failure.failureText()));
        ASSERT_EQ(gateway.requests().size(), 1u);
        const RouterRequest r = gateway.requests()[0];
        // The path is pinned with its doubled slashes, exactly as the read sends it.
        EXPECT_EQ(r.pathAndQuery,
                  "//ferrovane//fv_apply.cgi?action_mode=initial&download_type=General&t=7");
        // These timeouts are 2000 ms each, half of the report fetch's, and the read asks for no
        // login first.
        EXPECT_EQ(r.connectTimeoutMs, 2000);
        EXPECT_EQ(r.readTimeoutMs, 2000);
        EXPECT_FALSE(r.loginFirst);
    }
}

// Runs the same parse end to end. Execute returns the values without storing them, and apply then
// writes sda1, \D and Box.
TEST(GeneralSetting, SuccessStoresTheValues) {
    test::FakeGateway gateway([](const RouterRequest&) {
        return test::FakeGateway::ok(generalReply("/tmp/mnt/sda1/D", "Box"));
    });
    SettingsRecords records;
    GeneralSettingsValues values;
    const GeneralSettingsRead::Result result = GeneralSettingsRead(gateway, records).execute();
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(values.get(), Values{}) << "the worker stores nothing";
    GeneralSettingsRead::apply(result, records, values);
    EXPECT_EQ(values.get(), (Values{"sda1", "\\D", "Box"}));
}

}  // namespace
}  // namespace fv
