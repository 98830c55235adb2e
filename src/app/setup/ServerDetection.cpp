/*
 * Drives router detection on the setup form. start() launches the network search and arms a timer.
 * When the timer fires, onTimer copies the found routers into a Walk, and walkRow probes them one
 * at a time on the task runner, each result coming back through rowProbed. A found router fills
 * the form; on the wizard's account page it also goes through a connection test, a WAN address
 * read and, when needed, DDNS setup before the next row. finish() runs after the last row, writes
 * the outcome and re-enables the controls. Each deferred step holds a weak pointer to its Walk, so
 * a new start() or the detection's destruction makes old callbacks return without effect.
 */
#include "app/setup/ServerDetection.h"

#include <QTimer>
#include <chrono>
#include <thread>
#include <vector>

#include "discovery/AddressMath.h"
#include "discovery/DdnsName.h"
#include "discovery/RouterSearch.h"
#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "platform/DebugLog.h"
#include "platform/TaskRunner.h"
#include "platform/Timer.h"
#include "router/AppListProbe.h"
#include "router/LoginForms.h"
#include "router/ProbeResults.h"
#include "router/ProbeScratch.h"
#include "router/ServiceSwitch.h"
#include "router/SessionLogin.h"

namespace fv {
namespace {

constexpr const char* kWizardDetect = setup_names::kWizardDetectMessage;
constexpr const char* kWizardDetect2 = setup_names::kWizardDetectFailure;
// Emptied at the start of each walk so entries from an earlier detection do not remain.
constexpr const char* kAddressLists[] = {
    setup_names::kLocalAddressList, setup_names::kComboBoxFVPort,
    setup_names::kComboBoxLocalIPWizard1, setup_names::kComboBoxFVPortWizard1};
// Disabled while a detection runs.
constexpr const char* kBusyControls[] = {setup_names::kDetectButton,  setup_names::kTestButton,
                                         setup_names::kOkPanel,       setup_names::kApplyPanel,
                                         setup_names::kBitTorrentTab, setup_names::kNzbTab,
                                         setup_names::kAboutTab};

// Appends without checking for duplicates.
void addItem(FormState& form, const QString& list, const QString& entry) {
    form.setItems(list, form.items(list) << entry);
}

}  // namespace

// One detection's walk; callbacks that outlive it (or the detection) find it gone.
struct ServerDetection::Walk {
    // A copy of the search table taken when the timer fired; the indices passed between steps
    // refer to it.
    std::vector<DiscoveredRouter> rows;
    bool found = false;
    // Cleared by finish() or by a failed wizard connection test; running() reads it.
    bool running = true;
    // The probe's service level when the walk began; 104 or more picks the shorter failure message
    // in afterConnectionTest.
    int versionLevel = 0;
    PELHANDLE handle = nullptr;  // the library, pointed at the router on the account page

