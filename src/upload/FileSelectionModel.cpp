/*
 * The model behind the torrent file-choice window, built from a torrent read, or from an NZB file
 * as a single entry. Files are nodes 0 to fileCount-1 and folders follow, so a folder's index into
 * counts_, orderStart_ and orderSize_ is node minus fileCount. Each change to the check bits ends
 * in recount, which rebuilds the shown and chosen counts from scratch. Filter and sort changes end
 * in reorder, which rebuilds each folder's sorted slice of order_ and every node's row.
 * checkedValue turns the check bits into the text sent to the router.
 */
#include "upload/FileSelectionModel.h"

#include <QFileInfo>
#include <algorithm>

#include "i18n/MessageTexts.h"
#include "platform/DebugLog.h"

namespace fv {
namespace {

// Only A to Z are folded, other characters compare by UTF-16 code unit, and a prefix sorts first:
// "abc" comes before "ABD", and "ab" before "abc".
int compareNames(QStringView a, QStringView b) {
    // ASCII letters folded only, as the original's comparison did.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T>
int compareValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

const QStringList& FileSelectionModel::mediaExtensions() {
    static const QStringList kList = {
        ".mkv", ".mp4", ".mpg", ".avi", ".asf", ".bik", ".dat", ".mov", ".ra",   ".ram", ".vob",
        ".mp3", ".mid", ".wav", ".wmf", ".srt", ".iso", ".img", ".nrg", ".flac", ".ccd", ".rm"};
    return kList;
}

// 1023 gives "1023B", 1536 gives "1.5KB", and 5,000,000 gives "4.8MB"; everything from 1 MiB up
// stays in MB, and the decimal separator follows the locale.
QString FileSelectionModel::sizeText(uint64_t length, const QLocale& localeIn) {
    QLocale locale = localeIn;  // the decimal separator only: no digit grouping
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (length < 1024)
        return QString::number(length) + "B";
    if (length < 1048576)
        return locale.toString(double(length) / 1024.0, 'f', 1) + "KB";
    return locale.toString(double(length) / 1048576.0, 'f', 1) + "MB";
}

FileSelectionModel::FileSelectionModel(const QString& fullPath, const TorrentReadResult& read,
                                       const QLocale& locale, bool reversedSort,
                                       const MessageTexts& texts)
    : fullPath_(fullPath),
      fileName_(QFileInfo(fullPath).fileName()),
      locale_(locale),
      reversed_(reversedSort) {
    nzb_ = QFileInfo(fullPath).suffix().compare("nzb", Qt::CaseInsensitive) == 0;
    // A torrent in which nothing can be found is as unusable as one that cannot be read, and
    // so is one that is cut short or damaged, whatever file names the scan still finds in it:
    // the router would refuse it.
    formatError_ = read.status != 0 ||
                   (!nzb_ && (read.entries.empty() || read.structure != TorrentStructure::Torrent));
    // An unsafe path sets a refusal text even when the structure is a torrent, and that text takes
    // precedence in the title over the generic format message.
    if (read.status == 0 && !nzb_ && read.unsafePath)
        refusal_ = texts[Msg::FormBtSelectUnsafePath].arg(
            u'"' + QString::fromStdString(escapedPath(read.unsafePath->path)) + u'"');
    if (read.status == 0 && !nzb_ && read.structure != TorrentStructure::Torrent)
        DebugLog::write(QStringLiteral("FileSelectionModel: %1 is not a torrent (%2)")
                            .arg(fileName_, refusal_.isEmpty()
                                                ? QLatin1String(describe(read.structure))
                                                : refusal_));
    title_ = !refusal_.isEmpty() ? fileName_ + " - " + refusal_
             : formatError_      ? fileName_ + " - " + texts[Msg::FormBtSelectMsg1]
                                 : fileName_;
    if (formatError_) {
        tree_ = FileTree();
    } else if (nzb_) {
        // An NZB becomes a one-file tree sized by the file on disk, with a negative size from
        // QFileInfo clamped to 0.
        tree_ =
            FileTree::single(fileName_, uint64_t(std::max<qint64>(QFileInfo(fullPath).size(), 0)));
    } else {
        tree_ = FileTree::fromRead(read, title_);
    }
    // checked_ holds one byte per file, shown_ and row_ one per node, and counts_, orderStart_ and
    // orderSize_ one per folder; all later methods index them without bounds checks.
    checked_.assign(tree_.fileCount(), 0);
    shown_.assign(tree_.nodeCount(), 1);
    counts_.resize(tree_.nodeCount() - tree_.fileCount());
    row_.assign(tree_.nodeCount(), 0);
    orderStart_.assign(counts_.size(), 0);
    orderSize_.assign(counts_.size(), 0);
    if (nzb_ && !formatError_) {
        // The single NZB entry is always chosen; torrents get the padding folder hidden and the
        // media preselection instead.
        checked_[0] = 1;
    } else {
        hidePadding();
        preselect();
    }
    recount();
    reorder();
}

void FileSelectionModel::hidePadding() {
    // Only folders directly under the root named ".pad" are looked for, and if several exist the
    // last one wins.
    for (uint32_t child : tree_.children(tree_.root()))
        if (tree_.isFolder(child) && tree_.name(child) == u".pad")
            padFolder_ = child;
    if (padFolder_ == FileTree::kNoNode)
        return;
    shown_[padFolder_] = 0;
    // Only the folder's direct children are hidden; paddingFiles_ counts the files among them.
    for (uint32_t child : tree_.children(padFolder_)) {
        shown_[child] = 0;
        paddingFiles_ += tree_.isFolder(child) ? 0 : 1;
    }
}

// A file starts checked when its own name or the name of any folder above it contains a media
// extension beginning at one of its dots; the flag is carried down the stack, so
// "Show.mkv.Extras/readme.txt" is checked. The match is case-sensitive and a prefix match, so
// "a.mkv.part" counts but "A.MKV" does not.
void FileSelectionModel::preselect() {
    // The test is on the whole path; no extension holds a "/", so a path contains one exactly
    // when one of its names does. Each folder's names are tested once, top down.
    // Every extension begins with a dot, so only the name's dots need looking at.
    auto hasMedia = [](QStringView name) {
        for (qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0;
             dot = name.indexOf(QLatin1Char('.'), dot + 1)) {
            const QStringView from = name.mid(dot);
            for (const auto& ext : mediaExtensions())
                if (from.startsWith(ext, Qt::CaseSensitive))
                    return true;
        }
        return false;
    };
    std::vector<std::pair<uint32_t, bool>> stack{{tree_.root(), false}};
    while (!stack.empty()) {
        const auto [folder, above] = stack.back();
        stack.pop_back();
        for (uint32_t child : tree_.children(folder)) {
            if (child == padFolder_)
                continue;
            const bool has = above || hasMedia(tree_.name(child));
            if (tree_.isFolder(child))
                stack.emplace_back(child, has);
            else
                checked_[child] = has;
        }
    }
    // A torrent with a single file is fully checked whatever its name.
    if (tree_.fileCount() == 1)
        selectAllClicked(true);
}

FileSelectionModel FileSelectionModel::open(const QString& fullPath, const QLocale& locale,
                                            bool reversedSort, const MessageTexts& texts) {
    return FileSelectionModel(fullPath, readTorrentFiles(fullPath), locale, reversedSort, texts);
}

// Every folder's counts from scratch: a few passes over compact arrays, cheap even for
// 50,000 files, and so never out of step with the boxes.
void FileSelectionModel::recount() {
    std::fill(counts_.begin(), counts_.end(), FolderCount{});
    kinds_ = {};
    chosenCount_ = 0;
    chosenBytes_ = 0;
    for (uint32_t file = 0; file < tree_.fileCount(); ++file) {
        const bool chosen = checked_[file] != 0 && !isPadding(file);
        if (chosen) {
            ++chosenCount_;
            chosenBytes_ += tree_.size(file);
        }
        if (!shown_[file])
            continue;
        KindCount& k = kinds_[size_t(tree_.kind(file))];
        ++k.shown;
        k.chosen += chosen;
        for (uint32_t up = tree_.parent(file); up != FileTree::kNoNode; up = tree_.parent(up)) {
            FolderCount& c = count(up);
            ++c.shown;
            c.chosen += chosen;
        }
    }
}

// A folder is All when every shown file below it is chosen, whatever its hidden files hold; a
// folder with no shown file has chosen 0 and is None.
ChoiceState FileSelectionModel::state(uint32_t node) const {
    if (!tree_.isFolder(node))
        return checked_[node] ? ChoiceState::All : ChoiceState::None;
    const FolderCount& c = count(node);
    if (c.chosen == 0)
        return ChoiceState::None;
    return c.chosen == c.shown ? ChoiceState::All : ChoiceState::Some;
}

void FileSelectionModel::setChecked(int file, bool checked) {
    // Out-of-range ids and unchanged values return without a recount.
    if (file < 0 || file >= fileCount() || bool(checked_[size_t(file)]) == checked)
        return;
    checked_[size_t(file)] = checked;
    recount();
}

// Every bit is cleared, hidden files included; out-of-range ids are skipped and repeated ids are
// harmless.
void FileSelectionModel::chooseExactly(std::span<const int> ids) {
    std::fill(checked_.begin(), checked_.end(), 0);
    for (int id : ids)
        if (id >= 0 && id < fileCount())
            checked_[size_t(id)] = 1;
    recount();
}

// Hidden files keep their bits. This method does not recount, so each caller must call recount
// afterwards.
void FileSelectionModel::setShownFilesUnder(uint32_t node, bool checked) {
    if (!tree_.isFolder(node)) {
        if (shown_[node])
            checked_[node] = checked;
        return;
    }
    // An explicit stack: a hostile torrent may nest folders thousands deep.
    std::vector<uint32_t> stack{node};
    while (!stack.empty()) {
        const uint32_t folder = stack.back();
        stack.pop_back();
        for (uint32_t child : tree_.children(folder)) {
            if (!shown_[child])
                continue;
            if (tree_.isFolder(child))
                stack.push_back(child);
            else
                checked_[child] = checked;
        }
    }
}

void FileSelectionModel::setNodeChecked(uint32_t node, bool checked) {
    if (node >= tree_.nodeCount())
        return;
    setShownFilesUnder(node, checked);
    recount();
}

void FileSelectionModel::toggle(uint32_t node) {
    // All becomes unchecked; None or Some checks every shown file below the node.
    if (node < tree_.nodeCount())
        setNodeChecked(node, state(node) != ChoiceState::All);
}

void FileSelectionModel::selectAllClicked(bool checked) {
    DebugLog::write("ChkBoxSelectAll_BtSelectClick()");
    setNodeChecked(tree_.root(), checked);
}

void FileSelectionModel::selectAllLabelClicked() {
    selectAllClicked(!selectAll());
}

// Only shown files of that kind change, so the filter limits what the kind menu touches.
void FileSelectionModel::setKindChecked(FileKind kind, bool checked) {
    for (uint32_t file = 0; file < tree_.fileCount(); ++file)
        if (shown_[file] && tree_.kind(file) == kind)
            checked_[file] = checked;
    recount();
}

int FileSelectionModel::shownFileCount() const {
    return int(count(tree_.root()).shown);
}

void FileSelectionModel::setFilter(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted == filter_)
        return;
    const QString folded = wanted.toCaseFolded();
    // Typing on narrows: what a shorter text hid, a longer one containing it hides too, so
    // only what is shown now is looked at again.
    const bool narrowing = !filter_.isEmpty() && folded.contains(filter_.toCaseFolded());
    filter_ = wanted;
    // With precomputed case-folded names the test is a plain contains; otherwise it is a
    // case-insensitive contains on the raw names.
    const bool plain = tree_.hasFoldedNames();
    const auto matches = [&](uint32_t node) {
        return plain ? tree_.foldedName(node).contains(folded)
                     : tree_.name(node).contains(filter_, Qt::CaseInsensitive);
    };
    // Down from the root: a folder whose name matches shows everything under it.
    std::vector<std::pair<uint32_t, bool>> stack{{tree_.root(), filter_.isEmpty()}};
    while (!stack.empty()) {
        const auto [folder, matched] = stack.back();
        stack.pop_back();
        for (uint32_t child : tree_.children(folder)) {
            if (child == padFolder_ || (narrowing && !shown_[child]))
                continue;
            const bool match = matched || matches(child);
            if (tree_.isFolder(child))
                stack.emplace_back(child, match);
            else
                shown_[child] = match;
        }
    }
    // Folders' visibility depends on the fresh counts, so recount must run before this loop and
    // reorder after it; the root stays shown even when nothing matches.
    recount();
    for (uint32_t folder = tree_.fileCount(); folder < tree_.nodeCount(); ++folder)
        shown_[folder] = count(folder).shown > 0 || folder == tree_.root();
    reorder();
}

void FileSelectionModel::sortColumn(int column) {
    DebugLog::write("BtSelectSortColumn()");
    if (column < 0 || column > 2)
        return;
    // State 2c means column c descending and 2c+1 ascending (before reversed_), so clicking column
    // 1 goes 2, 3, 2, and clicking another column restarts at its descending state. Columns are 0
    // for the first file index, 1 for the name and 2 for the size.
    sortState_ = sortState_ == column * 2 ? column * 2 + 1 : column * 2;
    reorder();
}

void FileSelectionModel::reorder() {
    const int column = sortState_ / 2;
    bool ascending = sortState_ % 2 == 1;
    if (reversed_)
        ascending = !ascending;
    // Sizes compare by their exact length: the same order as the shown texts wherever those
    // differ, and no ties from rounding.
    auto key = [this, column](uint32_t a, uint32_t b) {
        switch (column) {
            case 0:
                return compareValues(tree_.firstFile(a), tree_.firstFile(b));
            case 1:
                return compareNames(tree_.name(a), tree_.name(b));
            default:
                return compareValues(tree_.size(a), tree_.size(b));
        }
    };
    order_.clear();
    std::vector<uint32_t> stack{tree_.root()};
    while (!stack.empty()) {
        const uint32_t folder = stack.back();
        stack.pop_back();
        // Each folder's shown children form one contiguous slice of order_, recorded by
        // orderStart_ and orderSize_, and row_ gives each child's position within that slice.
        const size_t start = order_.size();
        for (uint32_t child : tree_.children(folder))
            if (shown_[child])
                order_.push_back(child);
        const auto begin = order_.begin() + std::ptrdiff_t(start);
        const auto before = [&](uint32_t a, uint32_t b) {
            const int c = key(a, b);
            return ascending ? c < 0 : c > 0;
        };
        // Rows mostly come in order already (the torrent's own, at opening).
        if (!std::is_sorted(begin, order_.end(), before))
            std::stable_sort(begin, order_.end(), before);
        const uint32_t f = folder - tree_.fileCount();
        orderStart_[f] = uint32_t(start);
        orderSize_[f] = uint32_t(order_.size() - start);
        for (size_t i = start; i < order_.size(); ++i) {
            row_[order_[i]] = uint32_t(i - start);
            if (tree_.isFolder(order_[i]))
                stack.push_back(order_[i]);
        }
    }
}

std::span<const uint32_t> FileSelectionModel::shownChildren(uint32_t folder) const {
    // Valid only for folder ids; a file id would wrap below zero and index out of range.
    const uint32_t f = folder - tree_.fileCount();
    return std::span<const uint32_t>(order_).subspan(orderStart_[f], orderSize_[f]);
}

std::optional<QString> FileSelectionModel::checkedValue() const {
    if (chosenCount_ == 0)
        return std::nullopt;
    // Zero chosen gives no value, and a chosen count equal to choosableFileCount gives "All";
    // otherwise the text is the ascending file indices, such as "0,2,5", with padding skipped but
    // hidden checked files included.
    if (chosenCount_ == choosableFileCount())
        return QStringLiteral("All");
    QString value;
    value.reserve(qsizetype(chosenCount_) * 6);
    for (uint32_t file = 0; file < tree_.fileCount(); ++file)
        if (checked_[file] && !isPadding(file)) {
            if (!value.isEmpty())
                value += QLatin1Char(',');
            value += QString::number(file);
        }
    return value;
}

}  // namespace fv
