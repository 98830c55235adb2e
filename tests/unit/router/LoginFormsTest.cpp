// The setup area as the login sees it: which entries it reads, which host it asks, and the
// outcome table applied to the form-state model.
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QThread>

#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "router/LoginForms.h"

namespace fv {
namespace {

namespace n = setup_names;

struct ReportCase {
    const char* name;
    LoginReport report;
    bool wizard;
    QString pageText;    // null: label untouched
    QString wizardText;  // null: labels untouched
    int serviceEnabled;  // 1 enabled, 0 disabled, -1 unchanged (left at its start value)
    bool focusPassword;
    MessageTone tone;  // of the labels written
};

std::vector<ReportCase> reportCases() {
    using O = LoginOutcome;
    using C = LoginCheck;
    const QString kHint = QStringLiteral(", ") + MessageTexts::english()[Msg::FormSetupMsg18];
    return {
        {"loginSuccess",
         {C::Login, O::Success, 0},
         false,
         MessageTexts::english()[Msg::FormSetupMsg3],
         QString(),
         1,
         false,
         MessageTone::Success},
        {"loginSuccessWizard",
         {C::Login, O::Success, 0},
         true,
         MessageTexts::english()[Msg::FormSetupMsg3],
         MessageTexts::english()[Msg::FormSetupMsg3],
         1,
         false,
         MessageTone::Success},
        {"loginRejectedOld",
         {C::Login, O::Rejected, 103},
         false,
         MessageTexts::english()[Msg::FormSetupMsg4] + kHint,
         QString(),
         0,
         true,
         MessageTone::Warning},
        {"loginRejectedNew",
         {C::Login, O::Rejected, 104},
         true,
         MessageTexts::english()[Msg::FormSetupMsg4],
         MessageTexts::english()[Msg::FormSetupMsg4],
         0,
         true,
         MessageTone::Warning},
        {"loginBusyWizard",
         {C::Login, O::Busy, 0},
         true,
         MessageTexts::english()[Msg::FormSetupMsg5],
         MessageTexts::english()[Msg::FormSetupMsg4] + kHint,
         0,
         true,
         MessageTone::Warning},
        {"loginOtherWizard",
         {C::Login, O::OtherFailure, 200},
         true,
         MessageTexts::english()[Msg::FormSetupMsg6],
         MessageTexts::english()[Msg::FormSetupMsg4],
         -1,
         true,
         MessageTone::Warning},
        {"accountSuccess",
         {C::AccountCheck, O::Success, 0},
         true,
         QString(),
         QString(),
         -1,
         false,
         MessageTone::Success},
        {"accountRejected",
         {C::AccountCheck, O::Rejected, 0},
         false,
         MessageTexts::english()[Msg::FormSetupMsg4] + kHint,
         QString(),
         0,
         true,
         MessageTone::Warning},
        {"accountBusy",
         {C::AccountCheck, O::Busy, 105},
         false,
         MessageTexts::english()[Msg::FormSetupMsg5],
         QString(),
         0,
         true,
         MessageTone::Warning},
    };
}

class LoginReportTable : public ::testing::TestWithParam<ReportCase> {};

// Each row is applied to a fresh form whose labels start out holding a placeholder, hidden and
// neutral, so the checks below can tell a label applyReport wrote from one it left alone.
TEST_P(LoginReportTable, AppliedToForm) {
    const ReportCase c = GetParam();
    FormState f;
    const QString untouched = "untouched";
    for (const char* label : {n::kTestMessage, n::kWizardFailure1, n::kWizardFailure2}) {
        f.setMessage(label, untouched, MessageTone::Neutral);
        f.setVisible(label, false);
    }
    f.setEnabled(n::kServiceEnable, false);  // start value distinct from "enabled"
    f.setEnabled(n::kServiceDisable, false);
    // Both service buttons start at the opposite of the row's expected end state: a row expecting
    // 0 starts them enabled and a row expecting 1 starts them disabled, so leaving them alone
    // fails either row. Rows with -1 start disabled.
    f.setEnabled(n::kServiceEnable, c.serviceEnabled == 0);
    f.setEnabled(n::kServiceDisable, c.serviceEnabled == 0);
    // Kept for the -1 rows, which expect the buttons to end exactly as they began.
    const bool startEnabled = f.enabled(n::kServiceEnable);

    LoginForms::applyReport(f, c.report, c.wizard);

    // A null pageText means the placeholder must survive, and the label must then also stay
    // hidden.
    EXPECT_EQ(f.text(n::kTestMessage), c.pageText.isNull() ? untouched : c.pageText);
    EXPECT_EQ(f.visible(n::kTestMessage), !c.pageText.isNull());
    if (!c.pageText.isNull()) {
        // Tone is checked only on written labels, because an untouched label keeps the Neutral
        // tone set above.
        EXPECT_EQ(f.tone(n::kTestMessage), c.tone) << "a success reads as one, a failure as one";
    }
    // Both wizard failure labels receive the same text and tone, but only the first one is shown.
    for (const char* label : {n::kWizardFailure1, n::kWizardFailure2}) {
        EXPECT_EQ(f.text(label), c.wizardText.isNull() ? untouched : c.wizardText) << label;
        if (!c.wizardText.isNull()) {
            EXPECT_EQ(f.tone(label), c.tone) << label;
        }
    }
    // The account page says it once.
    EXPECT_EQ(f.visible(n::kWizardFailure1), !c.wizardText.isNull());
    // This holds in every row: the second wizard label may receive text, but it is never made
    // visible.
    EXPECT_FALSE(f.visible(n::kWizardFailure2));
    // For -1 the expectation is the start value captured before applyReport, which is disabled
    // because of the setup above.
    const bool expectedEnabled = c.serviceEnabled < 0 ? startEnabled : c.serviceEnabled == 1;
    EXPECT_EQ(f.enabled(n::kServiceEnable), expectedEnabled);
    EXPECT_EQ(f.enabled(n::kServiceDisable), expectedEnabled);
    // Focus is read from the kActiveControl entry, so a row expecting focus must find the password
    // control's name there.
    EXPECT_EQ(f.text(n::kActiveControl) == n::kPassword, c.focusPassword);
    // The wizard's buttons are the detection's to switch once it has ended.
    EXPECT_FALSE(f.has(n::kFinishButton));
}

// The row's name becomes the test name, so a failure points at the table row.
INSTANTIATE_TEST_SUITE_P(Outcomes, LoginReportTable, ::testing::ValuesIn(reportCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The connection page's fields are read until kPageShowing names the wizard's account sheet. After
// that the user name and password come from the wizard fields.
TEST(LoginForms, InputsFollowThePageShowing) {
    FormState f;
    f.setText(n::kUserName, "pageUser");
    f.setText(n::kPassword, "pagePw");
    f.setText(n::kPort, "8081");
    f.setText(n::kWizardUserName, "wizUser");
    f.setText(n::kWizardPassword, "wizPw");
    // forms keeps f and reads it on each inputs() call, not once at construction. The edit after
    // the switch below shows this.
    LoginForms forms(f);

    LoginInputs in = forms.inputs();
    EXPECT_EQ(in.userName, "pageUser");
    EXPECT_EQ(in.password, "pagePw");
    EXPECT_EQ(in.port, "8081");

    f.setText(n::kPageShowing, n::kWizardAccountSheet);
    in = forms.inputs();
    EXPECT_EQ(in.userName, "wizUser");
    EXPECT_EQ(in.password, "wizPw");
    EXPECT_EQ(in.port, "8081");  // always the connection page's port

    f.setText(n::kPort, "9090");  // later edits reach the snapshot
    EXPECT_EQ(forms.inputs().port, "9090");
}

TEST(LoginForms, HostChoices) {
    struct Case {
        LoginFormSnapshot s;
        QString pageHost;
        QString wizardHost;
    };
    const QString suffix = QLatin1String(n::kDdnsDomainSuffix);
    // Every snapshot starts from the same full set of page and wizard values, and each case then
    // edits only the fields it is about.
    auto snap = [](auto edit) {
        LoginFormSnapshot s;
        s.pageLocalList = "192.168.1.1 (FV-Router)";
        s.pageOtherAddress = "203.0.113.9";
        s.pageDdnsName = "home";
        s.wizardDdnsName = "wizhome";
        s.wizardOtherAddress = "198.51.100.7";
        s.wizardLocalAddress = "192.168.2.1";
        edit(s);
        return s;
    };
    const Case cases[] = {
        {snap([](auto&) {}), "192.168.1.1", "192.168.2.1"},
        {snap([](auto& s) { s.pageLocalList = "10.0.0.1"; }), "10.0.0.1", "192.168.2.1"},
        {snap([](auto& s) { s.pageLocalList = "(x)"; }), "", "192.168.2.1"},
        {snap([](auto& s) {
             // In remote mode, pageDdnsChoice 1 picks the page's other address. The wizard, when
             // remote but not by name, picks its own other address.
             s.pageRemote = true;
             s.pageDdnsChoice = 1;
             s.wizardRemote = true;
         }),
         "203.0.113.9", "198.51.100.7"},
        {snap([](auto& s) {
             s.pageRemote = true;
             // pageDdnsChoice 0, and wizardRemoteByName, switch to the DDNS name with the fixed
             // domain suffix appended, for example "home" becoming "home" + kDdnsDomainSuffix.
             s.pageDdnsChoice = 0;
             s.wizardRemote = true;
             s.wizardRemoteByName = true;
         }),
         "home" + suffix, "wizhome" + suffix},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoginForms::pageHostOf(c.s), c.pageHost);
        EXPECT_EQ(LoginForms::wizardHostOf(c.s), c.wizardHost);
    }
}

// report() is called from a worker thread and the form must not change until this thread runs its
// event loop.
TEST(LoginForms, ReportFromWorkerLandsOnUiThread) {
    FormState f;
    LoginForms forms(f);
    QThread* worker = QThread::create([&forms] {
        forms.report({LoginCheck::Login, LoginOutcome::OtherFailure, 200});
    });
    worker->start();
    // The worker has finished by this point, so any change made straight from report() would
    // already be visible in the next check.
    worker->wait();
    delete worker;
    EXPECT_FALSE(f.has(n::kTestMessage));  // not applied off the UI thread
    // Only now is the queued report delivered on the thread that owns forms. A Login OtherFailure
    // then writes the text for message 6 to the test label.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.text(n::kTestMessage), MessageTexts::english()[Msg::FormSetupMsg6]);
}

}  // namespace
}  // namespace fv
