/*
 * Binds the main window to the client core and carries out the start-up steps that need windows.
 * The constructor builds the setup-area, detection and wizard flows with hooks back into the
 * window, routes the core's list-model signals to the window through the filtering control, then
 * wires commands, setup area, tray and links before restoring the saved layout. Every file to
 * queue, whether added, dropped, pasted, resolved from a link or found in a watched folder, ends
 * in openFileChoice, read either at once or on a one-thread pool whose result returns queued to
 * the UI thread. The destructor unhooks the watcher, the reader and the window from the core
 * before they go.
 */
#include "ClientWiring.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/intake/IntakeMessage.h"
#include "app/intake/LinkStatusText.h"
#include "app/links/LinkFailureText.h"
#include "app/setup/SetupFlowParts.h"
#include "app/startup/MainWindowView.h"
#include "app/tasklist/LayoutState.h"
#include "form/MainControlNames.h"
#include "form/SetupControlNames.h"
#include "i18n/LanguageFile.h"
#include "platform/DebugLog.h"
#include "platform/DesktopOpener.h"
#include "platform/FreedMemory.h"
#include "platform/VersionInfo.h"
#include "settings/ConnectionCommit.h"
#include "settings/RouterSettingsPages.h"
#include "settings/SetupDocument.h"
#include "share/TaskView.h"
#include "tasks/RefreshCycle.h"
#include "tasks/TaskCommands.h"
#include "ui/windows/AddLinkDialog.h"
#include "ui/windows/BusyOverlay.h"
#include "ui/windows/FileSelectionWindow.h"
#include "ui/windows/LinkProgressPanel.h"
#include "ui/windows/LinkSettingsRows.h"
#include "ui/windows/MainTray.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/SetupArea.h"
#include "ui/windows/UnappliedChangesQuestion.h"
#include "ui/windows/UpdateWindow.h"
#include "ui/windows/WatchFoldersDialog.h"
#include "update/VersionText.h"
#include "upload/FileSelectionModel.h"

