// The one pass behind scanTorrentBytes and checkTorrentStructure: walks the bencode with a
// stack of its own (bounded depth, no recursion), knows at each item which part of a torrent
// it is (info, file list, a file's path, a v2 tree node, ...), and gathers the file list and
// the first unsafe path on the way. Syntax faults end the walk; faults in the info dictionary
// are noted and the walk goes on, so a torrent cut short is told as such.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "upload/TorrentReader.h"

namespace fv {

class TorrentWalker {
  public:
    explicit TorrentWalker(std::string_view bytes) : d_(bytes) {}

    // status is left at -1: the size rule is the caller's.
    TorrentReadResult run();

  private:
    enum class Role : uint8_t { Other, Top, Info, Files, File, Path, PathUtf8, Tree, TreeFile };
    // What the next value is meant to be, from its key or the list holding it.
    enum class Slot : uint8_t {
        Other,
        Info,
        Files,
        File,
        FileLength,
        Path,
        PathUtf8,
        Element,
        InfoLength,
        Name,
        TreeRoot,
        TreeDir,
        TreeFile,
        TreeLength,
        NameUtf8,
    };
    struct Frame {
        std::string_view lastKey;
        Role role;
        bool dict;
        bool wantsKey;
        bool sorted;      // inside info: keys checked for repeats (and order, in a tree)
        bool hasKey;      // lastKey holds a key
        bool pushedName;  // a tree folder whose key is on treePath_
        bool treeFile;    // a tree node holding "" (a file)
        bool treeOther;   // a tree node holding a name
        Slot next;
        uint16_t keysSeen = 0;  // the known keys read so far (see knownKeyBit)
    };
    // One "path" or "path.utf-8" list as it is read.
    struct PathList {
        std::string joined;
        std::string_view first, second;
        size_t elements = 0;
        bool unsafe = false;
        UnsafePathKind kind = UnsafePathKind::Empty;
        void clear();
        void add(std::string_view element);
    };
    struct FileState {
        bool hasLength = false, hasPath = false, hasUtf8 = false;
        uint64_t length = 0;
    };

    // A syntax fault ends the walk; Torrent stands for none.
    using Fault = TorrentStructure;
    static constexpr Fault kNoFault = TorrentStructure::Torrent;

    Fault step();
    Fault key();
    Fault value();
    Fault open(bool dict);
    Fault close();
    Fault integer(int64_t& value, bool& fits);
    Fault string(std::string_view& out);
    Slot listSlot(Role role) const;
    void keyRead(Frame& frame, std::string_view key);
    void treeKey(Frame& frame, std::string_view key);
    Role roleFor(Slot slot, bool dict);
    void integerRead(Slot slot, int64_t value, bool fits);
    void stringRead(Slot slot, std::string_view text);
    void closed(const Frame& frame);
    void fileClosed();
    void pathClosed(PathList& list, UnsafePathSource source);
    void noteUnsafe(UnsafePathKind kind, UnsafePathSource source, std::string path);
    std::string treePathWith(std::string_view last) const;
    TorrentReadResult verdict();

    std::string_view d_;
    size_t pos_ = 0;
    std::vector<Frame> stack_;
    bool infoFound_ = false;
    bool infoKeySeen_ = false;
    bool bad_ = false;
    bool hasFiles_ = false, hasLength_ = false, hasTree_ = false;
    uint64_t infoLength_ = 0;
    FileState file_;
    PathList path_, pathUtf8_;
    std::vector<TorrentFileEntry> files_;
    std::vector<std::string_view> treePath_;
    std::vector<TorrentFileEntry> treeFiles_;
    bool treeNested_ = false;  // a v2 file below a folder
    bool treeFileHasLength_ = false;
    uint64_t treeFileLength_ = 0;
    std::optional<UnsafeTorrentPath> unsafe_;
    std::string_view name_, nameUtf8_;
};

}  // namespace fv
