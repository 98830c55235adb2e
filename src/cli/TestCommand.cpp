/*
 * Runs the setup page's connection test without the window and turns its result into an exit code.
 * execute loads the saved session, builds the login forms over its fields, runs the token fetch
 * and the account check in that order, then reads the message field the two routines write.
 * exitCodeFor compares that text with the known setup messages: an exact match, a prefix match or
 * anything else decides the code.
 */
#include "cli/TestCommand.h"

#include <QCoreApplication>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "router/LoginForms.h"
#include "router/SessionLogin.h"

namespace fv::cli {

// Example: a text beginning with the FormSetupMsg4 text, whatever follows, is rejected; any text
// matching none of the three is treated as offline.
int TestCommand::exitCodeFor(const QString& text, const MessageTexts& texts) {
    if (text == texts[Msg::FormSetupMsg3])
        return kExitOk;
    if (text.startsWith(texts[Msg::FormSetupMsg4]))
        return kExitRejected;
    if (text == texts[Msg::FormSetupMsg5])
        return kExitBusy;
    return kExitOffline;
}

// Without a loadable session there is nothing to test, so the local-files code is returned before
// any router contact.
int TestCommand::execute(const QCommandLineParser&, CliOutput& io) {
    CliSession session;
    QString error;
    if (!session.load(&error)) {
        io.error(error);
        return kExitLocalFiles;
    }
    FormState& fields = session.fields();
    LoginForms forms(fields, nullptr, io.texts());
    const RouterContext ctx(session.records(), *session.context().transport, nullptr, &forms);
    // The page's two routines in their order; their reports land on the page's message label.
    fields.setText(setup_names::kTestMessage, QString());
    fetchSessionToken(ctx, forms.connectionTestHost());
    checkAccount(ctx, forms.connectionTestHost());
    // Delivers queued events so updates the routines posted reach the field before it is read.
    QCoreApplication::sendPostedEvents();
    const QString outcome = fields.text(setup_names::kTestMessage);
    // Neither routine left a report, which is counted as offline.
    if (outcome.isEmpty()) {
        io.error(io.texts()[Msg::FormSetupMsg6]);
        return kExitOffline;
    }
    io.line(outcome);
    return exitCodeFor(outcome, io.texts());
}

}  // namespace fv::cli
