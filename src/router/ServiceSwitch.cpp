/*
 * Switches the router's service on or off through a utility library, one request at a time.
 * Requests queue up, and each runs on the TaskRunner against a copy of the connection profile. Its
 * completion records whether the account was accepted, passes on the result and starts the next
 * request. Host and account are sent only until they are first accepted. The switch and the
 * running task share State, so destroying the switch stops all reporting without freeing what the
 * task still uses.
 */
#include "router/ServiceSwitch.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "platform/DebugLog.h"

namespace fv {
namespace {

constexpr int kDefaultHttpsPort = 8443;

}  // namespace

// Anything but "https" gives port 80 with flag 0. For "https" the trimmed port text is used when
// it parses as an integer, so " 9443 " gives 9443 while "" or "84x" gives 8443; the flag is 1.
UtilityAddress utilityAddressFor(const QString& authMethod, const QString& authPortText) {
    if (authMethod != QLatin1String("https"))
        return {80, 0};
    bool isNumber = false;
    const int port = authPortText.trimmed().toInt(&isNumber);
    return {isNumber ? port : kDefaultHttpsPort, 1};
}

// What the worker and the queue share. The worker keeps it alive while it runs, so a switch
// destroyed mid-request never frees the handle or the calls under it.
struct ServiceSwitch::State {
    struct Waiting {
        ServiceSwitchRequest request;
        Done done;
    };

    State(TaskRunner& r, SettingsRecords& rec, Options o)
        : runner(&r),
          records(&rec),
          calls(std::move(o.calls)),
          settleMs(o.settleMs),
          handle(PELUtil_Init(0, 0, 0, nullptr)) {}
    // The handle is freed only when the last holder of the State lets go, which may be a task that
    // finishes after the switch is gone.
    ~State() {
        if (handle)
            PELUtil_FreeHandle(handle);
    }

    struct Sent {
        int result = PELUTIL_E_NETWORK;
        bool accepted = false;  // the router has accepted the account (now or before)
    };

    // Worker side: the library's handle and its calls. Whether the account was accepted goes
    // back in the result; the done callback keeps it.
    Sent execute(const ServiceSwitchRequest& request, const ConnectionProfile& account,
                 bool acceptedBefore) {
        Sent sent;
        sent.accepted = acceptedBefore;
        // Once accepted, the host and account are not sent again. Acceptance rests on the
        // authorization call alone; hostResult is only logged.
        if (!acceptedBefore) {
            const UtilityAddress address =
                utilityAddressFor(request.authMethod, request.authPortText);
            const std::string host = account.ServerAddress.toStdString();
            const std::string user = account.UserName.toStdString();
            const std::string password = account.Password.toStdString();
            const int hostResult =
                calls.hostAddress(handle, host.c_str(), address.port, address.https);
            const int authResult = calls.authorization(handle, user.c_str(), password.c_str());
            DebugLog::write(QString("ServiceSwitch: host %1 https %2 -> %3, account -> %4")
                                .arg(address.port)
                                .arg(address.https)
                                .arg(hostResult)
                                .arg(authResult));
            sent.accepted = authResult == PELUTIL_OK;
        }
        // The settle pause runs before every enable call, whether or not the account was just
        // sent.
        if (settleMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sent.result = calls.enableService(handle, request.enable ? 1 : 0);
        DebugLog::write(
            QString("ServiceSwitch: enable %1 -> %2").arg(request.enable ? 1 : 0).arg(sent.result));
        return sent;
    }

    // UI-thread side.
    TaskRunner* runner;
    SettingsRecords* records;
    std::deque<Waiting> waiting;
    // True from dispatch until startNext finds the queue empty. request() starts work only while
    // it is false, so only one call runs at a time.
    bool running = false;
    bool switchGone = false;  // the ServiceSwitch was destroyed: nothing more is reported

    const UtilityCalls calls;
    const int settleMs;
    const PELHANDLE handle;
    // Only ever set to true, and only by a completion. It is read at dispatch and through
    // accountAccepted.
    std::atomic<bool> accepted{false};
};

ServiceSwitch::ServiceSwitch(TaskRunner& runner, SettingsRecords& records)
    : ServiceSwitch(runner, records, Options{}) {}

ServiceSwitch::ServiceSwitch(TaskRunner& runner, SettingsRecords& records, Options options)
    : state_(std::make_shared<State>(runner, records, std::move(options))) {}

// Queued requests are dropped and their done is never called. The running request's completion
// returns early, and the State lives on until that task releases it.
ServiceSwitch::~ServiceSwitch() {
    state_->switchGone = true;
    state_->waiting.clear();
}

void ServiceSwitch::request(const ServiceSwitchRequest& request, Done done) {
    state_->waiting.push_back({request, std::move(done)});
    if (!state_->running)
        startNext(state_);
}

bool ServiceSwitch::accountAccepted() const {
    return state_->accepted.load();
}

bool ServiceSwitch::busy() const {
    return state_->running || !state_->waiting.empty();
}

void ServiceSwitch::startNext(const std::shared_ptr<State>& state) {
    if (state->waiting.empty()) {
        state->running = false;
        return;
    }
    State::Waiting next = std::move(state->waiting.front());
    state->waiting.pop_front();
    state->running = true;
    // The profile and the accepted flag are copied at dispatch, so edits made while a call runs
    // apply only to later requests.
    const ConnectionProfile account = state->records->connection();
    // The worker closure writes the result into this shared object and the completion closure
    // reads it from there.
    auto sent = std::make_shared<State::Sent>();
    state->runner->run(
        [state, request = next.request, account, acceptedBefore = state->accepted.load(), sent] {
            *sent = state->execute(request, account, acceptedBefore);
        },
        [state, sent, done = std::move(next.done)] {
            if (state->switchGone)
                return;
            if (sent->accepted)
                state->accepted = true;
            if (done)
                done(sent->result);
            // done may have destroyed the switch, so this is checked again before chaining to the
            // next request.
            if (!state->switchGone)
                startNext(state);
        });
}

}  // namespace fv
