/*
 * Reports whether the settings file is missing, checking it again on each call, and as a side
 * effect starts the wizard unless the Information box is open.
 */
#include "app/startup/SetupFileCheck.h"

#include "app/startup/MainWindowView.h"
#include "app/startup/StartupHooks.h"

namespace fv {

SetupFileCheck::SetupFileCheck(std::function<bool()> settingsFilePresent,
                               const MainWindowView& view, StartupHooks& hooks)
    : settingsFilePresent_(std::move(settingsFilePresent)), view_(view), hooks_(hooks) {}

bool SetupFileCheck::setupFileMissing() const {
    if (settingsFilePresent_())
        return false;
    // The result is true even when the open box kept the wizard from starting.
    if (!view_.informationBoxOpen())
        hooks_.startSetupWizard();
    return true;
}

}  // namespace fv
