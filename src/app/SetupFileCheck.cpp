/*
 * Reports whether the settings file is missing; when it is missing and no information box is open,
 * it also starts the setup wizard through the startup hooks.
 */
#include "app/SetupFileCheck.h"

#include "app/MainWindowView.h"
#include "app/StartupHooks.h"

namespace fv {

SetupFileCheck::SetupFileCheck(std::function<bool()> settingsFilePresent,
                               const MainWindowView& view, StartupHooks& hooks)
    : settingsFilePresent_(std::move(settingsFilePresent)), view_(view), hooks_(hooks) {}

bool SetupFileCheck::setupFileMissing() const {
    if (settingsFilePresent_())
        return false;
    if (!view_.informationBoxOpen())
        hooks_.startSetupWizard();
    return true;
}

}  // namespace fv
