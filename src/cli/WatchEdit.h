// The "watch." keys of "fvctl settings set": the watched folders in FVWatch.json.
//   watch.enabled=1|0          turns watching on or off
//   watch.downloads=1          the one-click choice: the Downloads folder, watching on
//   watch.add=PATH             adds a folder (all files, moved to "added"), or selects it
//   watch.folder=PATH          selects a folder already watched
//   watch.torrents=all|choose  for the selected folder
//   watch.after=move|delete    for the selected folder
//   watch.remove=PATH
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "settings/WatchSettings.h"

namespace fv::cli {

class WatchEdit {
  public:
    static inline const QString kPrefix = QStringLiteral("watch.");
    static bool knows(const QString& field);
    // Applies the changes in order; empty when all applied, else why not (nothing should
    // then be saved).
    static QString apply(WatchSettings& settings,
                         const std::vector<std::pair<QString, QString>>& changes);
    // "all, move to added" and the like, for the settings listing.
    static std::vector<std::pair<QString, QString>> shown(const WatchSettings& settings);
};

}  // namespace fv::cli