namespace fv::ui {
namespace {

// A torrent this small is read and shown at once; a larger one off the UI thread.
constexpr qint64 kReadAtOnceBytes = qint64(512) * 1024;

// Builds a two-entry file-dialog filter: the translated torrent/NZB label with its two patterns,
// ";;", then the translated all-files label with "*".
QString fileFilter(const ClientTexts& texts) {
    return texts[Ct::FilterTorrentNzb] + QStringLiteral(" (*.torrent *.nzb);;") +
           texts[Ct::FilterAll] + QStringLiteral(" (*)");
}

}  // namespace

// The members are built in declaration order: wizardState_ and setupFlow_ exist before detection_
// and wizard_ take them by reference, so this order must match the header's.
ClientWiring::ClientWiring(MainWindow& window, ClientCore& core)
    : window_(window),
      core_(core),
      control_(core.model()),
      wizardState_(core.setupForm()),
      setupFlow_(setupAreaParts(core),
                 SetupAreaFlow::Hooks{[this](bool on) { window_.timerBlackLV().setEnabled(on); },
                                      [this](const QString& caption, const QString& text) {
                                          // A modal warning on the window; the flow waits until it
                                          // is dismissed.
                                          QMessageBox::warning(&window_, caption, text);
                                      },
                                      [this](bool on) { window_.showSetupArea(on); },
                                      [this](const std::vector<SetupAreaFlow::Page>& pages) {
                                          // The flow asks how to settle the listed unapplied
                                          // pages; the question names them by their tab captions.
                                          return askUnapplied(pages);
                                      }}),
      detection_(detectionParts(core, wizardState_),
                 ServerDetection::Hooks{[this] { setupFlow_.connectionTest(); },
                                        [this] {
                                            // busy_ is a QPointer, so an overlay already closed
                                            // reads as null and is not ended twice.
                                            if (busy_)
                                                busy_->end();
                                        }}),
      wizard_(wizardParts(core, wizardState_), setupFlow_, detection_,
              WizardFlow::Hooks{[this] { showBusyOverlay(); },
                                [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }}) {
    // Qt keeps override cursors as a stack and each restore pops one, so the loop pops until none
    // is left, however many were pushed.
    core_.commands().setRestoreCursor([] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
    core_.commands().setConfirmRemove(
        [this](const QString& taskName) { return window_.askRemove(taskName); });
    // The window binds its widgets to both forms here; releaseForms in the destructor undoes it.
    window_.bindForms(core_.mainForm(), &core_.setupForm());
    window_.setTaskList(&control_);
    // Remote mode is asked through a callback each time, so a changed connection setting shows
    // without rewiring.
    window_.setRemoteMode([this] { return ConnectionCommit::isRemote(core_.setupForm()); });
    wireTaskView();
    connect(&core_.model(), &TaskListModel::rowsChanged, &window_, &MainWindow::rowsChanged);
    // When shownChanges yields changes visible under the current filter, only those cells are
    // redrawn; when it yields nothing, the window refreshes all its rows.
    connect(&core_.model(), &TaskListModel::cellsChanged, &window_,
            [this](const CellChanges& changes) {
                if (const auto shown = control_.shownChanges(changes))
                    window_.cellsChanged(*shown);
                else
                    window_.rowsChanged();
            });
    // After a rebuild, selected rows the filter now hides are unselected, speeds are recorded and
    // the tray takes the current limits and pause time.
    connect(&core_.model(), &TaskListModel::rebuilt, &window_, [this] {
        control_.dropHiddenSelection();
        window_.recordSpeeds();
        showTrayState();
    });
    connect(&window_, &MainWindow::filterChanged, this,
            [this](const TaskFilter& filter) { control_.setFilter(filter); });
    wireCommands();
    wireSetupArea();
    wireTray();
    wireLinks();
    restoreLayout();
    choiceReader_.setMaxThreadCount(1);
}

// The layout file sits beside the settings file; a sort is restored only when the saved state
// holds one.
void ClientWiring::restoreLayout() {
    const LayoutState state =
        LayoutState::load(LayoutState::besideSettings(core_.setupDocument().path()));
    window_.restoreLayout(state);
    selectionSize_ = state.selectionSize;
    control_.setFilter(state.filter);
    if (state.sort)
        core_.model().restoreSort(state.sort->first, state.sort->second);
}

// The sort is written only while the model is sorted, so an unsorted list reloads unsorted; a
// failed save is only logged.
void ClientWiring::saveLayout() {
    LayoutState state = window_.layoutState();
    state.selectionSize = selectionSize_;
    if (core_.model().sorted())
        state.sort = std::pair(core_.model().sortColumn(), core_.model().sortState());
    QString error;
    const QString path = LayoutState::besideSettings(core_.setupDocument().path());
    if (!LayoutState::save(path, state, &error))
        DebugLog::write(QStringLiteral("SaveLayout - ") + path + QStringLiteral(": ") + error);
}

void ClientWiring::wireTaskView() {
    TaskView& view = core_.taskView();
    view.setInform([this](const QString& caption, const QString& text) {
        // Modal and kept on top so the information is seen even over other windows; the object
        // name identifies the box among the window's children.
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, &window_);
        box.setObjectName(QLatin1String(kInformationBoxName));
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    });
    window_.setViewAction(&view);
    window_.setShareLookup(&core_.shareCheck());
    // The view is captured by reference; the lambdas call it on each request.
    connect(&window_, &MainWindow::sambaRequested, this, [&view] { view.openSambaFolder(); });
    connect(&window_, &MainWindow::veyraRequested, this, [&view] { view.openVeyra(); });
}

void ClientWiring::wireTray() {
    MainTray* tray = window_.tray();
    connect(tray, &MainTray::pauseAllRequested, this, [this] { core_.pauseAllTasks(); });
    connect(tray, &MainTray::resumeAllRequested, this, [this] { core_.resumeAllTasks(); });
    // pauseFor reports failure through its error text, shown in a non-modal warning so a tray
    // action with the window hidden does not block.
    connect(tray, &MainTray::pauseForRequested, this, [this](int minutes) {
        QString error;
        if (!core_.pauseSchedule().pauseFor(minutes, &error))
            warn(QStringLiteral("The New Ferrovane"), error);
    });
    connect(tray, &MainTray::limitRequested, this, &ClientWiring::changeSpeedLimit);
    connect(tray, &MainTray::openFolderRequested, this,
            [this] { core_.taskView().openDownloadFolder(); });
    connect(tray, &MainTray::menuAboutToShow, this, &ClientWiring::showTrayState);
    connect(tray, &MainTray::addLinkFromClipboardRequested, this, &ClientWiring::takeClipboard);
    // Any change to the pause schedule, including one the schedule makes itself when its time is
    // up, refreshes the tray.
    core_.pauseSchedule().setOnChange([this] { showTrayState(); });
    // notifications_ is created only here; applyLanguage and commitConnectionAtStart dereference
    // it, so they rely on the constructor having run wireTray.
    notifications_ = std::make_unique<NotificationWiring>(*tray, core_, control_.allRows());
}

void ClientWiring::showTrayState() {
    MainTray* tray = window_.tray();
    tray->setLimits(core_.speedLimit(SpeedDirection::Download),
                    core_.speedLimit(SpeedDirection::Upload));
    tray->setPausedUntil(core_.pauseSchedule().resumeAtMs());
}

void ClientWiring::changeSpeedLimit(SpeedDirection direction, SpeedLimit limit) {
    // The tray is refreshed whether or not the write succeeded, so it shows the limit actually in
    // force.
    core_.changeSpeedLimit(direction, limit, [this](bool written) {
        showTrayState();
        if (!written) {
            warn(QStringLiteral("FV - ") + core_.texts()[Msg::FormSetupMsg7],
                 clientTexts_[Ct::TrayLimitFailed]);
            return;
        }
        // The Bit Torrent page and the settings file follow, unless the user is changing the
        // page just now: the page keeps the user's values then.
        if (setupFlow_.pagesTheRouterMayFill().bitTorrent) {
            RouterSettingsPages::showBitTorrent(core_.records().bt(), core_.setupForm());
            core_.setupDocument().saveTransferColumn(RouterSettingsWrite::BitTorrent);
        }
    });
}

void ClientWiring::warn(const QString& caption, const QString& text) {
    // Not modal: the tray's entries are used with the window hidden, and nothing waits.
    auto* box = new QMessageBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, &window_);
    // The box deletes itself when dismissed, so nothing keeps a pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("TrayWarning"));
    box->show();
}

