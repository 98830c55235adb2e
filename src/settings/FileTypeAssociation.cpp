/*
 * Puts the stored AssBt and AssNZB options into effect through FileTypeDefaults and reports each
 * attempt. follow walks the two options in a fixed order, skips an unset one, asks defaults to
 * follow the value, and both logs and returns a Step whose line states the outcome. followFile
 * loads the settings file first and returns no steps unless the load status is Read.
 */
#include "settings/FileTypeAssociation.h"

#include "platform/DebugLog.h"
#include "settings/SettingsFile.h"

namespace fv {
namespace {

// Each outcome except Failed has a fixed phrase; Failed leaves the switch and gets "failed: "
// followed by the error text that defaults filled in.
QString outcomeText(FileTypeDefaults::Outcome outcome, const QString& error) {
    using O = FileTypeDefaults::Outcome;
    switch (outcome) {
        case O::Unchanged:
            return QStringLiteral("unchanged");
        case O::MadeDefault:
            return QStringLiteral("made default");
        case O::GaveUp:
            return QStringLiteral("gave up");
        case O::NotInstalled:
            return QStringLiteral("not installed (no desktop entry), left alone");
        case O::Failed:
            break;
    }
    return QStringLiteral("failed: ") + error;
}

}  // namespace

std::vector<FileTypeAssociation::Step> FileTypeAssociation::follow(const ConnectionSettings& stored,
                                                                   FileTypeDefaults& defaults) {
    // The torrent type is always handled before the NZB type; the pointers let the loop test each
    // optional without copying it.
    const std::pair<const std::optional<bool>*, const char*> options[] = {
        {&stored.associateBt, FileTypeDefaults::kTorrentType},
        {&stored.associateNzb, FileTypeDefaults::kNzbType},
    };
    std::vector<Step> steps;
    for (const auto& [option, type] : options) {
        if (!option->has_value())
            continue;
        // A fresh error string for each type, so one type's failure text never shows up in the
        // other's line.
        QString error;
        const auto outcome = defaults.follow(QLatin1String(type), **option, &error);
        // A line such as "<type>: made default", written to the debug log with a prefix and kept
        // in the Step.
        const QString line = QLatin1String(type) + ": " + outcomeText(outcome, error);
        DebugLog::write(QStringLiteral("FileTypeAssociation: ") + line);
        steps.push_back({QLatin1String(type), outcome, line});
    }
    return steps;
}

std::vector<FileTypeAssociation::Step> FileTypeAssociation::followFile(const QString& settingsPath,
                                                                       FileTypeDefaults& defaults) {
    SettingsFile file(settingsPath);
    if (file.load() != SettingsFile::Status::Read)
        return {};
    return follow(file.connection(), defaults);
}

}  // namespace fv
