/*
 * Turns the selection options of "fvctl add" into file IDs. parse reads --files as "all" or a
 * comma list and keeps the IDs sorted and unique. matching collects the IDs of the files whose
 * path fits any --only pattern. applyTo checks every ID against the model before it changes the
 * model.
 */
#include "cli/FileChoice.h"

#include <QStringList>
#include <algorithm>

#include <fnmatch.h>

#include "upload/FileSelectionModel.h"

namespace fv::cli {
namespace {

// A torrent lists far fewer files; a longer list is a mistake, not a choice.
constexpr qsizetype kMaxItems = 100000;

std::optional<int> fileId(const QString& item) {
    // Only digits are allowed after trimming, and at most 9 of them, so toInt cannot overflow:
    // 999999999 is below 2^31. Signs and empty items fail, so "0,,2" is rejected while "0, 2" is
    // accepted.
    const QString t = item.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

}  // namespace

std::optional<FileChoice> FileChoice::parse(const QString& text) {
    FileChoice choice;
    // "all" in any case, with blanks around it, selects every file.
    if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        choice.all = true;
        return choice;
    }
    const QStringList items = text.split(QLatin1Char(','));
    // The item count is checked before any item is parsed.
    if (items.size() > kMaxItems)
        return std::nullopt;
    for (const QString& item : items) {
        const auto id = fileId(item);
        if (!id)
            return std::nullopt;
        choice.ids.push_back(*id);
    }
    // Sorting and removing repeats turns "5,0,5" into {0,5}.
    std::sort(choice.ids.begin(), choice.ids.end());
    choice.ids.erase(std::unique(choice.ids.begin(), choice.ids.end()), choice.ids.end());
    return choice;
}

FileChoice FileChoice::matching(const QStringList& patterns, const FileSelectionModel& model) {
    // fnmatch takes C strings, so each pattern is converted to UTF-8 once, not once per file.
    std::vector<QByteArray> compiled;
    for (const QString& p : patterns)
        compiled.push_back(p.toUtf8());
    FileChoice choice;
    for (int file = 0; file < model.fileCount(); ++file) {
        const QByteArray path = model.tree().path(uint32_t(file)).toUtf8();
        if (std::any_of(compiled.begin(), compiled.end(), [&](const QByteArray& p) {
                // Without FNM_PATHNAME, * and ? also match '/', which is how "*.mkv" reaches files
                // in subfolders.
                return fnmatch(p.constData(), path.constData(), FNM_CASEFOLD) == 0;
            }))
            choice.ids.push_back(file);
    }
    return choice;
}

std::vector<int> FileChoice::applyTo(FileSelectionModel& model) const {
    if (all) {
        model.selectAllClicked(true);
        return {};
    }
    std::vector<int> unknown;
    // All IDs are checked before anything is chosen, so when any is out of range the model is left
    // untouched.
    for (int id : ids)
        if (id >= model.fileCount())
            unknown.push_back(id);
    if (!unknown.empty())
        return unknown;
    model.chooseExactly(ids);
    return {};
}

}  // namespace fv::cli
