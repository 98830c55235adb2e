/*
 * Builds and wires the client's parts in a fixed order: records and request context, forms,
 * timers, the upload queue, the refresh cycle, task commands, the service switch, router search,
 * share access and the timed pause. Later parts get raw pointers into this object or lambdas
 * capturing this, so the order of the make calls matters: the cycle and the commands take
 * queue_.get() and must follow makeQueue. Router reads and writes run on the runner's worker, with
 * the result held by a shared_ptr that the completion lambda reads afterwards. The destructor
 * detaches the named timers and waits for workers before the parts are destroyed.
 */
#include "app/core/ClientCore.h"

#include <QFileInfo>

#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "platform/DebugLog.h"
#include "platform/WorkerThread.h"
#include "router/AppListFetch.h"
#include "router/StandardRouterGateway.h"
#include "settings/ConnectionCommit.h"
#include "settings/FileTypeAssociation.h"
#include "settings/RouterSettingsPages.h"
#include "settings/SetupDocument.h"
#include "share/CertificatePins.h"
#include "share/RouterLocalHost.h"
#include "share/TaskView.h"
#include "tasks/GeneralSettingsValues.h"
#include "tasks/RefreshCycle.h"
#include "tasks/TaskCommands.h"
#include "tasks/TaskTable.h"
#include "upload/BtAnswer.h"
#include "upload/FileUpload.h"

