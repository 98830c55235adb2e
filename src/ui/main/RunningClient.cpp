/*
 * Builds the client's parts in member order and links them. The shell and the wiring act on the
 * window, the start-up logic drives both, and the version check reads the setup form and the
 * shell. The constructor ties window signals to the start-up steps. start runs the creation steps
 * and only then the at-start timer; finish saves the layout before the destruction steps.
 */
#include "ui/main/RunningClient.h"

#include "form/SetupControlNames.h"
#include "platform/SingleInstance.h"

namespace fv::ui {
namespace {

// Start-up shows the texts of the core, which the language replaces at each show.
StartupEnvironment showingTexts(StartupEnvironment environment, const ClientCore& core) {
    environment.texts = &core.texts();
    return environment;
}

}  // namespace

RunningClient::RunningClient(StartupEnvironment environment, QStringList arguments)
    : RunningClient(std::move(environment), std::move(arguments), ClientCore::Options{}) {}

// Member order carries the dependencies: startup_ takes wiring_, shell_ and the wiring's timers,
// and atBegin_ takes &versionCheck_, so each must be declared after what it uses.
RunningClient::RunningClient(StartupEnvironment environment, QStringList arguments,
                             ClientCore::Options coreOptions)
    : core_(std::move(coreOptions)),
      shell_(window_),
      wiring_(window_, core_),
      startup_(showingTexts(std::move(environment), core_), wiring_, shell_,
               wiring_.startupTimers(), std::move(arguments)),
      versionCheck_(StartupVersionCheck::Context{
          [this] {
              // Read each time the check asks, so the form's current tick decides, not its state
              // at construction.
              return core_.setupForm().checked(
                  QString::fromLatin1(setup_names::kCheckVersionAtStart));
          },
          [this] { return shell_.versionText(); }, [this] { wiring_.openUpdateWindow(); }}),
      atBegin_(wiring_.timerAtBegin(), &versionCheck_) {
    shell_.setOfflineIndicator([this] { window_.showOnline(false); });
    wiring_.setStartupState(&startup_.state());
    // On each form show, the wiring's step runs before the start-up step.
    QObject::connect(&window_, &MainWindow::formShown, &window_, [this] {
        wiring_.formShown();
        startup_.formShow();
    });
    QObject::connect(&window_, &MainWindow::filesDropped, &window_,
                     [this](const QStringList& paths) { startup_.filesDropped(paths); });
}

bool RunningClient::start() {
    // On failure the at-start timer is never started.
    if (!startup_.formCreate())
        return false;
    atBegin_.start();
    return true;
}

void RunningClient::acceptHandOffs(SingleInstance& instance) {
    // Later starts reach this client through these handlers: a handed-off path goes to the
    // start-up logic, and a restore request only un-minimizes the window.
    instance.setHandOffHandler([this](const QString& path) { startup_.handOff(path); });
    instance.setRestoreHandler([this] { shell_.restore(); });
}

void RunningClient::finish() {
    wiring_.saveLayout();
    startup_.formDestroy();
}

}  // namespace fv::ui
