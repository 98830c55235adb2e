// What the torrent file-selection window shows and decides, without the window: the files as
// a tree of folders, which of them are chosen, the filter that narrows what is shown, the
// order of each folder's rows, the title, and the Checked value that OK queues ("All" or
// ascending indices, whatever the order, filter or folding of the view).
//
// Boxes act on what is shown: a folder's box, "Select All" and a kind check or clear the
// shown files under them, and show whether all, some or none of those are chosen. With no
// filter that is every file.
//
// An .nzb file has no file list; it is shown as one chosen row standing for the whole file,
// so the same OK queues it with Checked "All".
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "i18n/MessageTexts.h"
#include "upload/FileKind.h"
#include "upload/FileTree.h"
#include "upload/TorrentReader.h"

namespace fv {

enum class ChoiceState { None, Some, All };

class FileSelectionModel {
  public:
    static const QStringList& mediaExtensions();  // the 22 preselected extensions, in order

    // reversedSort: the operating-system family whose list control sorts the other way.
    FileSelectionModel(const QString& fullPath, const TorrentReadResult& read,
                       const QLocale& locale = QLocale(), bool reversedSort = false,
                       const MessageTexts& texts = MessageTexts::english());
    // Reads the file (readTorrentFiles) and builds the model for it; safe on any thread.
    static FileSelectionModel open(const QString& fullPath, const QLocale& locale = QLocale(),
                                   bool reversedSort = false,
                                   const MessageTexts& texts = MessageTexts::english());

    static QString sizeText(uint64_t length, const QLocale& locale);
    QString sizeText(uint64_t length) const { return sizeText(length, locale_); }

    const QString& title() const { return title_; }
    const QString& fileName() const { return fileName_; }
    const QString& fullPath() const { return fullPath_; }
    bool formatError() const { return formatError_; }
    // Why a torrent that reads well is refused all the same (a file path outside its
    // folder), naming the path with control characters escaped; empty otherwise. The title
    // carries it too.
    const QString& refusal() const { return refusal_; }
    bool isNzb() const { return nzb_; }
    const FileTree& tree() const { return tree_; }
    int fileCount() const { return int(tree_.fileCount()); }
    // The files a person chooses from: all but a hybrid torrent's padding files (".pad/N"),
    // which are never shown, never chosen and count for nothing.
    int choosableFileCount() const { return fileCount() - paddingFiles_; }
    bool isPadding(uint32_t node) const {
        return padFolder_ != FileTree::kNoNode && tree_.parent(node) == padFolder_;
    }

    // Choosing.
    bool isChecked(int file) const { return checked_[size_t(file)] != 0; }
    void setChecked(int file, bool checked);  // one file, shown or not
    // Exactly these files (IDs of the torrent; others are ignored), shown or not.
    void chooseExactly(std::span<const int> ids);
    // A file's or folder's box: all, some or none of the shown files under it are chosen.
    ChoiceState state(uint32_t node) const;
    // A click on a row's box: a folder checks its shown files unless all are chosen already.
    void toggle(uint32_t node);
    void setNodeChecked(uint32_t node, bool checked);
    // "Select All": set when every shown file is chosen.
    bool selectAll() const { return state(tree_.root()) == ChoiceState::All; }
    ChoiceState selectAllState() const { return state(tree_.root()); }
    void selectAllClicked(bool checked);
    void selectAllLabelClicked();  // the label toggles the box, then runs its handler

    // Kinds of the shown files: how many are shown and chosen; checking one checks them all.
    struct KindCount {
        int shown = 0;
        int chosen = 0;
    };
    KindCount kindCount(FileKind kind) const { return kinds_[size_t(kind)]; }
    void setKindChecked(FileKind kind, bool checked);

    // Over every file, shown or not: what OK sends.
    int chosenCount() const { return chosenCount_; }
    uint64_t chosenBytes() const { return chosenBytes_; }

    // Filter: a file is shown when its name or a folder above it contains the text (case
    // folded); a folder is shown when a file under it is.
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }
    bool isShown(uint32_t node) const { return shown_[node] != 0; }
    int shownFileCount() const;

    // Sorting by column 0 ID, 1 File Name, 2 File Size: each folder's rows, folders by
    // their first file, name or summed size among the files.
    void sortColumn(int column);
    int sortState() const { return sortState_; }

    // The shown rows inside a folder, in the current order, and a node's place among them.
    std::span<const uint32_t> shownChildren(uint32_t folder) const;
    int rowOf(uint32_t node) const { return int(row_[node]); }

    // OK: the Checked value, or nothing when no file is chosen (nothing is then queued).
    std::optional<QString> checkedValue() const;

  private:
    struct FolderCount {
        uint32_t shown = 0;
        uint32_t chosen = 0;
    };
    void hidePadding();
    void preselect();
    void recount();
    void reorder();
    void setShownFilesUnder(uint32_t node, bool checked);
    FolderCount& count(uint32_t folder) { return counts_[folder - tree_.fileCount()]; }
    const FolderCount& count(uint32_t folder) const { return counts_[folder - tree_.fileCount()]; }

    QString fullPath_;
    QString fileName_;
    QString title_;
    QString refusal_;
    QLocale locale_;
    bool reversed_ = false;
    bool formatError_ = false;
    bool nzb_ = false;
    int sortState_ = 1;
    QString filter_;
    FileTree tree_;
    std::vector<uint8_t> checked_;      // per file
    std::vector<uint8_t> shown_;        // per node
    std::vector<FolderCount> counts_;   // per folder, of shown files under it
    std::vector<uint32_t> order_;       // each folder's shown rows, one range per folder
    std::vector<uint32_t> orderStart_;  // per folder: where its range starts in order_
    std::vector<uint32_t> orderSize_;   // per folder: how many shown rows it has
    std::vector<uint32_t> row_;         // per node: its row in its folder's range
    std::array<KindCount, kFileKinds.size()> kinds_{};
    int chosenCount_ = 0;
    uint64_t chosenBytes_ = 0;
    uint32_t padFolder_ = FileTree::kNoNode;
    int paddingFiles_ = 0;
};

}  // namespace fv
