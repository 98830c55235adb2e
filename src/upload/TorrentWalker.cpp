/*
 * Reads a torrent's bencode in one forward pass: run() pushes the top dictionary, then step()
 * reads one key, value or closing "e" at a time until that frame closes, and verdict() judges what
 * was gathered. Each frame carries a Role saying which part of the torrent it is, and each key
 * becomes a Slot telling value() and roleFor() what the next item must be. A slot given the wrong
 * type sets bad_ instead of stopping the walk. Member state shared across steps holds the current
 * v1 file (file_, path_, pathUtf8_), the v2 folder names above the current node (treePath_), the
 * gathered entries and the first unsafe path. Syntax faults return at once, so only a fully walked
 * dictionary reaches verdict().
 */
#include "upload/TorrentWalker.h"

#include <iterator>
#include <limits>

namespace fv {
namespace {

// Real torrents nest a handful of levels (a v2 tree one more per folder); far deeper is not
// a torrent but would cost memory for every level.
constexpr size_t kMaxDepth = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsItem(char c) {
    return c == 'd' || c == 'l' || c == 'i' || isDigit(c);
}

// Appends to a joined path no further than cutUtf8 needs to see to cut it at kFullPathMax.
void appendCapped(std::string& joined, std::string_view element, bool separator) {
    constexpr size_t kMax = TorrentFileEntry::kFullPathMax;
    // Once the cap is reached, later elements add nothing, not even their separator.
    if (joined.size() >= kMax)
        return;
    if (separator)
        joined += '/';
    // Takes only enough of the element to bring joined to kFullPathMax + 1 bytes, one past the
    // cap; were the cap 10, "abcdefgh" plus "xyz" gives "abcdefgh/xy", 11 bytes.
    joined.append(element.substr(0, kMax + 1 - joined.size()));
}

// Builds one file-list entry, each path cut by cutUtf8 to its own limit; a path of one element has
// no second element, so secondPath reads "none".
TorrentFileEntry entryOf(int index, uint64_t length, std::string_view first,
                         std::string_view second, size_t elements, std::string_view joined) {
    TorrentFileEntry e;
    e.index = index;
    e.length = length;
    e.firstPath.assign(cutUtf8(first, TorrentFileEntry::kFirstPathMax));
    if (elements > 1)
        e.secondPath.assign(cutUtf8(second, TorrentFileEntry::kSecondPathMax));
    else
        e.secondPath = "none";
    e.fullPath.assign(cutUtf8(joined, TorrentFileEntry::kFullPathMax));
    return e;
}

}  // namespace

// Called by roleFor when a file dictionary opens, so each file starts with empty lists.
void TorrentWalker::PathList::clear() {
    joined.clear();
    first = second = {};
    elements = 0;
    unsafe = false;
}

// Keeps the first two elements as views into the data, and the fault kind of the first unsafe
// element only; the separator goes in from the second element on, so ["a","b"] joins to "a/b".
void TorrentWalker::PathList::add(std::string_view element) {
    if (elements == 0)
        first = element;
    else if (elements == 1)
        second = element;
    ++elements;
    if (!unsafe)
        unsafe = unsafeElement(element, kind);
    appendCapped(joined, element, elements > 1);
}

TorrentReadResult TorrentWalker::run() {
    // The data must open with a dictionary: empty data is Truncated, another item such as a list
    // or an integer is bencode but NotTorrent, and any other byte is NotBencode.
    if (d_.empty() || d_[0] != 'd') {
        TorrentReadResult r;
        r.structure = d_.empty()          ? TorrentStructure::Truncated
                      : startsItem(d_[0]) ? TorrentStructure::NotTorrent
                                          : TorrentStructure::NotBencode;
        return r;
    }
    stack_.reserve(16);
    // The top frame starts wanting a key and is not sorted, so its keys are not checked for order
    // or repeats.
    stack_.push_back(
        Frame{{}, Role::Top, true, true, false, false, false, false, false, Slot::Other, 0});
    ++pos_;
    // Ends when the top dictionary's "e" pops the last frame, so bytes after it are never read.
    while (!stack_.empty()) {
        if (const Fault fault = step(); fault != kNoFault) {
            TorrentReadResult r;
            r.structure = fault;
            return r;
        }
    }
    return verdict();
}

TorrentWalker::Fault TorrentWalker::step() {
    // A dictionary alternates key and value through wantsKey; a list is always in value position.
    return stack_.back().wantsKey ? key() : value();
}

TorrentWalker::Fault TorrentWalker::key() {
    if (pos_ >= d_.size())
        return TorrentStructure::Truncated;
    // An "e" where a key would go closes the dictionary; in a list, "e" is handled by value()
    // instead.
    if (d_[pos_] == 'e')
        return close();
    // Bencode keys are strings only, so anything but a length digit here is NotBencode.
    if (!isDigit(d_[pos_]))
        return TorrentStructure::NotBencode;
    std::string_view text;
    if (const Fault fault = string(text); fault != kNoFault)
        return fault;
    Frame& frame = stack_.back();
    keyRead(frame, text);
    frame.wantsKey = false;
    return kNoFault;
}

namespace {

// One bit for each key the reader acts on inside the info dictionary; 0 for any other.
uint16_t knownKeyBit(std::string_view key) {
    // Seven names, so bits 0 to 6 fit in keysSeen's 16 bits; "path" gives 1 << 5.
    static constexpr std::string_view kKnown[] = {"files",      "length", "file tree", "name",
                                                  "name.utf-8", "path",   "path.utf-8"};
    for (size_t i = 0; i < std::size(kKnown); ++i)
        if (key == kKnown[i])
            return uint16_t(1u << i);
    return 0;
}

}  // namespace

void TorrentWalker::keyRead(Frame& frame, std::string_view key) {
    // A v2 file tree is sorted by rule and its keys are the files' names, so a repeat or a
    // step back is damage. Elsewhere older creators wrote keys out of order, which harms no
    // one as the info-hash is taken over the bytes; but a key this reader acts on may appear
    // only once, or readers would disagree on which value counts.
    const bool tree = frame.role == Role::Tree || frame.role == Role::TreeFile;
    // Tree keys must rise strictly in string_view order: "a" then "b" passes, while "b" then "a"
    // or "a" then "a" sets bad_. Outside a tree, only the same key twice in a row is caught here.
    if (frame.sorted && frame.hasKey && (tree ? !(frame.lastKey < key) : frame.lastKey == key))
        bad_ = true;
    // Known keys repeated anywhere in a sorted dictionary, not just back to back, are caught by
    // the keysSeen mask; unknown keys give 0 and never trip it.
    if (frame.sorted && !tree) {
        const uint16_t bit = knownKeyBit(key);
        bad_ = bad_ || (frame.keysSeen & bit) != 0;
        frame.keysSeen |= bit;
    }
    frame.lastKey = key;
    frame.hasKey = true;
    Slot next = Slot::Other;
    switch (frame.role) {
        case Role::Top:
            // The top dictionary is not sorted, so a second "info" is caught by infoKeySeen_
            // instead.
            if (key == "info") {
                bad_ = bad_ || infoKeySeen_;
                infoKeySeen_ = true;
                next = Slot::Info;
            }
            break;
        case Role::Info:
            if (key == "files")
                next = Slot::Files;
            else if (key == "length")
                next = Slot::InfoLength;
            else if (key == "file tree")
                next = Slot::TreeRoot;
            else if (key == "name")
                next = Slot::Name;
            else if (key == "name.utf-8")
                next = Slot::NameUtf8;
            break;
        case Role::File:
            if (key == "length")
                next = Slot::FileLength;
            else if (key == "path")
                next = Slot::Path;
            else if (key == "path.utf-8")
                next = Slot::PathUtf8;
            break;
        case Role::Tree:
            // Tree keys are names, so treeKey sets the slot itself and the assignment after the
            // switch is skipped.
            treeKey(frame, key);
            return;
        case Role::TreeFile:
            if (key == "length")
                next = Slot::TreeLength;
            break;
        default:
            break;
    }
    // A key not listed for this role leaves Slot::Other, whose value is walked but ignored.
    frame.next = next;
}

// A tree node's key: "" holds the file the path so far names, any other a folder or file name.
void TorrentWalker::treeKey(Frame& frame, std::string_view key) {
    // The "" key makes this node a file; at the tree root, with no folder names on treePath_, that
    // file has no name and is noted as an Empty path.
    if (key.empty()) {
        frame.treeFile = true;
        frame.next = Slot::TreeFile;
        if (treePath_.empty())
            noteUnsafe(UnsafePathKind::Empty, UnsafePathSource::FileTree, {});
        return;
    }
    frame.treeOther = true;
    // value() pushes this key onto treePath_ from lastKey when the folder's dictionary opens.
    frame.next = Slot::TreeDir;
    UnsafePathKind kind;
    // The reported path is the folder names so far joined with this key.
    if (unsafeElement(key, kind))
        noteUnsafe(kind, UnsafePathSource::FileTree, treePathWith(key));
}

TorrentWalker::Fault TorrentWalker::value() {
    if (pos_ >= d_.size())
        return TorrentStructure::Truncated;
    const Frame& frame = stack_.back();
    const char c = d_[pos_];
    // In a dictionary, an "e" here means a key had no value; it falls through to the final else
    // and gives NotBencode.
    if (c == 'e' && !frame.dict)
        return close();
    // A dictionary value takes its meaning from its key (next), a list item from the list's role,
    // so every item of "files" is a File slot.
    const Slot slot = frame.dict ? frame.next : listSlot(frame.role);
    if (c == 'd' || c == 'l') {
        // Checked before the push, so at most kMaxDepth frames are ever open.
        if (stack_.size() >= kMaxDepth)
            return TorrentStructure::NotBencode;
        const bool dict = c == 'd';
        // Only a folder's dictionary pushes a name; the tree root and a file's "" dictionary do
        // not, and closed() pops only when pushedName is set.
        const bool pushName = dict && slot == Slot::TreeDir;
        const Role role = roleFor(slot, dict);
        if (pushName)
            treePath_.push_back(frame.lastKey);
        // Once inside info, every nested frame checks its keys, so a file dictionary that gives
        // "length" twice is caught.
        const bool sorted = frame.sorted || role == Role::Info;
        stack_.push_back(
            Frame{{}, role, dict, dict, sorted, false, pushName, false, false, Slot::Other, 0});
        ++pos_;
        return kNoFault;
    }
    if (c == 'i') {
        int64_t number = 0;
        bool fits = true;
        if (const Fault fault = integer(number, fits); fault != kNoFault)
            return fault;
        integerRead(slot, number, fits);
    } else if (isDigit(c)) {
        std::string_view text;
        if (const Fault fault = string(text); fault != kNoFault)
            return fault;
        stringRead(slot, text);
    } else {
        return TorrentStructure::NotBencode;
    }
    // A value read in a dictionary means a key comes next; in a list, the next item is again a
    // value.
    if (stack_.back().dict)
        stack_.back().wantsKey = true;
    return kNoFault;
}

// Only a file list and a path list give their items a meaning; the items of any other list are
// Other.
TorrentWalker::Slot TorrentWalker::listSlot(Role role) const {
    switch (role) {
        case Role::Files:
            return Slot::File;
        case Role::Path:
        case Role::PathUtf8:
            return Slot::Element;
        default:
            return Slot::Other;
    }
}

// The role of a dictionary or list about to open in this slot; a type the slot does not
// take makes the info unreadable, and the item is walked as any other.
TorrentWalker::Role TorrentWalker::roleFor(Slot slot, bool dict) {
    switch (slot) {
        case Slot::Other:
            return Role::Other;
        case Slot::Info:
            // A list under "info" is not flagged here; infoFound_ stays false and verdict() gives
            // NotTorrent unless a dictionary under "info" turns up.
            infoFound_ = infoFound_ || dict;
            return dict ? Role::Info : Role::Other;
        case Slot::Files:
            if (dict)
                break;
            hasFiles_ = true;
            return Role::Files;
        case Slot::File:
            if (!dict)
                break;
            // Each file dictionary starts from a blank state and empty path lists, so nothing
            // carries over from the previous file.
            file_ = {};
            path_.clear();
            pathUtf8_.clear();
            return Role::File;
        case Slot::Path:
            if (dict)
                break;
            file_.hasPath = true;
            return Role::Path;
        case Slot::PathUtf8:
            if (dict)
                break;
            file_.hasUtf8 = true;
            return Role::PathUtf8;
        case Slot::TreeRoot:
            if (!dict)
                break;
            hasTree_ = true;
            return Role::Tree;
        case Slot::TreeDir:
            if (!dict)
                break;
            return Role::Tree;
        case Slot::TreeFile:
            if (!dict)
                break;
            // Reset for each file node, so a length read for an earlier file cannot count for this
            // one.
            treeFileHasLength_ = false;
            return Role::TreeFile;
        default:
            break;
    }
    // Reached by each slot given the wrong container type, such as a "files" dictionary, and by
    // slots that take no container, such as a path element.
    bad_ = true;
    return Role::Other;
}

void TorrentWalker::integerRead(Slot slot, int64_t number, bool fits) {
    // A length must fit int64_t and not be negative; "i-1e" or a value past int64_t leaves the
    // has-length flag false and sets bad_ below.
    const bool length = fits && number >= 0;
    switch (slot) {
        case Slot::Other:
        case Slot::Info:
            // Integers under unknown keys are ignored, as is an integer under "info", which leaves
            // infoFound_ false.
            return;
        case Slot::FileLength:
            file_.hasLength = length;
            file_.length = uint64_t(number);
            break;
        case Slot::InfoLength:
            hasLength_ = length;
            infoLength_ = uint64_t(number);
            break;
        case Slot::TreeLength:
            treeFileHasLength_ = length;
            treeFileLength_ = uint64_t(number);
            break;
        default:
            // An integer where a string or a container belongs, such as a name or a path element.
            bad_ = true;
            return;
    }
    bad_ = bad_ || !length;
}

void TorrentWalker::stringRead(Slot slot, std::string_view text) {
    switch (slot) {
        case Slot::Other:
        case Slot::Info:
            return;
        case Slot::Element:
            (stack_.back().role == Role::Path ? path_ : pathUtf8_).add(text);
            return;
        case Slot::Name:
        case Slot::NameUtf8: {
            (slot == Slot::Name ? name_ : nameUtf8_) = text;
            UnsafePathKind kind;
            // A name is checked as one element, so a name of "a/b" is a Separator fault.
            if (unsafeElement(text, kind))
                noteUnsafe(kind, UnsafePathSource::Name, std::string(text));
            return;
        }
        default:
            // A string where a number or a container belongs, such as a length or "files".
            bad_ = true;
    }
}

TorrentWalker::Fault TorrentWalker::close() {
    ++pos_;
    // Copied before pop_back destroys it, since closed() still needs its role and flags.
    const Frame frame = stack_.back();
    stack_.pop_back();
    closed(frame);
    // The closed container was a value of its parent, so a parent dictionary now wants its next
    // key.
    if (!stack_.empty() && stack_.back().dict)
        stack_.back().wantsKey = true;
    return kNoFault;
}

void TorrentWalker::closed(const Frame& frame) {
    switch (frame.role) {
        case Role::File:
            fileClosed();
            break;
        case Role::Path:
            pathClosed(path_, UnsafePathSource::Path);
            break;
        case Role::PathUtf8:
            pathClosed(pathUtf8_, UnsafePathSource::PathUtf8);
            break;
        case Role::Tree:
            // A node is a file ("" alone) or a folder, never both.
            bad_ = bad_ || (frame.treeFile && frame.treeOther);
            // Pops the name value() pushed for this folder, so treePath_ names only the folders
            // above the current node.
            if (frame.pushedName)
                treePath_.pop_back();
            break;
        case Role::TreeFile: {
            // A v2 file without a usable length is damage, and no entry is added for it.
            if (!treeFileHasLength_) {
                bad_ = true;
                break;
            }
            std::string joined;
            for (size_t i = 0; i < treePath_.size(); ++i)
                appendCapped(joined, treePath_[i], i > 0);
            // More than one name on treePath_ means the file sits in a folder, which verdict()
            // counts as multi-file even when there is only one file.
            treeNested_ = treeNested_ || treePath_.size() > 1;
            treeFiles_.push_back(entryOf(int(treeFiles_.size()), treeFileLength_,
                                         treePath_.empty() ? std::string_view() : treePath_[0],
                                         treePath_.size() > 1 ? treePath_[1] : std::string_view(),
                                         treePath_.size(), joined));
            break;
        }
        default:
            break;
    }
}

void TorrentWalker::fileClosed() {
    // A v1 file needs a valid length and at least one path list; missing either marks the info bad
    // and adds no entry.
    if (!file_.hasLength || !(file_.hasPath || file_.hasUtf8)) {
        bad_ = true;
        return;
    }
    // path.utf-8 wins when present, even if "path" was also given.
    const PathList& p = file_.hasUtf8 ? pathUtf8_ : path_;
    files_.push_back(
        entryOf(int(files_.size()), file_.length, p.first, p.second, p.elements, p.joined));
}

void TorrentWalker::pathClosed(PathList& list, UnsafePathSource source) {
    // A path list with no elements is Empty; otherwise the fault of its first unsafe element is
    // reported with the whole joined path.
    if (list.elements == 0)
        noteUnsafe(UnsafePathKind::Empty, source, {});
    else if (list.unsafe)
        noteUnsafe(list.kind, source,
                   std::string(cutUtf8(list.joined, UnsafeTorrentPath::kMaxBytes)));
}

void TorrentWalker::noteUnsafe(UnsafePathKind kind, UnsafePathSource source, std::string path) {
    // Only the first unsafe path in reading order is kept; later ones are dropped.
    if (!unsafe_)
        unsafe_ = UnsafeTorrentPath{kind, source, std::move(path)};
}

std::string TorrentWalker::treePathWith(std::string_view last) const {
    std::string joined;
    for (size_t i = 0; i < treePath_.size(); ++i)
        appendCapped(joined, treePath_[i], i > 0);
    // The separator goes before the key only when folders precede it.
    appendCapped(joined, last, !treePath_.empty());
    return std::string(cutUtf8(joined, UnsafeTorrentPath::kMaxBytes));
}

// "i", an optional minus, digits without a leading zero ("i0e", never "i-0e"), "e". fits is
// cleared when the value leaves int64_t; the syntax is valid all the same.
TorrentWalker::Fault TorrentWalker::integer(int64_t& number, bool& fits) {
    ++pos_;
    const bool negative = pos_ < d_.size() && d_[pos_] == '-';
    if (negative)
        ++pos_;
    const size_t digits = pos_;
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; pos_ < d_.size() && isDigit(d_[pos_]); ++pos_) {
        const uint64_t digit = uint64_t(d_[pos_] - '0');
        // Takes the digit only while magnitude * 10 + digit stays at most INT64_MAX: magnitude
        // 922337203685477580 accepts a digit up to 7 and fails on 8. After that fits stays false,
        // but the remaining digits are still consumed.
        if (fits && magnitude <= (kMax - digit) / 10)
            magnitude = magnitude * 10 + digit;
        else
            fits = false;
    }
    // Running out of data inside the number, even before any digit, is Truncated rather than
    // NotBencode.
    if (pos_ >= d_.size())
        return TorrentStructure::Truncated;
    const size_t count = pos_ - digits;
    // Refuses no digits ("ie", "i-e"), leading zeros ("i03e") and minus zero ("i-0e"), while "i0e"
    // passes.
    if (d_[pos_] != 'e' || count == 0 || (d_[digits] == '0' && (count > 1 || negative)))
        return TorrentStructure::NotBencode;
    ++pos_;
    // When fits holds, magnitude is at most INT64_MAX, so negating it cannot overflow; when it
    // does not, integerRead treats the number as no valid length.
    number = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return kNoFault;
}