namespace fv {
namespace {

// How long, in milliseconds, the destructor waits for running workers (15 s) before it stops
// owning the records.
constexpr int kWorkerExitWaitMs = 15000;

// Default transfer: one upload run to completion with the context's current connection record and
// the default upload options; its int return is what the queue's done callback receives.
int realTransfer(const RouterContext& ctx, const UploadTransfer& info) {
    FileUpload worker(ctx, ctx.records->connection(), FileUpload::defaultOptions());
    return worker.execute(info);
}

}  // namespace

ClientCore::ClientCore() : ClientCore(Options{}) {}

// Members are built in declaration order, not list order: ownedRecords_ precedes records_ and
// ctx_, and texts_ precedes loginForms_, so each reference taken here already exists. A null
// transport falls back to defaultHttpTransport(), and an empty makeTimer or runner falls back to
// Qt timers and worker threads.
ClientCore::ClientCore(Options options)
    : ownedRecords_(std::make_unique<SettingsRecords>()),
      records_(*ownedRecords_),
      ctx_(records_, options.transport ? *options.transport : defaultHttpTransport()),
      mainForm_(main_names::kAll),
      setupForm_(setup_names::kAll),
      setupRules_(setupForm_, SetupFormKind::SetupPages),
      loginForms_(setupForm_, nullptr, texts_),
      timers_(options.makeTimer ? options.makeTimer
                                : [](int ms) { return std::make_unique<QtTimer>(ms); }),
      state_(std::make_shared<RefreshState>()),
      gateway_(std::make_shared<StandardRouterGateway>(ctx_)),
      runner_(options.runner ? std::move(options.runner)
                             : std::make_unique<WorkerThreadRunner>(this)) {
    setupRules_.installWithInitialValues();
    // An empty setupFilePath lets SetupDocument choose its own file; otherwise the given path is
    // used with the SetupPages form kind.
    setupDoc_ = options.setupFilePath.isEmpty()
                    ? std::make_unique<SetupDocument>(setupForm_, records_)
                    : std::make_unique<SetupDocument>(
                          setupForm_, records_, SetupFormKind::SetupPages, options.setupFilePath);
    links_ = std::make_unique<LinkIntake>(std::move(options.links));
    // The queue's hooks read cycle_ only when they run, and cycle_ is set by makeRefreshCycle, so
    // no hook that touches it may run during construction.
    makeQueue(options);
    makeRefreshCycle();
    makeCommands();
    makeServiceSwitch(options);
    // options.makeTimer was only read when timers_ was built, so it can be checked again here with
    // the same Qt fallback.
    routerSearch_ = std::make_unique<RouterSearch>(
        *runner_,
        options.makeTimer ? options.makeTimer
                          : [](int ms) { return std::make_unique<QtTimer>(ms); },
        std::move(options.discovery));
    makeShareAccess(options);
    makePauseSchedule(options);
}

ClientCore::~ClientCore() {
    // No timer may call into the parts below while they go away.
    for (const auto& entry : MainTimers::kTable) {
        // A table name with no timer is skipped; clearing the handler as well as disabling the
        // timer keeps a late tick from calling a lambda that captures this.
        if (Timer* t = timers_.byName(QString::fromLatin1(entry.name))) {
            t->setEnabled(false);
            t->setHandler(nullptr);
        }
    }
    // A request still running reads the records; never pull them from under it.
    if (!WorkerThread::waitForAll(kWorkerExitWaitMs)) {
        // The records are released from ownedRecords_ so its destructor does not free them; they
        // stay allocated for the worker still reading them.
        DebugLog::write("~ClientCore(): a worker is still running; its records stay");
        (void)ownedRecords_.release();
    }
}

void ClientCore::makeQueue(Options& options) {
    // Without a transfer in the options, the real FileUpload transfer is used.
    auto transfer = options.transfer ? std::move(options.transfer) : realTransfer;
    UploadQueue::Hooks hooks;
    hooks.isOffline = [this] { return state_->offline; };
    hooks.mergeQueueRows = [this] { cycle_->refreshOfflineRows(); };
    hooks.resetTaskListPosition = [this] { cycle_->resetList(); };
    // Both the interval and the enabled state are set, so a stopped refresh timer restarts with
    // the delay the queue asks for.
    hooks.restartRefreshTimer = [this](int ms) {
        timers_.refreshTimer().setInterval(ms);
        timers_.refreshTimer().setEnabled(true);
    };
    // A resolved link's file leaves the pending links once queued, and the disk once sent.
    hooks.queueChanged = [this] { links_->queueChanged(queue_->entries()); };
    queue_ = std::make_unique<UploadQueue>(
        mainForm_,
        UploadQueue::Timers{&timers_.sendTimer(), &timers_.listUpdateTimer(),
                            &timers_.countdownTimer()},
        [this, transfer](const UploadTransfer& info, UploadQueue::Done done) {
            // The worker copies the record and the context it needs before it runs.
            auto result = std::make_shared<int>(kNoAnswer);
            const RouterContext ctx = ctx_;
            runner_->run([ctx, info, result, transfer] { *result = transfer(ctx, info); },
                         [result, done = std::move(done)] { done(*result); });
        },
        hooks);
    queue_->setTexts(texts_);
    // With the program's own workers the queue file (a lock, a write and a sync to disk) is
    // written on one of them: the disk never holds the window. A runner given by a test
    // steps its workers itself and keeps the writes in place.
    if (dynamic_cast<WorkerThreadRunner*>(runner_.get()))
        queue_->writeOnWorker([this](std::function<void()> work, std::function<void()> done) {
            runner_->run(std::move(work), std::move(done));
        });
}

void ClientCore::makeRefreshCycle() {
    // The cycle gets raw pointers into this object and shares state_, general_ and gateway_.
    // cycle_ is declared after queue_ and runner_, so it is destroyed before them.
    RefreshCycle::Deps cycle;
    cycle.model = &model_;
    cycle.mainForm = &mainForm_;
    cycle.texts = &texts_;
    cycle.setupForm = &setupForm_;
    cycle.timerGetFVPage = &timers_.refreshTimer();
    cycle.records = &records_;
    cycle.state = state_;
    // The task table is created here and handed only to the cycle.
    cycle.table = std::make_shared<TaskTable>();
    cycle.general = general_;
    cycle.gateway = gateway_;
    cycle.runner = runner_.get();
    cycle.queue = queue_.get();
    // Retries from the cycle go through resumeSending, the client's own restart, so a file the
    // router refused keeps waiting for the user.
    cycle.retryUploads = [this] { resumeSending(); };
    cycle_ = std::make_unique<RefreshCycle>(cycle);
}

void ClientCore::makeCommands() {
    TaskCommands::Deps commands;
    commands.model = &model_;
    commands.form = &mainForm_;
    commands.texts = &texts_;
    commands.timerGetFVPage = &timers_.refreshTimer();
    commands.state = state_;
    commands.gateway = gateway_;
    commands.runner = runner_.get();
    commands.queue = queue_.get();
    commands.retryUploads = [this] { resumeSending(); };
    // Local mode is read from the setup form each time it is asked, not fixed at construction.
    commands.isLocalMode = [this] { return !ConnectionCommit::isRemote(setupForm_); };
    commands_ = std::make_unique<TaskCommands>(commands);
}

void ClientCore::makeServiceSwitch(Options& options) {
    serviceSwitch_ =
        std::make_unique<ServiceSwitch>(*runner_, records_, std::move(options.serviceSwitch));
    // A window showing the two options gets the switch by binding them under these names.
    const auto bind = [this](const char* option, bool enable) {
        setupForm_.onClick(option, [this, enable](const QString&) {
            switchService(enable, [enable](int result) {
                DebugLog::write(QString("switchService(%1): %2").arg(enable).arg(result));
            });
        });
    };
    bind(setup_names::kServiceEnable, true);
    bind(setup_names::kServiceDisable, false);
}

void ClientCore::makeShareAccess(Options& options) {
    // An empty routerLocalHost option falls back to the configured host; routerLocalHost() still
    // falls back to the server address when localHost_ is empty.
    localHost_ =
        options.routerLocalHost.isEmpty() ? RouterLocalHost::configured() : options.routerLocalHost;
    // A lambda rather than a fixed string, so the share check and View see the server address as
    // it is at each call.
    auto localHost = [this] { return routerLocalHost(); };
    shareCheck_ = std::make_unique<ShareEntryCheck>(ShareEntryCheck::Deps{
        &records_, general_, runner_.get(), localHost, std::move(options.smbStat)});
    TaskView::Deps view;
    view.model = &model_;
    view.state = state_;
    view.records = &records_;
    view.general = general_;
    view.runner = runner_.get();
    view.share = shareCheck_.get();
    view.localHost = localHost;
    view.texts = &texts_;
    // The pin file sits beside the settings file, so setupDoc_ must exist before this runs.
    view.pinFile = CertificatePins::besideSettings(setupDoc_->path());
    view.exchange = std::move(options.shareLinkExchange);
    taskView_ = std::make_unique<TaskView>(std::move(view));
}

void ClientCore::makePauseSchedule(Options& options) {
    // The pause check timer is kept apart from the named main timers, so the destructor's loop
    // over MainTimers::kTable does not reach it.
    pauseTimer_ = options.makeTimer ? options.makeTimer(PauseSchedule::kCheckIntervalMs)
                                    : std::make_unique<QtTimer>(PauseSchedule::kCheckIntervalMs);
    PauseSchedule::Deps deps;
    // A null wallClock option selects the member wallClock_; it is declared before pauseSchedule_,
    // so it outlives the schedule.
    deps.wallClock = options.wallClock ? options.wallClock : &wallClock_;
    deps.checkTimer = pauseTimer_.get();
    // The schedule file sits in the settings file's folder: for /data/FVSetup.xml it is /data/
    // followed by PauseSchedule::kFileName.
    deps.path = QFileInfo(setupDoc_->path()).absolutePath() + QLatin1Char('/') +
                QLatin1String(PauseSchedule::kFileName);
    // The schedule calls the commands directly, not this class's pauseAllTasks and resumeAllTasks,
    // because those cancel the schedule.
    deps.pauseAll = [this] { commands_->pauseAllTasks(); };
    deps.resumeAll = [this] { commands_->resumeAllTasks(); };
    // The schedule counts the router as reachable while the refresh state is not offline.
    deps.routerReachable = [this] { return !state_->offline; };
    pauseSchedule_ = std::make_unique<PauseSchedule>(std::move(deps));
}

void ClientCore::pauseAllTasks() {
    // Cancelling first means a pending timed resume cannot undo the user's Pause All;
    // resumeAllTasks does the same for Resume All.
    pauseSchedule_->cancel();
    commands_->pauseAllTasks();
}

void ClientCore::resumeAllTasks() {
    pauseSchedule_->cancel();
    commands_->resumeAllTasks();
}

void ClientCore::changeSpeedLimit(SpeedDirection direction, SpeedLimit limit,
                                  std::function<void(bool written)> done) {
    readRouterSettings(
        [this, direction, limit, done = std::move(done)](const RouterSettingsRead::Result& read) {
            // If the BitTorrent part could not be read, nothing is written and done gets false.
            if (!read.btRead) {
                done(false);
                return;
            }
            // readRouterSettings has already applied the read to records_, so before holds the
            // router's current BitTorrent values; it is kept by value for a failed write.
            const RouterBtSettings before = records_.bt();
            records_.setBt(SpeedLimit::applied(before, direction, limit));
            writeRouterSettings(RouterSettingsWrite::BitTorrent,
                                [this, before, done](const RouterSettingsWrite::Result& written) {
                                    // On a failed write the record goes back to the values just
                                    // read, so speedLimit() keeps showing what the router holds.
                                    if (!written.written)
                                        records_.setBt(before);
                                    done(written.written);
                                });
        });
}

QString ClientCore::routerLocalHost() const {
    return RouterLocalHost::effective(localHost_, records_.connection().ServerAddress);
}

bool ClientCore::loadSettingsFile() {
    // The BitTorrent column is loaded whether or not the connection column was read; only the
    // connection column's result decides the return value and whether file types are followed.
    const bool read = setupDoc_->loadConnectionColumn();
    setupDoc_->loadBitTorrentColumn();
    if (read)
        followFileTypes();
    return read;
}

void ClientCore::followFileTypes() {
    FileTypeDefaults defaults(FileTypeDefaults::user());
    FileTypeAssociation::followFile(setupDoc_->path(), defaults);
}

void ClientCore::commitConnectionAtStart() {
    // The connection record as the stand-alone settings window's creation fills it.
    setupDoc_->commitConnectionAtStartup();
    const ConnectionProfile conn = records_.connection();
    // The password is registered after the commit, so it is the one now in the record; an empty
    // password is not registered.
    if (!conn.Password.isEmpty())
        DebugLog::addSecret(conn.Password.toStdString());
}

StartupSettings ClientCore::loadConnectionFromFile() {
    StartupSettings stored = StartupSettings::load(setupDoc_->path());
    // Any status other than Read returns without touching the record.
    if (stored.status != SettingsFile::Status::Read)
        return stored;
    const ConnectionProfile& from = stored.record;
    const ConnectionSettings& column = stored.connection;
    // Only these six fields come from the stored record; every other field of the connection
    // record keeps its value.
    records_.editConnection([&](ConnectionProfile& c) {
        c.IsRemote = from.IsRemote;
        c.ServerAddress = from.ServerAddress;
        c.ServerPort = from.ServerPort;
        c.UserName = from.UserName;
        c.Password = from.Password;
        c.RefreshIntervalMs = from.RefreshIntervalMs;
        // Like reading the column into the fields: only stored ports replace the record's.
        if (column.webDavHttpPort)
            c.WebDavHttpPort = *column.webDavHttpPort;
        if (column.webDavHttpsPort)
            c.WebDavHttpsPort = *column.webDavHttpsPort;
    });
    return stored;
}

void ClientCore::queueFile(const QString& fileName, const QString& checked,
                           const QString& fullPath) {
    queue_->addFile(fileName, checked, fullPath);
}

void ClientCore::confirmQueued() {
    // The queue re-reads its task file, two flags are set for the refresh cycle, and the refresh
    // timer is set to 10 ms so the list refreshes almost at once before sending resumes.
    queue_->reloadTaskFile();
    state_->queuedFileMarker = true;
    state_->offlineResetDone = false;
    timers_.refreshTimer().setInterval(10);
    timers_.refreshTimer().setEnabled(true);
    resumeSending();
}

void ClientCore::changeRefreshInterval() {
    // applyRefreshChange returns the interval in milliseconds. The record always takes it, but the
    // file is saved only when it already exists, so this call does not create a settings file.
    const int32_t ms = setupRules_.applyRefreshChange();
    records_.editConnection([ms](ConnectionProfile& c) { c.RefreshIntervalMs = ms; });
    if (setupDoc_->fileExists())
        setupDoc_->saveConnectionColumn();
}

void ClientCore::retrySending() {
    queue_->retrySending();
}

void ClientCore::resumeSending() {
    queue_->resumeSending();
}

void ClientCore::readRouterSettings(std::function<void(const RouterSettingsRead::Result&)> done) {
    // Built here so the worker reads the records as they are now, not when it gets to run.
    auto worker = std::make_shared<RouterSettingsRead>(ctx_);
    // The completion lambda first applies the result to records_ and then calls done, so done sees
    // the records already updated; done may be empty.
    auto result = std::make_shared<RouterSettingsRead::Result>();
    runner_->run([worker, result] { *result = worker->execute(); },
                 [this, result, done = std::move(done)] {
                     RouterSettingsRead::apply(*result, records_);
                     if (done)
                         done(*result);
                 });
}

void ClientCore::probeService() {
    // A blank server address means there is nothing to probe. Otherwise the probe's context
    // records into probe_ and has no login forms.
    if (records_.connection().ServerAddress.trimmed().isEmpty())
        return;
    AppListFetch::start(*runner_, RouterContext(records_, *ctx_.transport, &probe_, nullptr),
                        setupForm_);
}

void ClientCore::readRouterSettingsIntoPages(std::function<void()> done,
                                             std::function<RouterPages()> which) {
    auto show = [this, done = std::move(done),
                 which = std::move(which)](const RouterSettingsRead::Result& read) {
        // which is asked only once the read has ended; an empty which gives a default-constructed
        // RouterPages.
        showRouterSettingsInPages(read, which ? which() : RouterPages{});
        if (done)
            done();
    };
    // No router set up yet (first start): the pages take what the file holds, nobody is asked.
    if (records_.connection().ServerAddress.trimmed().isEmpty()) {
        // The pages are filled from a result marked NoAddress, with no worker and no request.
        RouterSettingsRead::Result none;
        none.failure = FailureKind::NoAddress;
        show(none);
        return;
    }
    readRouterSettings(std::move(show));
}

void ClientCore::showRouterSettingsInPages(const RouterSettingsRead::Result& read,
                                           RouterPages which) {
    DebugLog::write("FVPageGetBTSettingThreadDone()");
    // A page left out keeps the user's values.
    if (which.bitTorrent && read.btRead)
        RouterSettingsPages::showBitTorrent(records_.bt(), setupForm_);
    else if (which.bitTorrent && setupDoc_->fileExists())
        setupDoc_->loadBitTorrentColumn();
    DebugLog::write("FVPageGetBTSettingThreadDone()-end");
    DebugLog::write("FVPageGetNZBSettingThreadDone()");
    if (read.nzbRead && which.nzb)
        RouterSettingsPages::showNzb(records_.nzb(), setupForm_);
    DebugLog::write("FVPageGetBTSettingThreadDone()-end");
}

void ClientCore::writeRouterSettings(int kind,
                                     std::function<void(const RouterSettingsWrite::Result&)> done) {
    // Unlike a read, the result is not applied to records_; done, which may be empty, gets it
    // unchanged.
    auto worker = std::make_shared<RouterSettingsWrite>(ctx_, kind);
    auto result = std::make_shared<RouterSettingsWrite::Result>();
    runner_->run([worker, result] { *result = worker->execute(); },
                 [result, done = std::move(done)] {
                     if (done)
                         done(*result);
                 });
}

void ClientCore::switchService(bool enable, ServiceSwitch::Done done) {
    ServiceSwitchRequest request;
    request.enable = enable;
    // The authentication method and port are read from the setup form at call time and passed on
    // as unparsed text.
    request.authMethod = setupForm_.text(setup_names::kWizardAuthMethod);
    request.authPortText = setupForm_.text(setup_names::kWizardAuthPort);
    serviceSwitch_->request(request, std::move(done));
}

}  // namespace fv