void ClientWiring::wireSetupArea() {
    SetupArea* area = window_.setupArea();
    // The tab index is cast straight to a Page, so the tab order must match the Page enumeration's
    // values.
    connect(area, &SetupArea::tabClicked, this,
            [this](int page) { setupFlow_.selectPage(static_cast<SetupAreaFlow::Page>(page)); });
    connect(area, &SetupArea::okClicked, this, &ClientWiring::okPanelClicked);
    connect(area, &SetupArea::applyClicked, this, &ClientWiring::applyPanelClicked);
    connect(area, &SetupArea::skipClicked, this, [this] { wizard_.skip(); });
    connect(area, &SetupArea::watchFoldersClicked, this, &ClientWiring::openWatchFolders);
    FormState& f = core_.setupForm();
    f.onClick(QString::fromLatin1(setup_names::kCheckVersionLink),
              [this](const QString&) { openUpdateWindow(); });
    f.onClick(QString::fromLatin1(setup_names::kTestButton),
              [this](const QString&) { setupFlow_.connectionTest(); });
    // The setup page's detect button and the wizard's auto-detect start the same detection.
    for (const char* detect : {setup_names::kDetectButton, setup_names::kWizardAutoDetect})
        f.onClick(QString::fromLatin1(detect), [this](const QString&) { detection_.start(); });
    f.onClick(QString::fromLatin1(setup_names::kWizardButton), [this](const QString&) {
        // The wizard reads the settings file afresh: what was not applied is settled first.
        if (setupFlow_.settleUnapplied())
            wizard_.startFromButton();
    });
    // Closing is allowed while the wizard shows; otherwise the guard returns what settling the
    // unapplied pages returns, so a false result keeps the window open.
    window_.setCloseGuard([this] { return wizard_.showing() || setupFlow_.settleUnapplied(); });
}

SetupAreaFlow::Unapplied ClientWiring::askUnapplied(const std::vector<SetupAreaFlow::Page>& pages) {
    QStringList names;
    // Each page is mapped to its tab caption by the same int cast that tabClicked uses the other
    // way.
    for (SetupAreaFlow::Page page : pages)
        names << window_.setupArea()->tabCaption(static_cast<int>(page));
    return UnappliedChangesQuestion::ask(&window_, window_.clientTexts(),
                                         window_.setupArea()->applyCaption(), names);
}

