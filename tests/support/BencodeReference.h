// A plain recursive reading of a torrent, written to be obviously right rather than fast:
// decode the whole bencode into a tree, then read the file list from the tree. The reader's
// one-pass walk must give the same result for every input; the unit tests and the fuzz target
// compare the two. Recursion is bounded by the same depth limit the reader has.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "upload/TorrentReader.h"

namespace fv::test {

// One decoded bencode value; kind selects which of number, text or items and keys is meaningful.
// For a dictionary, keys[i] names items[i], in the order they stand in the bytes and with
// duplicates kept, so the key rules can be checked afterwards.
struct BValue {
    enum class Kind { Int, Str, List, Dict } kind = Kind::Int;
    int64_t number = 0;
    bool fits = true;  // the integer fits int64_t
    std::string text;
    std::vector<BValue> items;      // a list's items, or a dictionary's values
    std::vector<std::string> keys;  // a dictionary's keys, one per value
};

// Each instance reads one input: decode builds the tree and records a fault, run walks the top
// dictionary, the read methods gather entries and flags (bad_, unsafe_, the has flags), and
// verdict turns those into one result. Only read() constructs an instance.
class BencodeReference {
  public:
    // A container with this many containers around it is refused as NotBencode, so at most 256
    // levels nest.
    static constexpr int kMaxDepth = 256;

    // As scanTorrentBytes: status -1 below 8 bytes.
    static TorrentReadResult read(std::string_view d) {
        if (d.size() < 8)
            return {};
        TorrentReadResult r = BencodeReference(d).run();
        // Every input of 8 bytes or more counts as read; the outcome is carried by structure.
        r.status = 0;
        return r;
    }

  private:
    explicit BencodeReference(std::string_view d) : d_(d) {}

    TorrentReadResult run() {
        TorrentReadResult r;
        if (d_.empty()) {
            r.structure = TorrentStructure::Truncated;
            return r;
        }
        const char c = d_[0];
        if (c != 'd') {
            // A leading list, integer or string is bencode but not a torrent; any other first
            // byte, such as the '<' of an XML file, gives NotBencode.
            const bool item = c == 'l' || c == 'i' || (c >= '0' && c <= '9');
            r.structure = item ? TorrentStructure::NotTorrent : TorrentStructure::NotBencode;
            return r;
        }
        BValue top;
        // The whole top value must decode; fault_ tells whether the bytes ran out (Truncated) or
        // held a malformed byte (NotBencode), and nothing from the partial tree is used.
        if (!decode(top, 0)) {
            r.structure = fault_;
            return r;
        }
        bool infoSeen = false;
        for (size_t i = 0; i < top.keys.size(); ++i) {
            const std::string& key = top.keys[i];
            const BValue& value = top.items[i];
            if (key != "info")
                continue;
            // A second info key spoils the info even when both are dictionaries; each dictionary
            // is still read, so their entries accumulate before verdict refuses them.
            bad_ = bad_ || infoSeen;
            infoSeen = true;
            // An info that is not a dictionary is skipped; with no other info, infoFound_ stays
            // false and the verdict is NotTorrent.
            if (value.kind == BValue::Kind::Dict) {
                infoFound_ = true;
                // Key order and repetition are checked only inside the info dictionary, so a
                // repeated key elsewhere, such as a comment given twice, does not spoil the
                // torrent.
                bad_ = bad_ || !wellKeyed(value, Place::Info);
                readInfo(value);
            }
        }
        return verdict();
    }

    // ---- bencode ----
    bool fail(TorrentStructure why) {
        // decode returns at the first false, so fault_ holds the first fault found.
        fault_ = why;
        return false;
    }
    bool more() const { return pos_ < d_.size(); }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // enclosing counts the containers around out. Dictionary keys must be strings and are taken as
    // they come, without sorting or duplicate checks; wellKeyed applies those rules later.
    bool decode(BValue& out, int enclosing) {
        if (!more())
            return fail(TorrentStructure::Truncated);
        const char c = d_[pos_];
        if (c == 'i')
            return integer(out);
        if (digit(c)) {
            out.kind = BValue::Kind::Str;
            return string(out.text);
        }
        if (c != 'l' && c != 'd')
            return fail(TorrentStructure::NotBencode);
        if (enclosing >= kMaxDepth)
            return fail(TorrentStructure::NotBencode);
        ++pos_;
        out.kind = c == 'l' ? BValue::Kind::List : BValue::Kind::Dict;
        while (true) {
            if (!more())
                return fail(TorrentStructure::Truncated);
            if (d_[pos_] == 'e') {
                ++pos_;
                return true;
            }
            if (out.kind == BValue::Kind::List) {
                out.items.emplace_back();
                if (!decode(out.items.back(), enclosing + 1))
                    return false;
                continue;
            }
            if (!digit(d_[pos_]))
                return fail(TorrentStructure::NotBencode);
            std::string key;
            if (!string(key))
                return false;
            out.keys.push_back(key);
            out.items.emplace_back();
            if (!decode(out.items.back(), enclosing + 1))
                return false;
        }
    }

