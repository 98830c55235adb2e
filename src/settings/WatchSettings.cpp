/*
 * Keeps the list of watched folders under cleaned absolute paths, and moves it to and from a JSON
 * document that names the choices with the words "all"/"choose" and "move"/"delete". add() cleans
 * each path and stops a path from being listed twice; fromJson() goes through add(), so a loaded
 * file obeys the same rules. WatchSettingsFile reads the document with a size limit and writes it
 * atomically. Before saving over a file that cannot be parsed, it keeps a copy of that file beside
 * it.
 */
#include "settings/WatchSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

namespace fv {
namespace {

QString cleaned(const QString& path) {
    // Example: "/home/u/Watch/" becomes "/home/u/Watch"; "/" keeps its only slash because the loop
    // stops at size 1.
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// 1 MiB; a larger file fails the read and counts as damaged.
constexpr qint64 kMaxFileBytes = 1 << 20;

}  // namespace

WatchFolder* WatchSettings::find(const QString& path) {
    // The argument is cleaned, so "/a/b/" finds a folder stored by add() as "/a/b".
    const QString p = cleaned(path);
    for (WatchFolder& f : folders)
        if (f.path == p)
            return &f;
    return nullptr;
}

bool WatchSettings::add(WatchFolder folder) {
    // A relative path is refused before cleaning, so it is never stored.
    if (!QDir::isAbsolutePath(folder.path))
        return false;
    folder.path = cleaned(folder.path);
    // A path already listed is replaced in place and keeps its position, so the list never holds a
    // path twice.
    if (WatchFolder* same = find(folder.path))
        *same = folder;
    else
        folders.push_back(folder);
    return true;
}

bool WatchSettings::remove(const QString& path) {
    const QString p = cleaned(path);
    // True when at least one entry with that path was removed.
    return std::erase_if(folders, [&](const WatchFolder& f) { return f.path == p; }) > 0;
}

QString WatchSettings::downloadsFolder() {
    return cleaned(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString WatchSettings::word(WatchFolder::Torrents torrents) {
    return torrents == WatchFolder::Torrents::Choose ? QStringLiteral("choose")
                                                     : QStringLiteral("all");
}

QString WatchSettings::word(WatchFolder::AfterQueued after) {
    return after == WatchFolder::AfterQueued::Delete ? QStringLiteral("delete")
                                                     : QStringLiteral("move");
}

// Any other word, including an empty one, gives nullopt; fromJson then keeps the field's default.
std::optional<WatchFolder::Torrents> WatchSettings::torrentsOf(const QString& word) {
    if (word == QLatin1String("all"))
        return WatchFolder::Torrents::AllFiles;
    if (word == QLatin1String("choose"))
        return WatchFolder::Torrents::Choose;
    return std::nullopt;
}

std::optional<WatchFolder::AfterQueued> WatchSettings::afterOf(const QString& word) {
    if (word == QLatin1String("move"))
        return WatchFolder::AfterQueued::MoveToAdded;
    if (word == QLatin1String("delete"))
        return WatchFolder::AfterQueued::Delete;
    return std::nullopt;
}

QByteArray WatchSettings::toJson() const {
    QJsonArray list;
    for (const WatchFolder& f : folders)
        list.append(QJsonObject{
            {"path", f.path}, {"torrents", word(f.torrents)}, {"afterQueued", word(f.after)}});
    return QJsonDocument(QJsonObject{{"enabled", enabled}, {"folders", list}})
        .toJson(QJsonDocument::Indented);
}

std::optional<WatchSettings> WatchSettings::fromJson(const QByteArray& bytes) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    WatchSettings s;
    // A missing or non-boolean "enabled" reads as false, so nothing is watched.
    s.enabled = root.value("enabled").toBool(false);
    for (const QJsonValue& v : root.value("folders").toArray()) {
        const QJsonObject o = v.toObject();
        WatchFolder f;
        f.path = o.value("path").toString();
        f.torrents = torrentsOf(o.value("torrents").toString()).value_or(f.torrents);
        f.after = afterOf(o.value("afterQueued").toString()).value_or(f.after);
        // An entry that is not an object, or that has no path, reads with an empty path and is
        // dropped; a relative path is dropped by add(); a repeated path overwrites the earlier
        // entry.
        if (!f.path.isEmpty())
            s.add(f);
    }
    return s;
}

QString WatchSettingsFile::defaultPath() {
    // No separator is inserted, so the file lies inside the data folder only if dataFolder() ends
    // with one.
    return AppPaths::dataFolder() + QStringLiteral("FVWatch.json");
}

WatchSettingsFile::LoadResult WatchSettingsFile::load(WatchSettings* settings) const {
    *settings = WatchSettings{};
    if (!QFile::exists(path_))
        return LoadResult::Missing;
    QByteArray bytes;
    // A read failure, including a file over kMaxFileBytes, is reported as Damaged, the same as
    // unparsable bytes.
    if (!AtomicFile::read(path_, &bytes, kMaxFileBytes))
        return LoadResult::Damaged;
    const auto read = WatchSettings::fromJson(bytes);
    if (!read)
        return LoadResult::Damaged;
    *settings = *read;
    return LoadResult::Loaded;
}

bool WatchSettingsFile::save(const WatchSettings& settings, QString* error) const {
    WatchSettings unused;
    // Only a present but unusable file is copied; any earlier ".damaged" copy is removed first, so
    // the newest damaged file is the one kept.
    if (load(&unused) == LoadResult::Damaged) {
        QFile::remove(path_ + ".damaged");
        QFile::copy(path_, path_ + ".damaged");
    }
    return AtomicFile::write(path_, settings.toJson(), error);
}

}  // namespace fv