// One panel, three meanings: where the wizard stands says which.
void ClientWiring::okPanelClicked() {
    switch (wizardState_.okPanel()) {
        case WizardState::OkPanel::Next:
            wizard_.next();
            break;
        case WizardState::OkPanel::Finish:
            wizard_.finish();
            break;
        case WizardState::OkPanel::Ok:
            // The link rows are stored before the flow's own OK, while they still hold the user's
            // values.
            storeLinkSettings();
            setupFlow_.ok();
            break;
    }
}

// The apply panel has two meanings: Previous while the wizard is past its first step, Apply
// otherwise, as wizardState_ reports.
void ClientWiring::applyPanelClicked() {
    switch (wizardState_.applyPanel()) {
        case WizardState::ApplyPanel::Previous:
            wizard_.previous();
            break;
        case WizardState::ApplyPanel::Apply:
            storeLinkSettings();
            setupFlow_.apply();
            break;
    }
}

void ClientWiring::showBusyOverlay() {
    // Only one overlay at a time; a second call while it shows does nothing.
    if (busy_)
        return;
    busy_ = new BusyOverlay(&window_);
    busy_->setTexts(core_.texts());
    // The user giving up on the overlay is passed to the wizard, which ends the detection its own
    // way.
    connect(busy_, &BusyOverlay::gaveUp, this, [this] { wizard_.detectionGaveUp(); });
    busy_->show();
}

ClientWiring::~ClientWiring() {
    // The watcher's thread ends before the queue it feeds goes.
    core_.queue().setTransferHook(nullptr);
    // The transfer hook is cleared first, so a transfer ending now cannot reach a watcher being
    // destroyed.
    watch_.reset();
    // Waits for any torrent read in flight, since its task captures this.
    choiceReader_.waitForDone();
    // The window stops drawing from the list and writing into the forms before they go.
    window_.timerBlackLV().setEnabled(false);
    // The remove confirmation captured this, so it is cleared before this goes.
    core_.commands().setConfirmRemove(nullptr);
    window_.setTaskList(nullptr);
    window_.setViewAction(nullptr);
    window_.setShareLookup(nullptr);
    window_.setCloseGuard(nullptr);
    window_.releaseForms();
}

// The three timers in the order MainWindowTimers takes them: refresh, black list view, list
// update.
MainWindowTimers ClientWiring::startupTimers() {
    return {core_.timers().refreshTimer(), window_.timerBlackLV(),
            core_.timers().listUpdateTimer()};
}

void ClientWiring::formShown() {
    core_.refresh().show();
}

void ClientWiring::wireCommands() {
    FormState& form = core_.mainForm();
    TaskCommands& commands = core_.commands();
    // Adapts a no-argument action to onClick's callback, which receives the clicked control's
    // name.
    auto on = [&form](const char* name, std::function<void()> action) {
        form.onClick(QString::fromLatin1(name), [action](const QString&) { action(); });
    };
    on(main_names::kAddButton, [this] { addTaskByDialog(); });
    on(main_names::kRemoveButton, [&commands] { commands.removeSelectedTask(); });
    on(main_names::kPauseButton, [&commands] { commands.pauseSelectedTask(); });
    on(main_names::kResumeButton, [&commands] { commands.resumeSelectedTask(); });
    on(main_names::kPauseAllButton, [this] { core_.pauseAllTasks(); });
    on(main_names::kResumeAllButton, [this] { core_.resumeAllTasks(); });
    on(main_names::kClearButton, [&commands] { commands.clearCompletedTasks(); });
    on(main_names::kSetupButton, [this] {
        // The link rows are filled before the setup area opens, so it shows the current link
        // settings.
        showLinkSettings();
        setupFlow_.enter();
    });
    // A halted queue goes on by the user's Retry (the button, or a click on the failure
    // line), or when the file that halted it is deleted from the queue.
    on(main_names::kUploadFailure, [this] { core_.retrySending(); });
    on(main_names::kRetryButton, [this] { core_.retrySending(); });
    on(main_names::kDeleteButton, [this] { core_.queue().removeFailedEntry(); });
    // The refresh interval's change button lives on the setup form, not the main form.
    core_.setupForm().onClick(QString::fromLatin1(setup_names::kRefreshChange),
                              [this](const QString&) { core_.changeRefreshInterval(); });
}

