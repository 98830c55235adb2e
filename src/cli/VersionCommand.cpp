/*
 * Prints fvctl's version and, with --check, asks the configured update site whether a newer one is
 * published. The checks run in a fixed order: transfer failure, then an invalid signature, then
 * version text that cannot be parsed, then being offline. Only when all pass is the published
 * version compared with the running one.
 */
#include "cli/VersionCommand.h"

#include "cli/CliExit.h"
#include "platform/VersionInfo.h"
#include "update/UpdateFailureText.h"
#include "update/UpdateSite.h"
#include "update/VersionCheck.h"
#include "update/VersionText.h"

namespace fv::cli {

void VersionCommand::configure(QCommandLineParser& parser) const {
    parser.addOption(QCommandLineOption(QStringLiteral("check"),
                                        QStringLiteral("Asks the update server whether a newer "
                                                       "version is published.")));
}

// The version line comes first, so it is printed even when the check fails later.
int VersionCommand::execute(const QCommandLineParser& parser, CliOutput& io) {
    const QString current = VersionInfo::programVersion();
    io.line(QStringLiteral("fvctl ") + current);
    if (!parser.isSet(QStringLiteral("check")))
        return kExitOk;
    const UpdateSite site = UpdateSite::configured();
    VersionCheckJob job;
    job.versionInfoUrl = site.versionInfoUrl();
    job.extraCaFile = site.extraCaFile;
    // The result of one fetch of the site's version-info document; the later tests read its
    // fields.
    const VersionCheckResult result = VersionCheck::run(job, false, {});
    if (const QString why = updateFailureText(result, io.client()); !why.isEmpty()) {
        io.error(why);
        return kExitOffline;
    }
    // Refuses to trust version text without a valid signature, even if it parses.
    if (result.online && result.versionInfoSignature != SignatureCheck::Valid) {
        io.error(io.client()[Ct::UpdateVersionUnsigned]);
        return kExitOffline;
    }
    const std::string info = result.versionInfo.toStdString();
    const PublishedVersion published = parseVersionInfo(info);
    // Example: signed text with no readable dotted version ends here, with the parser's
    // description of what is wrong.
    if (result.online && published.dotted.isEmpty()) {
        io.error(io.client()[Ct::UpdateVersionUnreadable].arg(versionInfoProblem(info)));
        return kExitOffline;
    }
    // Reached only when no failure text was given, so this reports a quiet offline result.
    if (!result.online) {
        io.error(io.texts()[Msg::FormUpdateMag5]);
        return kExitOffline;
    }
    // A published version that is not newer, including an equal one, reports up to date.
    if (isNewerVersion(published.dotted, current))
        io.line(io.client()[Ct::FvctlVersionNewer].arg(published.dotted));
    else
        io.line(io.texts()[Msg::FormUpdateMag4]);
    return kExitOk;
}

}  // namespace fv::cli