    // The library handle is created by the first wizard connection test and freed together with
    // the walk.
    ~Walk() {
        if (handle)
            PELUtil_FreeHandle(handle);
    }
};

ServerDetection::ServerDetection(Parts parts, Hooks hooks)
    : ServerDetection(std::move(parts), std::move(hooks), Options{}) {}

ServerDetection::ServerDetection(Parts parts, Hooks hooks, Options options)
    : parts_(std::move(parts)), hooks_(std::move(hooks)), options_(std::move(options)) {
    if (!options_.after)
        options_.after = [this](int ms, std::function<void()> then) {
            // A step is never run for a detection that has gone.
            QTimer::singleShot(ms, &parts_.setup, std::move(then));
        };
    // The timer's handler captures this; the destructor clears it again.
    parts_.timer.setHandler([this] { onTimer(); });
}

ServerDetection::~ServerDetection() {
    // Disarms and unhooks the timer so it cannot call into a destroyed detection.
    parts_.timer.setEnabled(false);
    parts_.timer.setHandler(nullptr);
}

bool ServerDetection::running() const {
    // True from start() until the walk ends: first while the timer waits for the search, then
    // while the walk runs.
    return parts_.timer.enabled() || (walk_ && walk_->running);
}

bool ServerDetection::found() const {
    return walk_ && walk_->found;
}

bool ServerDetection::wizardOnAccountPage() const {
    return parts_.wizard.on(WizardPage::Account);
}

void ServerDetection::enableControls(bool on) {
    for (const char* name : kBusyControls)
        parts_.setup.setEnabled(name, on);
}

void ServerDetection::start() {
    FormState& f = parts_.setup;
    const MessageTexts& t = parts_.texts;
    f.setMessage(setup_names::kDetectMessage, t[Msg::FormSetupMsg0], MessageTone::Neutral);
    f.setVisible(setup_names::kDetectMessage, true);
    if (wizardOnAccountPage()) {
        f.setMessage(kWizardDetect, t[Msg::FormSetupMsg0], MessageTone::Neutral);
        f.setVisible(kWizardDetect, true);
        f.setVisible(kWizardDetect2, false);
    }
    f.setText(setup_names::kTestMessage, QString());
    // Dropping the old walk expires the weak pointers its pending callbacks hold, so they return
    // without effect.
    walk_.reset();
    parts_.search.search();
    parts_.timer.setEnabled(true);
    enableControls(false);
}

void ServerDetection::onTimer() {
    FormState& f = parts_.setup;
    for (const char* list : kAddressLists)
        f.setItems(list, {});
    // Disabled before the walk starts, so the timer fires once per start().
    parts_.timer.setEnabled(false);
    const DiscoveredRouterTable& table = parts_.search.table();
    DebugLog::write(QStringLiteral("TimerFVDetect_Main_SetupTimer(),Count:%1").arg(table.count()));
    walk_ = std::make_shared<Walk>();
    walk_->rows = table.rows();
    walk_->versionLevel = parts_.probe.serviceLevel();
    walkRow(0);
}

void ServerDetection::walkRow(std::size_t index) {
    if (index >= walk_->rows.size()) {
        finish();
        return;
    }
    const QString ip = walk_->rows[index].ipAddress;
    const FormState& f = parts_.setup;
    // A negative item index, such as no selection, is raised to 0.
    const ProbeTarget target{std::max(0, f.itemIndex(setup_names::kComboBoxAuthMethod)),
                             f.text(setup_names::kEditAuthPort)};
    const RouterContext ctx = parts_.probeContext;
    auto port = std::make_shared<QString>();
    auto passed = std::make_shared<bool>(false);
    auto learnt = std::make_shared<ProbeState>();
    std::weak_ptr<Walk> walk = walk_;
    // The probe runs off the form's thread and writes into shared heap values; the completion
    // reads them only if this walk still exists.
    parts_.runner.run(
        [ctx, start = ctx.probe->get(), ip, target, port, passed, learnt] {
            // The probe and the service test share a copy of the results; the walk adopts it.
            const ProbeScratch scratch(ctx, start);
            *port = QString::fromStdString(fetchAppListPage(scratch.context(), ip, target).port);
            *passed = !port->isEmpty() && testService(scratch.context(), ip);
            *learnt = scratch.learnt();
        },
        [this, walk, index, port, passed, learnt] {
            if (walk.expired())
                return;
            parts_.probe.adopt(*learnt, ProbeResults::ProbeKind::Direct);
            rowProbed(index, *port, *passed);
        });
}

void ServerDetection::rowProbed(std::size_t index, const QString& port, bool passed) {
    // A row counts only when it gave a port and passed the service test; otherwise the next row is
    // tried.
    if (port.isEmpty() || !passed) {
        walkRow(index + 1);
        return;
    }
    walk_->found = true;
    const DiscoveredRouter& row = walk_->rows[index];
    fillFoundRouter(row, port);
    if (wizardOnAccountPage()) {
        // On the account page the walk does not advance here; the connection-test path calls
        // walkRow itself.
        wizardSteps(index);
        return;
    }
    // Outside the account page the walk goes on after a find, so each later router that passes
    // writes the form again and adds its list entries.
    pageSteps(row);
    walkRow(index + 1);
}

void ServerDetection::fillFoundRouter(const DiscoveredRouter& row, const QString& port) {
    FormState& f = parts_.setup;
    f.setText(setup_names::kPort, port);
    f.setChecked(setup_names::kLocal, true);
    f.setText(setup_names::kEditLocalIP, row.ipAddress);
    const QString entry = row.device.isEmpty()
                              ? row.ipAddress
                              : QStringLiteral("%1 (%2)").arg(row.ipAddress, row.device);
    addItem(f, setup_names::kLocalAddressList, entry);
    addItem(f, setup_names::kComboBoxLocalIPWizard1, entry);
    f.setText(setup_names::kPort, port);
    addItem(f, setup_names::kComboBoxFVPort, port);
    f.setText(setup_names::kWizardLocalAddress, row.ipAddress);
    f.setText(setup_names::kEditFVPortWizard1, port);
    addItem(f, setup_names::kComboBoxFVPortWizard1, port);
    f.setChecked(setup_names::kRadioBtnWizard1Local, true);
}

void ServerDetection::pageSteps(const DiscoveredRouter& row) {
    FormState& f = parts_.setup;
    const bool earlyWizardPage =
        parts_.wizard.on(WizardPage::Welcome) || parts_.wizard.on(WizardPage::Address);
    if (row.ddnsName.isEmpty()) {
        f.setChecked(setup_names::kLocal, true);
        if (earlyWizardPage)
            f.setChecked(setup_names::kRadioBtnWizard1Local, true);
    } else if (isMakerDdnsName(row.ddnsName)) {
        f.setText(setup_names::kDdnsName, ddnsLabel(row.ddnsName));
        if (earlyWizardPage)
            f.setText(setup_names::kWizardDdnsName, f.text(setup_names::kDdnsName));
    } else {
        f.setText(setup_names::kOtherAddress, row.ddnsName);
        if (earlyWizardPage)
            f.setText(setup_names::kWizardOtherAddress, row.ddnsName);
    }
}

void ServerDetection::wizardSteps(std::size_t index) {
    if (hooks_.connectionTest)
        hooks_.connectionTest();
    std::weak_ptr<Walk> walk = walk_;
    // Waits testWaitMs so the connection test's outcome can reach the form before it is read.
    options_.after(options_.testWaitMs, [this, walk, index] {
        if (!walk.expired())
            afterConnectionTest(index);
    });
}

void ServerDetection::afterConnectionTest(std::size_t index) {
    FormState& f = parts_.setup;
    const MessageTexts& t = parts_.texts;
    // Any failure text other than FormSetupMsg3 ends the whole walk here without finish(), so the
    // found router's remaining steps and all later rows are skipped.
    if (f.text(setup_names::kWizardFailure1) != t[Msg::FormSetupMsg3]) {
        if (hooks_.ended)
            hooks_.ended();
        const QString text =
            walk_->versionLevel >= 104
                ? t[Msg::FormSetupMsg4]
                : t[Msg::FormSetupMsg4] + QStringLiteral(", ") + t[Msg::FormSetupMsg18];
        LoginForms::showWizardAccountResult(f, text, MessageTone::Warning);
        walk_->running = false;
        // The walk ends here; its own buttons come back too, or the page would stay locked.
        enableControls(true);
        return;
    }
    const QString ip = walk_->rows[index].ipAddress;
    const UtilityAddress address = utilityAddressFor(f.text(setup_names::kWizardAuthMethod),
                                                     f.text(setup_names::kWizardAuthPort));
    const std::string host = ip.toStdString();
    const std::string user = f.text(setup_names::kWizardUserName).toStdString();
    const std::string password = f.text(setup_names::kWizardPassword).toStdString();
    // One handle per walk, reused by the tests of every later row.
    if (!walk_->handle)
        walk_->handle = PELUtil_Init(0, 0, 0, nullptr);
    const PELHANDLE handle = walk_->handle;
    const DetectionCalls calls = options_.calls;
    auto wan = std::make_shared<QString>();
    std::weak_ptr<Walk> walk = walk_;
    parts_.runner.run(
        [=] {
            calls.hostAddress(handle, host.c_str(), address.port, address.https);
            calls.authorization(handle, user.c_str(), password.c_str());
            calls.track(handle, 1);
            std::uint32_t number = 0;
            calls.wanAddress(handle, &number);
            char text[PELUTIL_INET_TEXT_SIZE] = {};
            PELUtil_InetNtoA_s(number, text, sizeof text);
            *wan = QString::fromLatin1(text);
        },
        [this, walk, index, wan] {
            if (!walk.expired())
                wanAddressRead(index, *wan);
        });
}

void ServerDetection::wanAddressRead(std::size_t index, const QString& wan) {
    // A private WAN address leaves the row without DDNS setup, and the walk moves on.
    if (isPrivateAddress(wan)) {
        DebugLog::write("Private IP");
        walkRow(index + 1);
        return;
    }
    const DiscoveredRouter& row = walk_->rows[index];
    // A DDNS name the router already reported is used as it is, without changing the router.
    if (!row.ddnsName.isEmpty()) {
        knownDdnsName(row.ddnsName);
        walkRow(index + 1);
        return;
    }
    // Otherwise a host name is derived from the MAC address and configured on the router.
    const QString hostName = ddnsHostNameForMac(row.macAddress);
    const PELHANDLE handle = walk_->handle;
    const DetectionCalls calls = options_.calls;
    const int restartWaitMs = options_.restartWaitMs;
    std::weak_ptr<Walk> walk = walk_;
    parts_.runner.run(
        [=] {
            char levelText[PELUTIL_API_LEVEL_SIZE] = {};
            calls.apiLevel(handle, levelText, sizeof levelText);
            bool isNumber = false;
            // An unreadable level is treated as 2 and takes the JSON path; only a number below 2
            // uses the older single call.
            int level = QString::fromLatin1(levelText).toInt(&isNumber);
            if (!isNumber)
                level = 2;
            const std::string name = hostName.toStdString();
            if (level < 2) {
                calls.setDdnsService(handle, 1, name.c_str());
                return;
            }
            const std::string json = ddnsConfigJson(hostName).toStdString();
            if (calls.setDdnsConfig(handle, json.c_str()) == PELUTIL_OK) {
                calls.restartService(handle);
                // After a successful config, the service restart is given restartWaitMs on the
                // worker thread, so the next row starts only after that wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(restartWaitMs));
            }
        },
        [this, walk, index, hostName] {
            if (walk.expired())
                return;
            ddnsSet(hostName);
            walkRow(index + 1);
        });
}

void ServerDetection::ddnsSet(const QString& hostName) {
    FormState& f = parts_.setup;
    // The DDNS field shows ddnsLabel's form of the name, and the wizard field copies that field
    // instead of computing the label again.
    f.setText(setup_names::kDdnsName, ddnsLabel(hostName));
    f.setText(setup_names::kWizardDdnsName, f.text(setup_names::kDdnsName));
}

void ServerDetection::knownDdnsName(const QString& name) {
    FormState& f = parts_.setup;
    // A name that isMakerDdnsName does not accept goes to the other-address fields unchanged.
    if (!isMakerDdnsName(name)) {
        f.setText(setup_names::kOtherAddress, name);
        f.setText(setup_names::kWizardOtherAddress, name);
        return;
    }
    ddnsSet(name);
}

void ServerDetection::finish() {
    // The busy overlay goes before the wizard shows where the search led.
    if (hooks_.ended)
        hooks_.ended();
    FormState& f = parts_.setup;
    const MessageTexts& t = parts_.texts;
    const ProbeState probe = parts_.probe.get();
    if (walk_->found) {
        f.setMessage(setup_names::kDetectMessage, t[Msg::FormSetupMsg1], MessageTone::Success);
        if (parts_.wizard.on(WizardPage::Address) || parts_.wizard.on(WizardPage::Account))
            f.setMessage(kWizardDetect, t[Msg::FormSetupMsg1], MessageTone::Success);
    } else {
        QString reason;
        // The first matching reason wins: not installed, then not enabled, then a refused
        // connection. With none, the warning has no reason appended.
        if (probe.installed == "no")
            reason = t[Msg::FormSetupMsg15];
        else if (probe.enabled == "no")
            reason = t[Msg::FormSetupMsg16];
        else if (probe.connectionRefused)
            reason = t[Msg::FormSetupMsg19];
        f.setMessage(setup_names::kDetectMessage,
                     reason.isEmpty() ? t[Msg::FormSetupMsg2]
                                      : t[Msg::FormSetupMsg2] + QStringLiteral(", ") + reason,
                     MessageTone::Warning);
        if (wizardOnAccountPage()) {
            // The wizard always gets a reason, falling back to FormSetupMsg17; a refused
            // connection is not among its choices.
            const QString wizardReason = probe.installed == "no" ? t[Msg::FormSetupMsg15]
                                         : probe.enabled == "no" ? t[Msg::FormSetupMsg16]
                                                                 : t[Msg::FormSetupMsg17];
            f.setVisible(kWizardDetect, false);
            f.setMessage(kWizardDetect2,
                         t[Msg::FormSetupMsg2] + QStringLiteral(", ") + wizardReason,
                         MessageTone::Warning);
            f.setVisible(kWizardDetect2, true);
            // Sends the wizard to the address page.
            parts_.wizard.showWithFinish(WizardPage::Address);
        }
    }
    enableControls(true);
    if (wizardOnAccountPage()) {
        // The router and the account passed: nothing is left to skip.
        parts_.setup.setVisible(setup_names::kSkipPanel, false);
        parts_.wizard.showWithFinish(WizardPage::Done);
    }
    // Selects the first entry of each list and copies it into the edit beside it, so the edits
    // show this walk's first found router and port.
    f.setItemIndex(setup_names::kLocalAddressList, 0);
    f.setText(setup_names::kEditLocalIP, f.text(setup_names::kLocalAddressList));
    f.setItemIndex(setup_names::kComboBoxFVPort, 0);
    f.setText(setup_names::kPort, f.text(setup_names::kComboBoxFVPort));
    walk_->running = false;
    DebugLog::write("TimerFVDetect_Main_SetupTimer-end");
}

}  // namespace fv