    // Reads i<digits>e. Refused as NotBencode: no digits (ie, i-e), a leading zero followed by
    // more digits (i05e), and minus zero (i-0e).
    bool integer(BValue& out) {
        out.kind = BValue::Kind::Int;
        ++pos_;
        std::string digits;
        bool negative = false;
        if (more() && d_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (more() && digit(d_[pos_]))
            digits += d_[pos_++];
        if (!more())
            return fail(TorrentStructure::Truncated);
        if (d_[pos_] != 'e' || digits.empty() ||
            (digits[0] == '0' && (digits.size() > 1 || negative)))
            return fail(TorrentStructure::NotBencode);
        ++pos_;
        // Compared as text with the largest int64_t: no arithmetic that could overflow.
        const std::string max = "9223372036854775807";
        // Same digit count compares as text correctly: 9223372036854775808 is greater than max, so
        // fits is false and number stays 0; its negative is refused the same way, so the lowest
        // int64_t never fits.
        out.fits = digits.size() < max.size() || (digits.size() == max.size() && digits <= max);
        if (out.fits) {
            out.number = 0;
            // digits has no leading zeros and is at most max, so the running value never exceeds
            // the largest int64_t.
            for (char c : digits)
                out.number = out.number * 10 + (c - '0');
            if (negative)
                out.number = -out.number;
        }
        return true;
    }

    // Reads <length>:<bytes>. Callers reach it only at a digit, so digits is never empty, as
    // std::stoull needs. A length such as 05 is NotBencode; 0: gives an empty string.
    bool string(std::string& out) {
        std::string digits;
        while (more() && digit(d_[pos_]))
            digits += d_[pos_++];
        if (!more())
            return fail(TorrentStructure::Truncated);
        if (d_[pos_] != ':' || (digits.size() > 1 && digits[0] == '0'))
            return fail(TorrentStructure::NotBencode);
        ++pos_;
        const size_t left = d_.size() - pos_;
        // Longer than what is left, whatever its exact value.
        if (digits.size() > std::to_string(left).size() || std::stoull(digits) > left)
            return fail(TorrentStructure::Truncated);
        const size_t n = size_t(std::stoull(digits));
        out.assign(d_.substr(pos_, n));
        pos_ += n;
        return true;
    }

    // ---- the torrent ----
    // Where a dictionary stands: a v2 file tree is sorted by rule; elsewhere keys may come in
    // any order, but the same key never twice in a row, and a key the reader acts on only once.
    enum class Place { Info, Tree, TreeFile, Other };

    // Checks the whole subtree under v. Outside a file tree, two equal keys in a row fail and each
    // key in kActedOn may appear once per dictionary; inside a tree, keys must rise strictly.
    // Items of a list are checked as Other.
    static bool wellKeyed(const BValue& v, Place place) {
        if (v.kind == BValue::Kind::List) {
            for (const auto& item : v.items)
                if (!wellKeyed(item, Place::Other))
                    return false;
            return true;
        }
        if (v.kind != BValue::Kind::Dict)
            return true;
        const bool tree = place == Place::Tree || place == Place::TreeFile;
        std::set<std::string> known;
        for (size_t i = 0; i < v.keys.size(); ++i) {
            const std::string& key = v.keys[i];
            // In a tree, keys b then a fail; in the info dictionary, name, files, name fails on
            // the second name through known, though the two are not adjacent.
            if (i > 0 && (tree ? !(v.keys[i - 1] < key) : v.keys[i - 1] == key))
                return false;
            static const std::set<std::string> kActedOn = {
                "files", "length", "file tree", "name", "name.utf-8", "path", "path.utf-8"};
            if (!tree && kActedOn.contains(key) && !known.insert(key).second)
                return false;
            Place child = Place::Other;
            // Only a file tree standing directly in the info dictionary is a tree; below it, the
            // empty key opens a file's dictionary and any other key a subdirectory.
            if (place == Place::Info && key == "file tree")
                child = Place::Tree;
            else if (place == Place::Tree)
                child = key.empty() ? Place::TreeFile : Place::Tree;
            if (!wellKeyed(v.items[i], child))
                return false;
        }
        return true;
    }

    // Kinds are tried in this order and the first match wins: an element holding both a control
    // byte and a slash is Control, and /a is Absolute rather than Separator.
    static std::optional<UnsafePathKind> faultOf(const std::string& e) {
        if (e.empty())
            return UnsafePathKind::Empty;
        if (e == "." || e == "..")
            return UnsafePathKind::DotElement;
        for (unsigned char c : e)
            if (c < 0x20 || c == 0x7F)
                return UnsafePathKind::Control;
        if (e[0] == '/')
            return UnsafePathKind::Absolute;
        if (e.find('/') != std::string::npos)
            return UnsafePathKind::Separator;
        if (e.find('\\') != std::string::npos)
            return UnsafePathKind::Backslash;
        return std::nullopt;
    }

    // Elements are joined with '/' and cut to kFullPathMax by cutUtf8; an empty path gives an
    // empty string.
    static std::string joined(const std::vector<std::string>& path) {
        std::string all;
        for (size_t i = 0; i < path.size(); ++i)
            all += (i ? "/" : "") + path[i];
        return std::string(cutUtf8(all, TorrentFileEntry::kFullPathMax));
    }

    void unsafe(UnsafePathKind kind, UnsafePathSource source, const std::vector<std::string>& p) {
        // Only the first unsafe path found is kept; later ones, even in other files, are dropped.
        if (!unsafe_)
            unsafe_ = UnsafeTorrentPath{kind, source, joined(p)};
    }

    void checkPath(const std::vector<std::string>& path, UnsafePathSource source) {
        if (path.empty())
            unsafe(UnsafePathKind::Empty, source, path);
        for (const auto& e : path)
            if (const auto kind = faultOf(e)) {
                unsafe(*kind, source, path);
                break;
            }
    }

    // firstPath and secondPath are the first two elements, each cut to its own width; a
    // one-element path has secondPath "none". Callers pass only lengths already checked
    // non-negative.
    static TorrentFileEntry entry(int index, int64_t length, const std::vector<std::string>& p) {
        TorrentFileEntry e;
        e.index = index;
        e.length = uint64_t(length);
        e.firstPath = p.empty() ? "" : std::string(cutUtf8(p[0], TorrentFileEntry::kFirstPathMax));
        e.secondPath =
            p.size() > 1 ? std::string(cutUtf8(p[1], TorrentFileEntry::kSecondPathMax)) : "none";
        e.fullPath = joined(p);
        return e;
    }

    // A length is a non-negative integer that fits int64_t; anything else spoils the info.
    std::optional<int64_t> length(const BValue& v) {
        if (v.kind == BValue::Kind::Int && v.fits && v.number >= 0)
            return v.number;
        bad_ = true;
        return std::nullopt;
    }

    // Keys are acted on in the order they stand and unknown keys are ignored. A name that is not a
    // string spoils the info; an unsafe name is reported with the name alone as its path.
    void readInfo(const BValue& info) {
        for (size_t i = 0; i < info.keys.size(); ++i) {
            const std::string& key = info.keys[i];
            const BValue& value = info.items[i];
            if (key == "files") {
                if (value.kind != BValue::Kind::List) {
                    bad_ = true;
                    continue;
                }
                // Set even for an empty list, so files wins in verdict and yields no entries,
                // which is refused as BadInfo.
                hasFiles_ = true;
                for (const auto& file : value.items)
                    readFile(file);
            } else if (key == "length") {
                if (const auto n = length(value)) {
                    hasLength_ = true;
                    infoLength_ = *n;
                }
            } else if (key == "file tree") {
                if (value.kind != BValue::Kind::Dict) {
                    bad_ = true;
                    continue;
                }
                hasTree_ = true;
                readTree(value, {});
            } else if (key == "name" || key == "name.utf-8") {
                if (value.kind != BValue::Kind::Str)
                    bad_ = true;
                else if (const auto kind = faultOf(value.text))
                    unsafe(*kind, UnsafePathSource::Name, {value.text});
            }
        }
    }

    // Keeps the string items and returns false if any item was not a string.
    static bool stringList(const BValue& v, std::vector<std::string>& out) {
        bool ok = true;
        for (const auto& item : v.items) {
            if (item.kind == BValue::Kind::Str)
                out.push_back(item.text);
            else
                ok = false;
        }
        return ok;
    }

    // A file needs a valid length and a path or path.utf-8; both paths are checked for safety, and
    // path.utf-8 is used for the entry when present. A repeated key was already flagged by
    // wellKeyed.
    void readFile(const BValue& file) {
        if (file.kind != BValue::Kind::Dict) {
            bad_ = true;
            return;
        }
        std::optional<int64_t> len;
        std::optional<std::vector<std::string>> path, utf8;
        for (size_t i = 0; i < file.keys.size(); ++i) {
            const std::string& key = file.keys[i];
            const BValue& value = file.items[i];
            if (key == "length") {
                len = length(value);
            } else if (key == "path" || key == "path.utf-8") {
                if (value.kind != BValue::Kind::List) {
                    bad_ = true;
                    continue;
                }
                std::vector<std::string> p;
                bad_ = !stringList(value, p) || bad_;
                checkPath(p, key == "path" ? UnsafePathSource::Path : UnsafePathSource::PathUtf8);
                (key == "path" ? path : utf8) = p;
            }
        }
        if (!len || !(path || utf8)) {
            bad_ = true;
            return;
        }
        // Entries are numbered by position among the files kept, so a skipped file leaves no gap;
        // such a file has already spoiled the info.
        files_.push_back(entry(int(files_.size()), *len, utf8 ? *utf8 : *path));
    }

    // path holds the names above node. An empty key marks node as a file whose path is path
    // itself; at the top level that path is empty, reported as Empty. A node mixing the file
    // marker with other keys is bad.
    void readTree(const BValue& node, const std::vector<std::string>& path) {
        bool file = false, other = false;
        for (size_t i = 0; i < node.keys.size(); ++i) {
            const std::string& key = node.keys[i];
            const BValue& value = node.items[i];
            std::vector<std::string> below = path;
            if (key.empty()) {
                file = true;
                if (path.empty())
                    unsafe(UnsafePathKind::Empty, UnsafePathSource::FileTree, path);
            } else {
                other = true;
                below.push_back(key);
                if (const auto kind = faultOf(key))
                    unsafe(*kind, UnsafePathSource::FileTree, below);
            }
            // The key was checked for safety above even though its value is skipped.
            if (value.kind != BValue::Kind::Dict) {
                bad_ = true;
                continue;
            }
            if (key.empty())
                readTreeFile(value, path);
            else
                readTree(value, below);
        }
        bad_ = bad_ || (file && other);
    }

    // Only length is read; the path comes from the keys above. A file below a directory sets
    // treeNested_, which makes the torrent multi-file even with one file.
    void readTreeFile(const BValue& file, const std::vector<std::string>& path) {
        std::optional<int64_t> len;
        for (size_t i = 0; i < file.keys.size(); ++i)
            if (file.keys[i] == "length")
                len = length(file.items[i]);
        if (!len) {
            bad_ = true;
            return;
        }
        treeNested_ = treeNested_ || path.size() > 1;
        treeFiles_.push_back(entry(int(treeFiles_.size()), *len, path));
    }

    // Precedence is files, then length, then file tree; files with length is bad. BadInfo outranks
    // UnsafePath: an unsafe name with a negative length gives BadInfo and no unsafePath.
    TorrentReadResult verdict() {
        TorrentReadResult r;
        if (!infoFound_) {
            r.structure = TorrentStructure::NotTorrent;
            return r;
        }
        if (hasFiles_ && hasLength_)
            bad_ = true;
        if (hasFiles_) {
            r.entries = files_;
            r.multiFile = 1;
        } else if (hasLength_) {
            r.entries.push_back(TorrentFileEntry{"", 0, "", uint64_t(infoLength_), ""});
        } else if (hasTree_) {
            r.entries = treeFiles_;
            // A single top-level tree file is single-file: a tree holding only a.mkv with length 7
            // gives multiFile 0.
            r.multiFile = treeFiles_.size() > 1 || treeNested_ ? 1 : 0;
        }
        if (bad_ || r.entries.empty()) {
            // The result is rebuilt so that a refused torrent carries no entries from the read.
            r = {};
            r.structure = TorrentStructure::BadInfo;
        } else if (unsafe_) {
            r = {};
            r.structure = TorrentStructure::UnsafePath;
            r.unsafePath = unsafe_;
        } else {
            r.structure = TorrentStructure::Torrent;
        }
        return r;
    }

    // d_ is the whole input and pos_ the next unread byte; decode only moves pos_ forward.
    std::string_view d_;
    size_t pos_ = 0;
    // Meaningful only after decode has returned false.
    TorrentStructure fault_ = TorrentStructure::Torrent;
    // infoFound_ means some info key held a dictionary; bad_ gathers every reason for BadInfo
    // across the read; the has flags record which listing forms the info used.
    bool infoFound_ = false, bad_ = false, hasFiles_ = false, hasLength_ = false, hasTree_ = false;
    bool treeNested_ = false;
    int64_t infoLength_ = 0;
    // The two lists are numbered separately; verdict takes one of them.
    std::vector<TorrentFileEntry> files_, treeFiles_;
    std::optional<UnsafeTorrentPath> unsafe_;
};

}  // namespace fv::test
