/*
 * Fetches the configured site's version info once and, on its result, asks for the update window
 * when the published version is newer; checked reports the outcome either way.
 */
#include "app/startup/StartupVersionCheck.h"

#include "update/VersionCheck.h"
#include "update/VersionText.h"

namespace fv {

void StartupVersionCheck::startVersionCheck() {
    const UpdateSite site = context_.site();
    VersionCheckJob job;
    job.versionInfoUrl = site.versionInfoUrl();
    job.extraCaFile = site.extraCaFile;
    VersionCheck::start(this, std::move(job), false, {}, [this](VersionCheckResult result) {
        const QString published = parseVersionInfo(result.versionInfo.toStdString()).dotted;
        const QString shown = context_.shownVersion ? context_.shownVersion() : QString();
        // An empty published or shown version, or no window callback, means no window.
        const bool open = !published.isEmpty() && !shown.isEmpty() &&
                          isNewerVersion(published, shown) && context_.openUpdateWindow;
        if (open)
            context_.openUpdateWindow();
        emit checked(open);
    });
}

}  // namespace fv
