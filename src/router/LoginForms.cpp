/*
 * Keeps a copy of the setup form's login fields that worker threads can read, and carries their
 * results back to the form. refresh rebuilds the snapshot on the UI thread on each control change
 * and stores it under the mutex. snapshot, inputs and the host getters work on a copy of it, so a
 * worker never touches the form. post and report route changes to the form's thread and drop them
 * once the form is gone, and applyReport turns a login result into page and wizard messages.
 */
#include "router/LoginForms.h"

#include <QMetaObject>
#include <QThread>

#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"

namespace fv {

namespace n = setup_names;

LoginForms::LoginForms(FormState& setup, QObject* parent, const MessageTexts& texts)
    : QObject(parent), texts_(&texts), form_(&setup) {
    refresh();
    // controlChanged is emitted on the UI thread, where this object lives.
    connect(&setup, &FormState::controlChanged, this, [this](const QString&) { refresh(); });
}

void LoginForms::refresh() {
    // Once the form is destroyed, the last snapshot stays as it was.
    if (!form_)
        return;
    const FormState& f = *form_;
    LoginFormSnapshot s;
    s.accountStepShown = f.text(n::kPageShowing) == QLatin1String(n::kWizardAccountSheet);
    s.pageUser = f.text(n::kUserName);
    s.pagePassword = f.text(n::kPassword);
    s.pagePort = f.text(n::kPort);
    s.wizardUser = f.text(n::kWizardUserName);
    s.wizardPassword = f.text(n::kWizardPassword);
    s.pageRemote = f.checked(n::kRemote) && !f.checked(n::kLocal);
    s.pageDdnsChoice = f.itemIndex(n::kDdnsChoice);
    s.pageLocalList = f.text(n::kLocalAddressList);
    s.pageOtherAddress = f.text(n::kOtherAddress);
    s.pageDdnsName = f.text(n::kDdnsName);
    s.wizardRemote = f.checked(n::kWizardRemote);
    s.wizardRemoteByName = f.checked(n::kWizardRemoteByName);
    s.wizardDdnsName = f.text(n::kWizardDdnsName);
    s.wizardOtherAddress = f.text(n::kWizardOtherAddress);
    s.wizardLocalAddress = f.text(n::kWizardLocalAddress);
    // The snapshot is built unlocked and only the move is locked, so readers wait just for that.
    std::lock_guard lock(mutex_);
    snapshot_ = std::move(s);
}

LoginFormSnapshot LoginForms::snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

LoginInputs LoginForms::inputsOf(const LoginFormSnapshot& s) {
    // The port always comes from the page, even while the wizard's account step supplies the name
    // and password.
    if (s.accountStepShown)
        return {s.wizardUser, s.wizardPassword, s.pagePort};
    return {s.pageUser, s.pagePassword, s.pagePort};
}

QString LoginForms::wizardHostOf(const LoginFormSnapshot& s) {
    if (s.wizardRemote && s.wizardRemoteByName)
        return s.wizardDdnsName + QLatin1String(n::kDdnsDomainSuffix);
    if (s.wizardRemote)
        return s.wizardOtherAddress;
    return s.wizardLocalAddress;
}

QString LoginForms::pageHostOf(const LoginFormSnapshot& s) {
    if (s.pageRemote) {
        // Choice 1 takes the typed address; any other index uses the DDNS name plus the domain
        // suffix.
        if (s.pageDdnsChoice == 1)
            return s.pageOtherAddress;
        return s.pageDdnsName + QLatin1String(n::kDdnsDomainSuffix);
    }
    // Entries read "address (router name)". A typed address without the bracket is taken
    // whole rather than becoming an empty host.
    const int bracket = s.pageLocalList.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return s.pageLocalList.trimmed();
    return s.pageLocalList.left(std::max(0, bracket - 1)).trimmed();
}

LoginInputs LoginForms::inputs() const {
    return inputsOf(snapshot());
}

QString LoginForms::wizardHost() const {
    return wizardHostOf(snapshot());
}

QString LoginForms::connectionTestHost() const {
    const LoginFormSnapshot s = snapshot();
    // The host and the choice of form both come from one snapshot, so they cannot disagree.
    return s.accountStepShown ? wizardHostOf(s) : pageHostOf(s);
}

void LoginForms::post(std::function<void(FormState&)> change) {
    QPointer<FormState> form = form_;
    auto apply = [form, change = std::move(change)] {
        if (form)
            change(*form);
    };
    // On the owner thread the change runs at once; from a worker it is queued to this object's
    // thread, where the QPointer check then runs.
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
}

void LoginForms::report(const LoginReport& report) {
    // The wizard flag is read when the report is made, not when the queued change runs; texts must
    // outlive that queued call.
    const bool wizard = snapshot().accountStepShown;
    const MessageTexts* texts = texts_;
    post([report, wizard, texts](FormState& f) { applyReport(f, report, wizard, *texts); });
}

void LoginForms::showWizardAccountResult(FormState& form, const QString& text, MessageTone tone) {
    // Both lines carry the result; one shows it, or the page would say it twice.
    for (const char* label : {n::kWizardFailure1, n::kWizardFailure2})
        form.setMessage(label, text, tone);
    form.setVisible(n::kWizardFailure1, true);
    form.setVisible(n::kWizardFailure2, false);
}

void LoginForms::applyReport(FormState& f, const LoginReport& r, bool accountStepShown,
                             const MessageTexts& texts) {
    const bool login = r.check == LoginCheck::Login;
    // A successful check other than Login shows nothing.
    if (r.outcome == LoginOutcome::Success && !login)
        return;
    const QString hint =
        r.serviceLevel <= 103 ? QStringLiteral(", ") + texts[Msg::FormSetupMsg18] : QString();
    QString pageText;
    QString wizardText = texts[Msg::FormSetupMsg4] + hint;
    switch (r.outcome) {
        case LoginOutcome::Success:
            pageText = texts[Msg::FormSetupMsg3];
            wizardText = texts[Msg::FormSetupMsg3];
            break;
        case LoginOutcome::Rejected:
            pageText = texts[Msg::FormSetupMsg4] + hint;
            break;
        case LoginOutcome::Busy:
            pageText = texts[Msg::FormSetupMsg5];
            break;
        case LoginOutcome::OtherFailure:
            pageText = texts[Msg::FormSetupMsg6];
            break;
    }
    const MessageTone tone =
        r.outcome == LoginOutcome::Success ? MessageTone::Success : MessageTone::Warning;
    f.setVisible(n::kTestMessage, true);
    f.setMessage(n::kTestMessage, pageText, tone);
    if (accountStepShown)
        showWizardAccountResult(f, wizardText, tone);
    // On the account page the detection that ran this test goes on; it shows Finish once it
    // has ended, never under its busy overlay.
    if (r.outcome == LoginOutcome::Success) {
        f.setEnabled(n::kServiceEnable, true);
        f.setEnabled(n::kServiceDisable, true);
        return;
    }
    // Rejected and Busy disable both service options, while OtherFailure leaves them as they were.
    // Every failure then sets the active control to the password field.
    if (r.outcome != LoginOutcome::OtherFailure) {
        f.setEnabled(n::kServiceEnable, false);
        f.setEnabled(n::kServiceDisable, false);
    }
    f.setText(n::kActiveControl, n::kPassword);
}

}  // namespace fv