void ClientWiring::addTaskByDialog() {
    // A chooser set by setFileChooser replaces the dialog; the dialog's caption is the Add
    // button's current text.
    const QStringList paths =
        chooseFiles_
            ? chooseFiles_()
            : QFileDialog::getOpenFileNames(
                  &window_, core_.mainForm().text(QString::fromLatin1(main_names::kAddButton)),
                  QString(), fileFilter(window_.clientTexts()));
    for (const QString& path : paths)
        addFileToQueue(path);
    // Sending restarts after every dialog, also a cancelled one.
    core_.resumeSending();
}

void ClientWiring::initTaskFile(const QString& taskFilePath) {
    core_.queue().openTaskFile(taskFilePath);
}

void ClientWiring::saveTaskFile() {
    core_.queue().saveAtExit();
}

void ClientWiring::addFileToQueue(const QString& path) {
    // The reader lists the files inside; the selection window appends the entry on OK. A
    // torrent of thousands of files is read and laid out off the UI thread.
    const QLocale locale;
    const MessageTexts texts = core_.texts();
    // A small file is read at once only while no read is running off-thread; otherwise it would
    // open before earlier large files. Example: with nothing reading, a 300 KB torrent (under
    // 524288 bytes) opens at once; a 2 MB one goes to the pool, and a 10 KB one arriving while
    // that reads also goes to the pool to wait its turn.
    if (choicesReading_ == 0 && QFileInfo(path).size() <= kReadAtOnceBytes) {
        openFileChoice(FileSelectionModel::open(path, locale, false, texts));
        return;
    }
    // Raised before the task starts and lowered in the queued call, so the counter is only ever
    // touched on the UI thread.
    ++choicesReading_;
    // The locale and texts are captured by value, so the worker never reads core_ from its thread.
    choiceReader_.start([this, path, locale, texts] {
        // Held by a shared pointer so the queued lambda stays copyable and can still move the
        // model out on the UI thread.
        auto model = std::make_shared<FileSelectionModel>(
            FileSelectionModel::open(path, locale, false, texts));
        returnFreedMemory();  // the file's bytes and the reader's list are gone
        QMetaObject::invokeMethod(
            this,
            [this, model] {
                --choicesReading_;
                openFileChoice(std::move(*model));
            },
            Qt::QueuedConnection);
    });
}

void ClientWiring::addLink(const QString& link) {
    // A magnet needs the privacy notice accepted first; a declined notice drops the link without a
    // message.
    if (IntakeText::isMagnet(link) && !magnetNoticeAccepted())
        return;
    startLink(link);
}

void ClientWiring::startLink(const QString& link) {
    LinkIntake& links = core_.links();
    const LinkId id = links.add(link);
    // The new row starts with the status text of a default progress.
    window_.linkPanel()->showProgress(id, links.displayName(id),
                                      LinkStatusText::progress(LinkProgress{}, clientTexts_));
}

