/*
 * Judges single path elements for faults and phrases an unsafe path for messages. unsafeElement
 * settles the empty and dot cases first, uses suspect() as a fast word-wide filter, and only then
 * scans each byte against kByteFaults to pick the fault kind. The text helpers turn an
 * UnsafeTorrentPath into a quoted, escaped detail and a full message.
 */
#include "upload/UnsafeTorrentPath.h"

#include "platform/PrintableText.h"

#include <array>
#include <cstring>

namespace fv {
namespace {

// One bit per fault a byte can bring, looked up once per byte of every name.
constexpr uint8_t kControl = 1, kSlash = 2, kBackslash = 4;

constexpr std::array<uint8_t, 256> byteFaults() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = kControl;
    t[0x7F] = kControl;
    t['/'] = kSlash;
    t['\\'] = kBackslash;
    return t;
}

constexpr auto kByteFaults = byteFaults();

// Whether a name may hold a byte that faults; exact, so false settles it. Every name of every
// file passes here: eight bytes at a time, one word test per kind of byte.
bool suspect(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    // below() leaves a high bit set when some byte of v is under n; a byte of 0x80 or more never
    // counts, since ~v clears its high bit. XOR with a repeated byte turns each match into zero,
    // so zero(v ^ (kOnes * '/')) finds a "/".
    auto below = [](uint64_t v, uint64_t n) { return (v - kOnes * n) & ~v & kHighs; };
    auto zero = [&](uint64_t v) { return below(v, 1); };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t v;
        // memcpy reads the eight bytes without any alignment requirement.
        std::memcpy(&v, text.data() + i, 8);
        if (below(v, 0x20) | zero(v ^ (kOnes * 0x7F)) | zero(v ^ (kOnes * '/')) |
            zero(v ^ (kOnes * '\\')))
            return true;
    }
    // The last bytes, fewer than eight, go through the table one at a time.
    for (; i < text.size(); ++i)
        if (kByteFaults[static_cast<unsigned char>(text[i])] != 0)
            return true;
    return false;
}

const char* kindText(UnsafePathKind kind) {
    switch (kind) {
        case UnsafePathKind::Empty:
            return "an empty name";
        case UnsafePathKind::DotElement:
            return "a \".\" or \"..\" name";
        case UnsafePathKind::Control:
            return "a control character";
        case UnsafePathKind::Absolute:
            return "an absolute path";
        case UnsafePathKind::Separator:
            return "a \"/\" inside a name";
        case UnsafePathKind::Backslash:
            return "a backslash";
    }
    return "?";
}

const char* sourceText(UnsafePathSource source) {
    switch (source) {
        case UnsafePathSource::Path:
            return "path";
        case UnsafePathSource::PathUtf8:
            return "path.utf-8";
        case UnsafePathSource::FileTree:
            return "file tree";
        case UnsafePathSource::Name:
            return "name";
    }
    return "?";
}

}  // namespace

bool unsafeElement(std::string_view element, UnsafePathKind& kind) {
    if (element.empty()) {
        kind = UnsafePathKind::Empty;
        return true;
    }
    if (element == "." || element == "..") {
        kind = UnsafePathKind::DotElement;
        return true;
    }
    // A name holding none of the faulting bytes leaves here after the word test.
    if (!suspect(element))
        return false;
    uint8_t faults = 0;
    for (const char c : element)
        faults |= kByteFaults[static_cast<unsigned char>(c)];
    // The table scan decides; if it finds nothing, the element has no fault.
    if (faults == 0)
        return false;
    // Control outranks a slash, and a slash outranks a backslash: "a\x01/b" is Control, "/etc" is
    // Absolute, "a/b" is Separator.
    if (faults & kControl)
        kind = UnsafePathKind::Control;
    else if (faults & kSlash)
        kind = element.front() == '/' ? UnsafePathKind::Absolute : UnsafePathKind::Separator;
    else
        kind = UnsafePathKind::Backslash;
    return true;
}

std::string escapedPath(std::string_view raw) {
    // A backslash is doubled first, so the escapes that follow cannot be mistaken for it.
    std::string doubled;
    doubled.reserve(raw.size());
    for (const char c : raw) {
        doubled += c;
        if (c == '\\')
            doubled += '\\';
    }
    // For "a\b", printableBytes receives "a\\b".
    return printableBytes(doubled);
}

std::string unsafePathDetail(const UnsafeTorrentPath& unsafe) {
    return '"' + escapedPath(unsafe.path) + "\" (" + kindText(unsafe.kind) + ", in its " +
           sourceText(unsafe.source) + ")";
}

std::string unsafePathMessage(const UnsafeTorrentPath& unsafe) {
    return std::string(kUnsafePathText) + ": " + unsafePathDetail(unsafe);
}

}  // namespace fv
