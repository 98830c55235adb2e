// The files of a torrent as a tree of folders, held compactly for torrents of tens of
// thousands of files: one small record per file and folder, every name in one shared text,
// and the children of each folder as ranges of one array. Built once (on any thread) and
// then only read.
//
// Nodes 0 .. fileCount()-1 are the files, numbered as the torrent lists them (the IDs the
// router's choice names); folders follow, and the last node is the root, which stands for
// the torrent itself and has no name.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <vector>

#include "upload/FileKind.h"
#include "upload/TorrentReader.h"

namespace fv {

class FileTree {
  public:
    static constexpr uint32_t kNoNode = UINT32_MAX;
    // Longest name of one file or folder, in UTF-16 units.
    static constexpr qsizetype kMaxNameUnits = 1024;

    FileTree();  // no files
    // Multi-file torrents get their folders from the entries' paths; a single-file torrent is
    // one file named singleFileName.
    static FileTree fromRead(const TorrentReadResult& read, const QString& singleFileName);
    // One file standing for a whole upload (an .nzb).
    static FileTree single(const QString& name, uint64_t length);

    uint32_t fileCount() const { return fileCount_; }
    uint32_t nodeCount() const { return uint32_t(nodes_.size()); }
    uint32_t root() const { return nodeCount() - 1; }
    bool isFolder(uint32_t node) const { return node >= fileCount_; }
    // Only the root holds folders: every file sits directly in the torrent.
    bool flat() const { return nodeCount() == fileCount_ + 1; }

    QStringView name(uint32_t node) const;
    // The name case-folded (QString::toCaseFolded), made once so that a filter typed over
    // tens of thousands of names compares plain characters; empty for every node when a
    // name's folding changes its length, which callers then fold as they compare.
    QStringView foldedName(uint32_t node) const;
    bool hasFoldedNames() const { return folded_.size() == names_.size(); }
    // The path inside the torrent, folders joined by "/".
    QString path(uint32_t node) const;
    uint64_t size(uint32_t node) const { return nodes_[node].size; }  // a folder: its files
    uint32_t parent(uint32_t node) const { return nodes_[node].parent; }
    FileKind kind(uint32_t file) const { return nodes_[file].kind; }
    // The smallest file ID under a folder (a file: its own), which orders folders by ID.
    uint32_t firstFile(uint32_t node) const { return nodes_[node].firstFile; }
    // Folders and files directly inside a folder, in the order the torrent first names them.
    std::span<const uint32_t> children(uint32_t folder) const;
    uint32_t depth(uint32_t node) const;

  private:
    struct Node {
        uint64_t size = 0;
        uint32_t parent = kNoNode;
        uint32_t nameStart = 0;
        uint32_t childStart = 0;
        uint32_t childCount = 0;
        uint32_t firstFile = 0;
        uint16_t nameLength = 0;
        FileKind kind = FileKind::Other;
    };
    class Builder;

    uint32_t fileCount_ = 0;
    std::vector<Node> nodes_;
    std::vector<uint32_t> children_;
    QString names_;
    QString folded_;  // names_ case-folded, at the same places
};

}  // namespace fv
