/*
 * Builds the compact file tree from a torrent's entries or from a single name, then answers names,
 * paths, children and depths from it. A Builder numbers each file as it is added and gathers
 * folders apart by folder number (the root is 0), keyed by parent folder and name. finish() turns
 * folder numbers into node numbers (files first, then folders in order of first sight, root last).
 * It then lays each folder's children out as one range of children_ and adds each file's size and
 * ID into every folder above it; after that the tree is only read.
 */
#include "upload/FileTree.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace fv {

// Folders are gathered apart while the files are read, since their node numbers come after
// the files'; the root is gathered first and numbered last.
class FileTree::Builder {
  public:
    // Room is reserved for the files and the root; folders appended in finish() may grow nodes_,
    // and finish() shrinks it to fit.
    Builder(FileTree& tree, uint32_t files) : tree_(tree) {
        tree_.fileCount_ = files;
        tree_.nodes_.reserve(files + 1);
        folders_.push_back({});  // the root
    }

    void addFile(QStringView path, uint64_t length) {
        // Each '/' closes one folder level and empty elements are skipped, so "a//b" and "/a/b"
        // both put b inside a; with no '/' the file sits in the root, folder 0.
        uint32_t folder = 0;
        qsizetype start = 0;
        size_t depth = 0;
        for (qsizetype slash; (slash = path.indexOf(QLatin1Char('/'), start)) >= 0;
             start = slash + 1) {
            const QStringView element = path.mid(start, slash - start);
            if (element.isEmpty())
                continue;
            folder = folderIn(folder, element, depth++);
        }
        // Cache entries deeper than this file's folders are dropped, so look-ups at those depths
        // for the next file go to byName_.
        chain_.resize(depth);
        // Files arrive in the torrent's order and nodes_ holds only files until finish(), so the
        // file's ID is its index.
        const uint32_t file = uint32_t(tree_.nodes_.size());
        Node node;
        node.size = length;
        node.firstFile = file;
        const QStringView leaf = path.mid(start);
        setName(node, leaf);
        node.kind = fileKindOf(leaf);
        node.parent = folder;  // a folder number for now, made a node number in finish()
        tree_.nodes_.push_back(node);
        // File IDs are already final node numbers, so the file is recorded as it will stay.
        folders_[folder].children.push_back(file);
    }

    // Example: files "a/x", "a/b/y" and "z" make a folder 1 and b folder 2; with 3 files nodeOf
    // gives a node 3, b node 4 and the root node 5, and the child ranges come out as root [3, 2],
    // a [0, 4], b [1].
    void finish() {
        for (Node& file : tree_.nodes_)
            file.parent = nodeOf(file.parent);
        // Folders are appended in folder-number order from 1, so folder f lands at node fileCount
        // + f - 1, the number nodeOf gives and folderIn already wrote into its parent's children.
        for (size_t f = 1; f < folders_.size(); ++f) {
            folders_[f].node.parent = nodeOf(folders_[f].node.parent);
            tree_.nodes_.push_back(folders_[f].node);
        }
        Node root;
        // The root's first file is 0 whenever there is any file, since every file lies under it;
        // with none it is kNoNode, as in the empty tree.
        root.firstFile = tree_.fileCount_ ? 0 : kNoNode;
        tree_.nodes_.push_back(root);
        size_t total = 0;
        for (const auto& f : folders_)
            total += f.children.size();
        tree_.children_.reserve(total);
        // Folder 0 is laid out first, so the root's range starts at 0; each range keeps the order
        // in which children were first seen.
        for (size_t f = 0; f < folders_.size(); ++f) {
            Node& node = tree_.nodes_[nodeOf(uint32_t(f))];
            node.childStart = uint32_t(tree_.children_.size());
            node.childCount = uint32_t(folders_[f].children.size());
            tree_.children_.insert(tree_.children_.end(), folders_[f].children.begin(),
                                   folders_[f].children.end());
        }
        // Sizes and first IDs flow up from the files to every folder above them.
        for (uint32_t file = 0; file < tree_.fileCount_; ++file)
            for (uint32_t up = tree_.nodes_[file].parent; up != kNoNode;
                 up = tree_.nodes_[up].parent) {
                tree_.nodes_[up].size += tree_.nodes_[file].size;
                // folderIn started folders at UINT32_MAX, so the first file under one sets it; the
                // walk ends above the root, whose parent is kNoNode.
                tree_.nodes_[up].firstFile = std::min(tree_.nodes_[up].firstFile, file);
            }
        // Drops the room reserved from the byte estimate in fromRead().
        tree_.names_.squeeze();
        tree_.folded_ = tree_.names_.toCaseFolded();
        // Folding can change a name's length, which would shift every later nameStart; then no
        // folded text is kept and hasFoldedNames() is false.
        if (tree_.folded_.size() != tree_.names_.size())
            tree_.folded_.clear();
        tree_.nodes_.shrink_to_fit();
    }

  private:
    struct Folder {
        Node node;
        std::vector<uint32_t> children;
    };

    // The root, folder 0, goes after every other folder; folder f of 1 or more follows the files
    // at fileCount + f - 1.
    uint32_t nodeOf(uint32_t folder) const {
        return folder == 0 ? tree_.fileCount_ + uint32_t(folders_.size()) - 1
                           : tree_.fileCount_ + folder - 1;
    }

