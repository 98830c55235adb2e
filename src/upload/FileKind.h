// The kind of a file inside a torrent, judged by the extension of its name: what the choice
// window's "by kind" menu checks or clears at once.
#pragma once

#include <QStringView>
#include <array>
#include <cstdint>

namespace fv {

enum class FileKind : uint8_t { Video, Audio, Subtitles, Archive, Image, Other };

inline constexpr std::array<FileKind, 6> kFileKinds = {FileKind::Video,     FileKind::Audio,
                                                       FileKind::Subtitles, FileKind::Archive,
                                                       FileKind::Image,     FileKind::Other};

// Case-insensitive; split archives (.r00, .001, .part1.rar) count as archives.
FileKind fileKindOf(QStringView name);

}  // namespace fv
