// The running client's widgets bound to its core: the main window shows the core's forms
// and task list and forwards its buttons to the core's commands and queue. It also carries
// out the start-up steps that need windows (the file selection, the wizard, the language).
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <map>
#include <optional>

#include "app/core/ClientCore.h"
#include "app/intake/IntakeText.h"
#include "app/setup/ServerDetection.h"
#include "app/setup/SetupAreaFlow.h"
#include "app/setup/WizardFlow.h"
#include "app/setup/WizardState.h"
#include "app/startup/MainWindowStartup.h"
#include "app/startup/StartupHooks.h"
#include "app/tasklist/TaskListModelControl.h"
#include "app/watch/WatchService.h"
#include "platform/DesktopOpener.h"
#include "ui/main/NotificationWiring.h"
#include "ui/windows/AddLinkDialog.h"
#include "ui/windows/BusyOverlay.h"
#include "ui/windows/UpdateWindow.h"

namespace fv {
class FileSelectionModel;
}

namespace fv::ui {

class MainWindow;

class ClientWiring final : public QObject, public StartupHooks {
    Q_OBJECT

  public:
    ClientWiring(MainWindow& window, ClientCore& core);
    ~ClientWiring() override;

    // The timers the start-up steps switch on.
    MainWindowTimers startupTimers();
    Timer& timerAtBegin() { return core_.timers().atBeginTimer(); }
    // The window's show event, before the start-up logic's own steps.
    void formShown();
    // The start-up state the selection window reads (main-shown and position hints).
    void setStartupState(MainWindowState* state) { startupState_ = state; }
    WizardFlow& wizard() { return wizard_; }
    ServerDetection& detection() { return detection_; }
    // The busy overlay over the window while the detection runs, in the language shown.
    void showBusyOverlay();
    // The busy overlay while it shows (null otherwise).
    BusyOverlay* busyOverlay() const { return busy_; }
    // "Check version": the update window, shown modally (one at a time).
    void openUpdateWindow();
    UpdateWindow* updateWindow() const { return update_; }
    // What a downloaded package is opened with: the desktop's handler unless replaced.
    void setPackageOpener(DesktopOpener::Open open) { openPackage_ = std::move(open); }
    // What "Add Task" asks for files with: the file dialog unless replaced (window tests).
    void setFileChooser(std::function<QStringList()> chooser) { chooseFiles_ = std::move(chooser); }

    // What a paste, a drop, the Add link dialog or the tray brings: each file opens for the
    // selection, each link starts, and what cannot be taken is said in one message.
    void takeIntake(Intake intake);
    // Ctrl+V in the window and the tray's "Add link from clipboard".
    void takeClipboard();
    // "Add link": the dialog, filled from the clipboard when it holds a link (one at a time).
    void openAddLinkDialog();
    AddLinkDialog* addLinkDialog() const { return addLinkDialog_; }

    // The desktop notifications (tests give them a bus of their own).
    NotificationWiring& notifications() { return *notifications_; }
    // The watched folders, once the settings are read at start-up (null before).
    WatchService* watchFolders() { return watch_.get(); }
    // The watched folders' window (one at a time), and what it asks for a folder with.
    void openWatchFolders();
    void setFolderChooser(std::function<QString(QWidget*)> chooser) {
        chooseFolder_ = std::move(chooser);
    }

    // The window's layout into FVLayout.json beside the settings file (at exit).
    void saveLayout();

    // StartupHooks
    void initTaskFile(const QString& taskFilePath) override;
    void saveTaskFile() override;
    void addFileToQueue(const QString& path) override;
    void addLink(const QString& link) override;
    void loadSetupXml(const QString& setupFilePath) override;
    void commitConnectionAtStart() override;
    void applyLanguage(const QString& languageName) override;
    void startSetupWizard() override;

  private:
    void wireCommands();
    void wireSetupArea();
    void okPanelClicked();
    SetupAreaFlow::Unapplied askUnapplied(const std::vector<SetupAreaFlow::Page>& pages);
    void applyPanelClicked();
    void wireTaskView();
    void wireTray();
    // The tray's marks and tooltip brought up to date with the core.
    void showTrayState();
    void changeSpeedLimit(SpeedDirection direction, SpeedLimit limit);
    void warn(const QString& caption, const QString& text);
    void addTaskByDialog();
    void restoreLayout();
    void wireLinks();
    // Starts fetching the link and gives it a row on the panel.
    void startLink(const QString& link);
    // Before the first magnet: this PC contacts the torrent's peers. True once the user went
    // on (remembered); false when the user cancelled.
    bool magnetNoticeAccepted();
    // The About page's settings of fetching links: shown when the setup area opens, stored
    // by its OK or Apply.
    void showLinkSettings();
    void storeLinkSettings();
    // Absolute paths where no file is are moved to the refusals.
    static void referMissingFiles(Intake& intake);
    void tellRefused(const std::vector<IntakeRefusal>& refused);
    // closed: after the window closed, whether its OK queued the file.
    void openFileChoice(FileSelectionModel model, std::function<void(bool queued)> closed = {});
    void startWatching();

    MainWindow& window_;
    ClientCore& core_;
    TaskListModelControl control_;
    WizardState wizardState_;
    SetupAreaFlow setupFlow_;
    ServerDetection detection_;
    WizardFlow wizard_;
    QPointer<BusyOverlay> busy_;
    QPointer<UpdateWindow> update_;
    QPointer<AddLinkDialog> addLinkDialog_;
    DesktopOpener::Open openPackage_;
    MainWindowState* startupState_ = nullptr;
    std::function<QStringList()> chooseFiles_;
    // The name start-up read; every window's show applies it again.
    QString languageName_;
    // The texts the tray and its messages show, in the language shown.
    ClientTexts clientTexts_;
    // The size the user last gave a file choice (FVLayout.json).
    std::optional<QSize> selectionSize_;
    // Torrents too large to read at once are read here, one after another, so their windows
    // open in the order the files came.
    int choicesReading_ = 0;
    QThreadPool choiceReader_;
    std::unique_ptr<NotificationWiring> notifications_;
    // Files of resolved links whose choice is open, with their links: closed without OK, the
    // link gives its file up.
    std::map<QString, LinkId> resolvedChoices_;
    std::unique_ptr<WatchService> watch_;
    std::function<QString(QWidget*)> chooseFolder_;
};

}  // namespace fv::ui
