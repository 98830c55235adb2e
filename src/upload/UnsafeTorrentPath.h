// A file path in a torrent that would leave the download's folder or could not be written as
// named: a "." or ".." element, an absolute path, an empty element, a separator or backslash
// inside an element, or a control character. The torrent is refused whole: its bytes cannot be
// mended, since the info-hash covers them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

enum class UnsafePathKind : uint8_t {
    Empty,       // an empty element, or a path of no elements
    DotElement,  // "." or ".."
    Control,     // a byte below 0x20, or 0x7F
    Absolute,    // an element that starts with "/"
    Separator,   // a "/" inside an element
    Backslash,   // a "\", a separator elsewhere
};

// Where in the info dictionary the path was found.
enum class UnsafePathSource : uint8_t { Path, PathUtf8, FileTree, Name };

struct UnsafeTorrentPath {
    UnsafePathKind kind = UnsafePathKind::Empty;
    UnsafePathSource source = UnsafePathSource::Path;
    // The whole path as raw bytes, its elements joined by "/" (at most kMaxBytes).
    std::string path;

    static constexpr size_t kMaxBytes = 4096;

    bool operator==(const UnsafeTorrentPath&) const = default;
};

// The fault of one path element (file name, folder name or tree key), when it has one. When
// an element has several, the first of the enum's order is named.
bool unsafeElement(std::string_view element, UnsafePathKind& kind);

// The path for a message: control characters (also the C1 range U+0080..U+009F) and the
// backslash escaped as \xNN and \\, so no terminal or label ever gets them raw.
std::string escapedPath(std::string_view raw);

inline constexpr const char* kUnsafePathText = "the torrent names an unsafe file path";
// The path and its fault: "\"../x\" (a \".\" or \"..\" name, in its path)".
std::string unsafePathDetail(const UnsafeTorrentPath& unsafe);
// kUnsafePathText, ": " and the detail.
std::string unsafePathMessage(const UnsafeTorrentPath& unsafe);

}  // namespace fv
