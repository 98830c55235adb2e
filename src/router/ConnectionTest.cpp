/*
 * Runs the router connection test on worker threads, a session-token check and then an account
 * check, each reaching the setup form only through the forms' post. Exceptions from either check
 * are caught on the worker. start orders the two checks with a promise. startLogin runs the token
 * check alone on a self-deleting QThread, and waitForThreadEnd waits on such a thread for a
 * bounded time.
 */
#include "router/ConnectionTest.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>

#include "form/SetupControlNames.h"
#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"
#include "platform/WorkerThread.h"
#include "router/LoginForms.h"
#include "router/SessionLogin.h"

namespace fv {

namespace n = setup_names;

void ConnectionTest::runTokenCheck(const RouterContext& ctx) {
    try {
        fetchSessionToken(ctx, ctx.forms->connectionTestHost());
    } catch (...) {
        DebugLog::write("catch error : in GetTokenThread");
    }
    // The test buttons, the OK and Apply panels and the other tabs are re-enabled whether or not
    // the token fetch threw.
    ctx.forms->post([](FormState& f) {
        for (const char* name : {n::kTestButton, n::kDetectButton, n::kOkPanel, n::kApplyPanel,
                                 n::kBitTorrentTab, n::kNzbTab, n::kAboutTab})
            f.setEnabled(name, true);
    });
}

void ConnectionTest::runAccountCheck(const RouterContext& ctx) {
    try {
        checkAccount(ctx, ctx.forms->connectionTestHost());
    } catch (...) {
        // Only a thrown check reaches here; the page then shows the generic failure text as a
        // warning.
        const QString failed = ctx.forms->texts()[Msg::FormSetupMsg6];
        ctx.forms->post([failed](FormState& f) {
            f.setVisible(n::kTestMessage, true);
            f.setMessage(n::kTestMessage, failed, MessageTone::Warning);
        });
    }
}

ThreadWaitResult ConnectionTest::waitForThreadEnd(QThread* thread, int ms) {
    if (!thread) {
        DebugLog::write(
            QStringLiteral("WaitForThreadEnd():Send FAILED; Error: %1\r\n").arg(EINVAL));
        return ThreadWaitResult::Failed;
    }
    // wait returns true if the thread finished within ms, and QThread::wait also returns true for
    // a thread that was never started.
    const bool signaled = thread->wait(QDeadlineTimer(ms));
    logWaitOutcome(signaled);
    return signaled ? ThreadWaitResult::Signaled : ThreadWaitResult::TimedOut;
}

void ConnectionTest::logWaitOutcome(bool signaled) {
    DebugLog::write(signaled
                        ? "WaitForThreadEnd():The state of the specified object is signaled.\r\n"
                        : "WaitForThreadEnd():The time-out interval elapsed, and the object's "
                          "state is nonsignaled.\r\n");
}

QThread* ConnectionTest::makeThread(std::function<void()> routine) {
    QThread* thread = QThread::create(std::move(routine));
    // The thread deletes itself once finished, so the returned pointer must not be used after
    // that.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    return thread;
}

void ConnectionTest::start(const RouterContext& ctx) {
    // The account check starts when the login has ended, or after 1000 ms. That wait runs on
    // the account check's own worker, not here: the window keeps painting (and the wizard's
    // busy overlay turning) while the router takes its time.
    auto loginEnded = std::make_shared<std::promise<void>>();
    std::shared_future<void> ended = loginEnded->get_future().share();
    WorkerThread::start(nullptr, [ctx, loginEnded] {
        runTokenCheck(ctx);
        loginEnded->set_value();
    });
    WorkerThread::start(nullptr, [ctx, ended] {
        // The account check runs either way; after a time-out the token check may still be running
        // beside it.
        const bool signaled =
            ended.wait_for(std::chrono::milliseconds(1000)) == std::future_status::ready;
        logWaitOutcome(signaled);
        runAccountCheck(ctx);
    });
}

void ConnectionTest::startLogin(const RouterContext& ctx) {
    makeThread([ctx] { runTokenCheck(ctx); })->start();
}

bool ConnectionTest::testServiceForWizard(const RouterContext& ctx) {
    const QString host = ctx.forms->wizardHost();
    // Called off the UI thread, both posts are queued, so the button is disabled and re-enabled in
    // that order around the test.
    ctx.forms->post([](FormState& f) { f.setEnabled(n::kWizardAutoDetect, false); });
    const bool found = testService(ctx, host);
    ctx.forms->post([](FormState& f) { f.setEnabled(n::kWizardAutoDetect, true); });
    return found;
}

}  // namespace fv
