// The --files argument of "fvctl add": "all", or file IDs of the torrent joined by commas
// ("0,2,5"); or its --only patterns: shell patterns on each file's path inside the torrent;
// and the application of either to the selection model the window uses.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace fv {
class FileSelectionModel;
}

namespace fv::cli {

struct FileChoice {
    bool all = false;
    std::vector<int> ids;  // ascending, without repeats

    // nullopt for anything else than "all" or a list of whole numbers from 0.
    static std::optional<FileChoice> parse(const QString& text);

    // The files whose path ("Season 1/Episode 01.mkv"; a single-file torrent: the name that
    // "fvctl torrent" shows) matches any of the patterns: *, ? and [...] as in the shell, letters
    // of either case, and * also across folders ("*.mkv" finds them in every folder). May choose
    // none.
    static FileChoice matching(const QStringList& patterns, const FileSelectionModel& model);

    // Checks exactly the chosen rows. Returns the IDs the torrent does not have (the model
    // is then left as it was).
    std::vector<int> applyTo(FileSelectionModel& model) const;
};

}  // namespace fv::cli