bool ClientWiring::magnetNoticeAccepted() {
    LinkIntake& links = core_.links();
    // The notice is shown once: its acceptance is set in the link settings below.
    if (links.settings().privacyNoticeShown)
        return true;
    QMessageBox box(QMessageBox::Information, clientTexts_[Ct::LinkPrivacyTitle],
                    clientTexts_[Ct::LinkPrivacyText], QMessageBox::NoButton, &window_);
    box.setObjectName(QStringLiteral("LinkPrivacyNotice"));
    QPushButton* go = box.addButton(clientTexts_[Ct::LinkPrivacyContinue], QMessageBox::AcceptRole);
    go->setObjectName(QStringLiteral("ButtonContinue_LinkPrivacy"));
    QPushButton* cancel = box.addButton(clientTexts_[Ct::AddLinkCancel], QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel_LinkPrivacy"));
    box.setDefaultButton(go);
    box.exec();
    // Any close other than Continue, including Escape or the Cancel button, counts as declined.
    if (box.clickedButton() != go)
        return false;
    LinkSettings settings = links.settings();
    settings.privacyNoticeShown = true;
    links.setSettings(settings);
    return true;
}

void ClientWiring::showLinkSettings() {
    const LinkSettings& s = core_.links().settings();
    // The timeout's seconds are narrowed to int for the rows.
    window_.setupArea()->linkRows()->setValues(
        {s.useDht, static_cast<int>(s.timeout.count()), s.listenPort});
}

void ClientWiring::storeLinkSettings() {
    const LinkSettingsRows::Values shown = window_.setupArea()->linkRows()->values();
    LinkSettings s = core_.links().settings();
    // Unchanged rows leave the settings alone, so OK or Apply without edits calls setSettings not
    // at all.
    if (shown ==
        LinkSettingsRows::Values{s.useDht, static_cast<int>(s.timeout.count()), s.listenPort})
        return;
    s.useDht = shown.useDht;
    // The rows' whole seconds become the settings' duration again.
    s.timeout = std::chrono::seconds(shown.timeoutSeconds);
    s.listenPort = shown.listenPort;
    core_.links().setSettings(s);
}

void ClientWiring::wireLinks() {
    connect(&window_, &MainWindow::pasteRequested, this, &ClientWiring::takeClipboard);
    connect(&window_, &MainWindow::addLinkRequested, this, &ClientWiring::openAddLinkDialog);
    connect(&window_, &MainWindow::intakeDropped, this, &ClientWiring::takeIntake);
    LinkIntake& links = core_.links();
    LinkProgressPanel* panel = window_.linkPanel();
    connect(&links, &LinkIntake::progressed, this,
            [this, &links, panel](LinkId id, const LinkProgress& progress) {
                panel->showProgress(id, links.displayName(id),
                                    LinkStatusText::progress(progress, clientTexts_));
            });
    // The row goes, and the file is remembered with its link before it is queued, so a choice
    // closed without OK can cancel that link.
    connect(&links, &LinkIntake::resolved, this, [this, panel](LinkId id, const QString& file) {
        panel->removeRow(id);
        resolvedChoices_[file] = id;
        addFileToQueue(file);
    });
    connect(&links, &LinkIntake::failed, this,
            [this, &links, panel](LinkId id, LinkFailure failure, const QString& detail) {
                // A cancelled link just loses its row; any other failure keeps the row with a
                // translated reason.
                if (failure == LinkFailure::Cancelled) {
                    panel->removeRow(id);
                    return;
                }
                const QString name = links.displayName(id);
                panel->showFailure(id, name, linkFailureText(failure, name, detail, clientTexts_));
            });
    connect(panel, &LinkProgressPanel::cancelRequested, &links, &LinkIntake::cancel);
    // The links an earlier run left unresolved go on, now that their rows can show.
    links.resumePending();
}

void ClientWiring::referMissingFiles(Intake& intake) {
    // Only file items are checked. Example: a dropped "/tmp/a.torrent" that no longer exists
    // leaves items and is added to refused with its preview; links and existing files stay.
    std::erase_if(intake.items, [&intake](const IntakeItem& item) {
        if (item.kind != IntakeItem::Kind::File || QFileInfo(item.text).isFile())
            return false;
        intake.refused.push_back({IntakeProblem::FileMissing, IntakeText::preview(item.text)});
        return true;
    });
}

void ClientWiring::takeIntake(Intake intake) {
    referMissingFiles(intake);
    // One notice for a paste of many magnets; declined, the magnets stay out, the rest goes on.
    const bool anyMagnet =
        std::any_of(intake.items.begin(), intake.items.end(),
                    [](const IntakeItem& i) { return IntakeText::isMagnet(i.text); });
    // The notice is asked at most once per intake, and only if it holds a magnet. Example: two
    // magnets and a file pasted, notice declined: the file is queued, both magnets skipped, any
    // other links start.
    const bool magnetsAllowed = !anyMagnet || magnetNoticeAccepted();
    for (const IntakeItem& item : intake.items) {
        if (item.kind == IntakeItem::Kind::File)
            addFileToQueue(item.text);
        else if (magnetsAllowed || !IntakeText::isMagnet(item.text))
            startLink(item.text);
    }
    // The refusals include those of referMissingFiles and whatever the parse itself refused.
    tellRefused(intake.refused);
}

void ClientWiring::takeClipboard() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // A clipboard without data reads as an empty intake, which gets the informational notice
    // below.
    const Intake intake = mime ? IntakeText::fromMime(*mime) : Intake{};
    if (intake.items.empty() && intake.refused.empty()) {
        auto* box =
            new QMessageBox(QMessageBox::Information, clientTexts_[Ct::MainAddLink],
                            clientTexts_[Ct::IntakeClipboardEmpty], QMessageBox::Ok, &window_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("IntakeNotice"));
        box->show();
        return;
    }
    takeIntake(intake);
}

