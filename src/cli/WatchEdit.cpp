/*
 * Edits and lists the watched-folder settings for the "watch." keys. apply walks the changes in
 * order and keeps a selected folder between them, so watch.torrents and watch.after affect the
 * folder named by an earlier watch.add, watch.downloads=1 or watch.folder. It stops at the first
 * bad change and returns its reason; the earlier changes are already in settings by then. shown
 * turns the settings back into key-value lines.
 */
#include "cli/WatchEdit.h"

#include <QDir>

namespace fv::cli {
namespace {

const QStringList& fields() {
    static const QStringList kFields{"enabled",  "downloads", "add",   "folder",
                                     "torrents", "after",     "remove"};
    return kFields;
}

// Relative paths are taken from the current directory and cleaned, so "./dl/" and "dl" name the
// same folder.
QString absolute(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

}  // namespace

bool WatchEdit::knows(const QString& field) {
    return fields().contains(field);
}

QString WatchEdit::apply(WatchSettings& settings,
                         const std::vector<std::pair<QString, QString>>& changes) {
    // Carries over from one change to the next; it starts empty, so a leading torrents or after
    // fails.
    QString selected;
    for (const auto& [field, value] : changes) {
        if (field == QLatin1String("enabled") || field == QLatin1String("downloads")) {
            if (value != QLatin1String("1") && value != QLatin1String("0"))
                return QStringLiteral("watch.%1 takes 1 or 0").arg(field);
            // Adds the Downloads folder if it is not watched yet and selects it either way.
            if (field == QLatin1String("downloads") && value == QLatin1String("1")) {
                selected = WatchSettings::downloadsFolder();
                if (!settings.find(selected))
                    settings.add({selected});
            }
            // Both keys set the switch, so watch.downloads=0 turns watching off without removing
            // any folder.
            settings.enabled = value == QLatin1String("1");
        } else if (field == QLatin1String("add")) {
            if (value.isEmpty())
                return QStringLiteral("watch.add needs a folder");
            // Selecting an existing folder does not add a duplicate.
            selected = absolute(value);
            if (!settings.find(selected))
                settings.add({selected});
        } else if (field == QLatin1String("folder") || field == QLatin1String("remove")) {
            // The folder must already be watched, both for selecting it and for removing it.
            if (!settings.find(absolute(value)))
                return QStringLiteral("\"%1\" is not a watched folder").arg(value);
            // Removing does not clear the selection; a later torrents or after that names the
            // removed folder fails because find no longer finds it.
            if (field == QLatin1String("remove"))
                settings.remove(absolute(value));
            else
                selected = absolute(value);
        } else {
            // Any field other than torrents is read as an after value.
            WatchFolder* folder = selected.isEmpty() ? nullptr : settings.find(selected);
            if (!folder)
                return QStringLiteral(
                           "watch.%1 needs a folder named before it by watch.add or "
                           "watch.folder")
                    .arg(field);
            if (field == QLatin1String("torrents")) {
                const auto t = WatchSettings::torrentsOf(value);
                if (!t)
                    return QStringLiteral("watch.torrents takes \"all\" or \"choose\"");
                folder->torrents = *t;
            } else {
                const auto a = WatchSettings::afterOf(value);
                if (!a)
                    return QStringLiteral("watch.after takes \"move\" or \"delete\"");
                folder->after = *a;
            }
        }
    }
    return {};
}

// enabled comes first, then one entry per folder numbered from 1, e.g. "folder1" = "/home/a/dl
// (torrents=all, after=move)".
std::vector<std::pair<QString, QString>> WatchEdit::shown(const WatchSettings& settings) {
    std::vector<std::pair<QString, QString>> out{
        {"enabled", settings.enabled ? QStringLiteral("1") : QStringLiteral("0")}};
    int n = 0;
    for (const WatchFolder& f : settings.folders)
        out.emplace_back(
            QStringLiteral("folder%1").arg(++n),
            QStringLiteral("%1 (torrents=%2, after=%3)")
                .arg(f.path, WatchSettings::word(f.torrents), WatchSettings::word(f.after)));
    return out;
}

}  // namespace fv::cli
