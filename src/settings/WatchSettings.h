// The watched folders: which folders hand their .torrent, .nzb and .magnet files to the upload
// queue by themselves, and what becomes of a file once it is queued. Kept in a per-user file
// of its own in the data folder ("FVWatch.json"), so FVSetup.xml keeps its format.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace fv {

struct WatchFolder {
    enum class Torrents : uint8_t { AllFiles, Choose };
    enum class AfterQueued : uint8_t { MoveToAdded, Delete };

    QString path;  // absolute, without a trailing "/"
    Torrents torrents = Torrents::AllFiles;
    AfterQueued after = AfterQueued::MoveToAdded;

    bool operator==(const WatchFolder&) const = default;
};

struct WatchSettings {
    // Nothing is watched until the user turns it on.
    bool enabled = false;
    std::vector<WatchFolder> folders;

    bool operator==(const WatchSettings&) const = default;

    // The folder with this path (compared after cleaning), or null.
    WatchFolder* find(const QString& path);
    // Adds the folder (or replaces the one with the same path); false when path is not absolute.
    bool add(WatchFolder folder);
    bool remove(const QString& path);
    // The folders that are watched now: none while turned off.
    std::vector<WatchFolder> active() const {
        return enabled ? folders : std::vector<WatchFolder>{};
    }

    // The user's download folder (XDG), the folder of the one-click choice.
    static QString downloadsFolder();
    // "all"/"choose" and "move"/"delete", the file's and fvctl's words.
    static QString word(WatchFolder::Torrents torrents);
    static QString word(WatchFolder::AfterQueued after);
    static std::optional<WatchFolder::Torrents> torrentsOf(const QString& word);
    static std::optional<WatchFolder::AfterQueued> afterOf(const QString& word);

    QByteArray toJson() const;
    // Unknown keys are ignored; a folder entry without a usable path is dropped. Null when
    // the bytes are no settings document at all.
    static std::optional<WatchSettings> fromJson(const QByteArray& bytes);
};

class WatchSettingsFile {
  public:
    explicit WatchSettingsFile(QString path) : path_(std::move(path)) {}
    // dataFolder() + "FVWatch.json"
    static QString defaultPath();
    const QString& path() const { return path_; }

    enum class LoadResult { Loaded, Missing, Damaged };
    // A damaged file leaves *settings at the defaults (nothing watched) and is kept beside
    // as "FVWatch.json.damaged" by the next save.
    LoadResult load(WatchSettings* settings) const;
    // Atomic, owner-only.
    bool save(const WatchSettings& settings, QString* error = nullptr) const;

  private:
    QString path_;
};

}  // namespace fv