void ClientWiring::tellRefused(const std::vector<IntakeRefusal>& refused) {
    // Nothing refused, no message.
    if (refused.empty())
        return;
    // Not modal: what was taken goes on meanwhile, and a paste from the tray has no window.
    auto* box =
        new QMessageBox(QMessageBox::Warning, clientTexts_[Ct::MainAddLink],
                        IntakeMessage::lines(refused, clientTexts_), QMessageBox::Ok, &window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("IntakeWarning"));
    // Plain text, so file names or links holding markup show as written.
    box->setTextFormat(Qt::PlainText);
    box->show();
}

void ClientWiring::openAddLinkDialog() {
    // One dialog at a time; a second request brings the open one forward.
    if (addLinkDialog_) {
        addLinkDialog_->raise();
        addLinkDialog_->activateWindow();
        return;
    }
    const QString clip = QGuiApplication::clipboard()->text().trimmed();
    // The clipboard prefills the field only when it is within the piece limit, parses to exactly
    // one item and that item is a link.
    const bool clipIsLink = clip.size() <= IntakeText::kMaxPieceUnits &&
                            IntakeText::fromText(clip).items.size() == 1 &&
                            IntakeText::isLink(clip);
    AddLinkDialog::Texts texts{clientTexts_[Ct::MainAddLink], clientTexts_[Ct::AddLinkPrompt],
                               clientTexts_[Ct::AddLinkAdd], clientTexts_[Ct::AddLinkCancel]};
    // What cannot be taken keeps the dialog open with the reason, so nothing is half taken.
    auto take = [this](const QString& text) {
        // Missing files are checked here before takeIntake, so one refused entry keeps the whole
        // text out; an empty return lets the dialog close.
        Intake intake = IntakeText::fromText(text);
        referMissingFiles(intake);
        if (!intake.refused.empty())
            return IntakeMessage::lines(intake.refused, clientTexts_);
        takeIntake(std::move(intake));
        return QString();
    };
    addLinkDialog_ = new AddLinkDialog(texts, clipIsLink ? clip : QString(), take, &window_);
    addLinkDialog_->setAttribute(Qt::WA_DeleteOnClose);
    addLinkDialog_->open();
}

void ClientWiring::openFileChoice(FileSelectionModel model, std::function<void(bool)> closed) {
    FileSelectionWindow::Hooks hooks;
    // Shared between the append hook and the destroyed handler, so the handler knows whether OK
    // queued the file.
    auto queued = std::make_shared<bool>(false);
    hooks.appendQueueEntry = [this, queued](const QString& fileName, const QString& checked,
                                            const QString& fullPath) {
        *queued = true;
        core_.queueFile(fileName, checked, fullPath);
    };
    const QString path = model.fullPath();
    // After OK the resolved-link entry is erased, so the destroyed handler no longer cancels that
    // link.
    hooks.afterConfirm = [this, path] {
        resolvedChoices_.erase(path);
        core_.confirmQueued();
    };
    // Without a start-up state the main window counts as shown and no position timer is used.
    hooks.mainShown = startupState_ ? startupState_->mainShown : true;
    hooks.positionByTimer = startupState_ ? &startupState_->positionByTimer : nullptr;
    hooks.mainWindow = &window_;
    hooks.applyLanguage = [this](FileSelectionWindow& w) {
        w.applyTexts(LanguageFile::textsFor(languageName_));
    };
    hooks.size = selectionSize_;
    // A new size is saved at once with the rest of the layout.
    hooks.sizeChosen = [this](QSize size) {
        selectionSize_ = size;
        saveLayout();
    };
    auto* dialog = new FileSelectionWindow(std::move(model), std::move(hooks), &window_);
    // A closed choice of thousands of files leaves the process as small as it was.
    connect(dialog, &QObject::destroyed, this, [this, path, closed, queued] {
        // A link's file whose choice was closed without OK is given up (and deleted).
        if (const auto it = resolvedChoices_.find(path); it != resolvedChoices_.end()) {
            const LinkId id = it->second;
            resolvedChoices_.erase(it);
            core_.links().cancel(id);
        }
        if (closed)
            closed(*queued);
        // Deferred to a later event-loop pass, after the window's deletion has finished.
        QTimer::singleShot(0, [] { returnFreedMemory(); });
    });
    dialog->show();
}

void ClientWiring::loadSetupXml(const QString&) {
    // The path is ignored; the core reads its own settings file.
    core_.loadSettingsFile();
}