    // The folder `element` inside `parent`, made on first sight. Files of one folder mostly
    // follow each other, so the previous file's folders answer most look-ups.
    uint32_t folderIn(uint32_t parent, QStringView element, size_t depth) {
        // A hit needs the same parent at the same depth as in the previous file's path and the
        // same name.
        if (depth < chain_.size() && chain_[depth].first == parent &&
            name(folders_[chain_[depth].second].node) == element)
            return chain_[depth].second;
        auto key = std::pair(parent, element.toString());
        // 0 doubles as "not found": the root is folder 0 and is never made inside another folder.
        uint32_t folder = byName_.value(key, 0);
        if (folder == 0) {
            folder = uint32_t(folders_.size());
            Folder made;
            setName(made.node, element);
            made.node.parent = parent;  // a folder number until finish()
            // So that the first std::min in finish() takes the smallest file ID under it.
            made.node.firstFile = UINT32_MAX;
            made.node.kind = FileKind::Other;
            folders_.push_back(std::move(made));
            // The parent records the child by its final node number, the same one nodeOf gives it
            // later.
            folders_[parent].children.push_back(tree_.fileCount_ + folder - 1);
            byName_.insert(std::move(key), folder);
        }
        if (depth >= chain_.size())
            chain_.resize(depth + 1);
        // Remembered for the next file, whose path most likely repeats this level.
        chain_[depth] = {parent, folder};
        return folder;
    }

    void setName(Node& node, QStringView text) {
        // Longer names are cut to kMaxNameUnits, which fits the 16-bit nameLength.
        text = text.left(kMaxNameUnits);
        node.nameStart = uint32_t(tree_.names_.size());
        node.nameLength = uint16_t(text.size());
        tree_.names_.append(text);
    }

    QStringView name(const Node& node) const {
        return QStringView(tree_.names_).mid(node.nameStart, node.nameLength);
    }

    FileTree& tree_;
    std::vector<Folder> folders_;
    QHash<std::pair<uint32_t, QString>, uint32_t> byName_;
    std::vector<std::pair<uint32_t, uint32_t>> chain_;  // (parent, folder) per depth
};

FileTree::FileTree() {
    nodes_.push_back(Node{});  // the root alone
    nodes_.back().firstFile = kNoNode;
}

FileTree FileTree::fromRead(const TorrentReadResult& read, const QString& singleFileName) {
    FileTree tree;
    // Drops the default root: finish() adds the root as the last node.
    tree.nodes_.clear();
    size_t units = 0;
    for (const TorrentFileEntry& e : read.entries)
        units += e.fullPath.size();
    // The paths' byte counts serve as an estimate of the UTF-16 units the names will need.
    tree.names_.reserve(qsizetype(units));
    Builder builder(tree, uint32_t(read.entries.size()));
    for (const TorrentFileEntry& e : read.entries) {
        if (!read.multiFile) {
            // A single-file torrent's name has '/' replaced by '_' so that it never splits into
            // folders.
            builder.addFile(QString(singleFileName).replace(QLatin1Char('/'), QLatin1Char('_')),
                            e.length);
            continue;
        }
        std::string_view bytes = e.fullPath;
        std::string twoElements;
        // An entry without a full path is named from its first and second elements; an empty
        // second element or "none" leaves the first alone as the name.
        if (bytes.empty()) {
            twoElements = e.firstPath;
            if (!e.secondPath.empty() && e.secondPath != "none")
                twoElements += '/' + e.secondPath;
            bytes = twoElements;
        }
        builder.addFile(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())), e.length);
    }
    builder.finish();
    return tree;
}

FileTree FileTree::single(const QString& name, uint64_t length) {
    FileTree tree;
    tree.nodes_.clear();
    Builder builder(tree, 1);
    builder.addFile(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')), length);
    builder.finish();
    return tree;
}

QStringView FileTree::name(uint32_t node) const {
    const Node& n = nodes_[node];
    return QStringView(names_).mid(n.nameStart, n.nameLength);
}

QStringView FileTree::foldedName(uint32_t node) const {
    if (!hasFoldedNames())
        return {};
    const Node& n = nodes_[node];
    return QStringView(folded_).mid(n.nameStart, n.nameLength);
}

QString FileTree::path(uint32_t node) const {
    std::vector<uint32_t> chain{node};
    qsizetype length = name(node).size();
    // The walk stops below the root, which has no name, so a file in the root has just its own
    // name as path.
    for (uint32_t up = parent(node); up != kNoNode && up != root(); up = parent(up)) {
        chain.push_back(up);
        length += name(up).size() + 1;
    }
    QString text;
    text.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Every element but the first is preceded by '/'; node 1 of the example in finish() gives
        // chain [1, 4, 3] and text "a/b/y".
        if (!text.isEmpty() || it != chain.rbegin())
            text += QLatin1Char('/');
        text += name(*it);
    }
    return text;
}

std::span<const uint32_t> FileTree::children(uint32_t folder) const {
    const Node& n = nodes_[folder];
    return std::span<const uint32_t>(children_).subspan(n.childStart, n.childCount);
}

uint32_t FileTree::depth(uint32_t node) const {
    uint32_t d = 0;
    // Counts the folders between a node and the root: a file in the root has depth 0, as does the
    // root itself.
    for (uint32_t up = parent(node); up != kNoNode && up != root(); up = parent(up))
        ++d;
    return d;
}

}  // namespace fv