// Decimal length without a leading zero, ":", that many bytes.
TorrentWalker::Fault TorrentWalker::string(std::string_view& out) {
    const size_t digits = pos_;
    size_t length = 0;
    for (; pos_ < d_.size() && isDigit(d_[pos_]); ++pos_)
        if (length <= d_.size())  // beyond the data it is too long either way: never wraps
            length = length * 10 + size_t(d_[pos_] - '0');
    if (pos_ >= d_.size())
        return TorrentStructure::Truncated;
    // Entered only on a digit, so at least one length digit is present; "03:abc" fails on its
    // leading zero, while "0:" is the empty string.
    if (d_[pos_] != ':' || (d_[digits] == '0' && pos_ - digits > 1))
        return TorrentStructure::NotBencode;
    ++pos_;
    // Compared against the bytes left, so nothing can overflow; "5:abc" at the end of the data is
    // Truncated.
    if (length > d_.size() - pos_)
        return TorrentStructure::Truncated;
    // The result is a view into the caller's bytes.
    out = d_.substr(pos_, length);
    pos_ += length;
    return kNoFault;
}

TorrentReadResult TorrentWalker::verdict() {
    TorrentReadResult r;
    // Checked first: without an info dictionary, no file-list fault matters.
    if (!infoFound_) {
        r.structure = TorrentStructure::NotTorrent;
        return r;
    }
    // Both would leave the router to guess between one file and a list.
    bad_ = bad_ || (hasFiles_ && hasLength_);
    // The v1 list wins over a single length and over a v2 tree, so a torrent holding both "files"
    // and "file tree" is listed from "files".
    if (hasFiles_) {
        r.entries = std::move(files_);
        r.multiFile = 1;
    } else if (hasLength_) {
        TorrentFileEntry single;
        single.length = infoLength_;
        // A single-file torrent yields one entry set only with its length; the name goes in r.name
        // below.
        r.entries.push_back(single);
    } else if (hasTree_) {
        r.entries = std::move(treeFiles_);
        // A v2 tree counts as one file only when it has exactly one entry, and that entry sits at
        // the root.
        r.multiFile = r.entries.size() > 1 || treeNested_ ? 1 : 0;
    }
    // Damage outranks an unsafe path, and neither verdict keeps entries; a file list that ended up
    // empty counts as damage.
    if (bad_ || r.entries.empty()) {
        r.structure = TorrentStructure::BadInfo;
        r.entries.clear();
        r.multiFile = 0;
    } else if (unsafe_) {
        r.structure = TorrentStructure::UnsafePath;
        r.unsafePath = std::move(unsafe_);
        r.entries.clear();
        r.multiFile = 0;
    } else {
        r.structure = TorrentStructure::Torrent;
        r.name.assign(nameUtf8_.empty() ? name_ : nameUtf8_);
    }
    return r;
}

}  // namespace fv