void ClientWiring::commitConnectionAtStart() {
    core_.commitConnectionAtStart();
    // A timed pause of an earlier run goes on, or ends now that its time is up.
    core_.pauseSchedule().restore();
    notifications_->load();
    startWatching();
    // The stand-alone settings window's creation also starts the first read of the router's
    // BitTorrent and NZB settings, so the setup pages show them when first opened.
    core_.readRouterSettingsIntoPages({}, [this] { return setupFlow_.pagesTheRouterMayFill(); });
}

void ClientWiring::applyLanguage(const QString& languageName) {
    // The file is read anew on every show, as the original did.
    languageName_ = languageName;
    const TextSet texts = LanguageFile::textsFor(languageName);
    core_.setTexts(texts.messages);
    clientTexts_ = texts.client;
    notifications_->applyTexts(texts.client);
    // Before start-up reaches the watcher it does not exist yet; startWatching gives it
    // clientTexts_ itself.
    if (watch_)
        watch_->setTexts(texts.client);
    window_.applyTexts(texts);
    window_.setupArea()->setWatchFoldersText(texts.client[Ct::WatchButton]);
}

void ClientWiring::openUpdateWindow() {
    // One update window at a time; a second click brings it forward.
    if (update_) {  // one update window at a time; a second click brings it forward
        update_->raise();
        update_->activateWindow();
        return;
    }
    UpdateFlow::Context context;
    context.currentVersion = VersionInfo::programVersion();
    context.site = UpdateSite::configured();
    context.simplifiedChinese = isSimplifiedChinese(QLocale::system());
    context.architecture = debianArchitecture();
    context.downloadFolder = UpdateSite::downloadFolder();
    // openPackage_ is looked up on each call, so a replacement set after the window opened still
    // applies.
    context.openPackage = [this](const QString& path, const DesktopOpener::Done& done) {
        if (openPackage_)
            openPackage_(path, done);
        else
            DesktopOpener::openWithDesktop(path, done);
    };
    update_ = new UpdateWindow(
        std::move(context),
        [this](UpdateWindow& w) { w.applyTexts(LanguageFile::textsFor(languageName_)); }, &window_);
    update_->open();
}

void ClientWiring::startWatching() {
    // Runs once; both commitConnectionAtStart and openWatchFolders call it.
    if (watch_)
        return;
    WatchService::Hooks hooks;
    hooks.status = [this](const QString& text) {
        FormState& main = core_.mainForm();
        // The queue's status line is made visible before its text is set, so a hidden line still
        // shows the watcher's status.
        main.setVisible(UploadQueue::kStatusLine, true);
        main.setText(UploadQueue::kStatusLine, text);
    };
    hooks.notice = [this](const QString& text) { notifications_->center().watched(text); };
    hooks.chooseFiles = [this](const QString& spoolPath) {
        openFileChoice(FileSelectionModel::open(spoolPath, QLocale(), false, core_.texts()),
                       [this, spoolPath](bool queued) {
                           // Does nothing once the watcher is gone.
                           if (!watch_)
                               return;
                           if (queued)
                               core_.queue().whenOnDisk([guard = QPointer<ClientWiring>(this)] {
                                   if (guard && guard->watch_)
                                       guard->watch_->choiceQueued();
                               });
                           else
                               watch_->declineChoice(spoolPath);
                       });
    };
    watch_ = std::make_unique<WatchService>(core_, std::move(hooks));
    watch_->setTexts(clientTexts_);
    // The hook checks watch_ on each call; the destructor clears it before resetting the watcher.
    core_.queue().setTransferHook([this](const UploadTransfer& sent, int btResult) {
        if (watch_)
            watch_->transferEnded(sent, btResult);
    });
}

void ClientWiring::openWatchFolders() {
    // The watcher is started first, so *watch_ is valid for the dialog.
    startWatching();
    // An open dialog is found among the window's children and brought forward instead of opening a
    // second.
    auto* existing = window_.findChild<WatchFoldersDialog*>();
    if (existing) {
        existing->raise();
        existing->activateWindow();
        return;
    }
    auto* dialog = new WatchFoldersDialog(*watch_, clientTexts_, &window_, chooseFolder_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void ClientWiring::startSetupWizard() {
    // Starts the wizard from start-up, unlike the setup button's path, which settles unapplied
    // pages first.
    wizard_.start();
}

}  // namespace fv::ui
