/*
 * Classifies a file name by the text after its last dot. That text is compared case-insensitively
 * against the extension table, kind by kind in table order, and the first match wins. Extensions
 * not in the table fall back to the split-archive rule, in which "r" plus two digits, or three
 * digits, count as Archive; anything else, or a name without an extension, is Other.
 */
#include "upload/FileKind.h"

#include <QString>
#include <algorithm>
#include <string_view>

namespace fv {
namespace {

using Extensions = std::initializer_list<std::string_view>;

struct KindExtensions {
    FileKind kind;
    Extensions extensions;
};

const KindExtensions kTable[] = {
    {FileKind::Video,
     {"mkv", "mp4",  "m4v", "avi", "mov",  "wmv", "mpg", "mpeg", "m2ts", "mts",  "ts",
      "vob", "webm", "flv", "rm",  "rmvb", "asf", "bik", "3gp",  "ogv",  "divx", "dat"}},
    {FileKind::Audio,
     {"mp3", "flac", "wav", "aac", "ogg", "oga", "opus", "m4a", "wma", "ape", "mid", "midi", "ra",
      "ram", "alac", "aiff", "aif", "dsf", "mka"}},
    {FileKind::Subtitles, {"srt", "ass", "ssa", "sub", "idx", "vtt", "sup", "smi", "sbv"}},
    {FileKind::Archive,
     {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "iso", "img", "nrg", "ccd", "cue",
      "bin", "dmg", "cab", "lzh"}},
    {FileKind::Image,
     {"jpg", "jpeg", "png", "gif", "bmp", "webp", "tif", "tiff", "heic", "svg", "ico"}},
};

// QChar::isDigit accepts any Unicode decimal digit, not only ASCII 0 to 9.
bool allDigits(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// Only A to Z in the name are folded, and the table is all lowercase, so "MKV" matches "mkv" while
// any non-ASCII character never matches.
bool equalsAscii(QStringView s, std::string_view ascii) {
    if (s.size() != qsizetype(ascii.size()))
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        if (c >= 'A' && c <= 'Z')
            c = char16_t(c + 32);
        if (c != char16_t(ascii[size_t(i)]))
            return false;
    }
    return true;
}

}  // namespace

FileKind fileKindOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a trailing dot as in "name.", gives Other; a leading dot, as in ".mkv", still
    // yields the extension "mkv".
    if (dot < 0 || dot + 1 == name.size())
        return FileKind::Other;
    const QStringView ext = name.mid(dot + 1);
    for (const auto& [kind, extensions] : kTable)
        for (std::string_view e : extensions)
            if (equalsAscii(ext, e))
                return kind;
    // Parts of a split archive: name.r00 ... name.r99, name.001 ...
    if ((ext.size() == 3 && (ext[0] == QLatin1Char('r') || ext[0] == QLatin1Char('R')) &&
         allDigits(ext.mid(1))) ||
        (ext.size() == 3 && allDigits(ext)))
        return FileKind::Archive;
    return FileKind::Other;
}

}  // namespace fv
