#include "upload/TorrentReader.h"

#include <QFile>

#include "platform/DebugLog.h"
#include "upload/TorrentWalker.h"

namespace fv {

std::string_view cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t cut = maxBytes;
    // Back off while the first dropped byte continues a sequence begun before the cut.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

TorrentReadResult scanTorrentBytes(std::string_view bytes) {
    if (bytes.size() < 8)
        return {};
    TorrentReadResult result = TorrentWalker(bytes).run();
    result.status = 0;
    return result;
}

TorrentReadResult readTorrentFiles(const QString& path, int64_t maxBytes) {
    TorrentReadResult failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DebugLog::write("file open failed\n");
        return failed;
    }
    const qint64 size = file.size();
    if (size < 8) {
        DebugLog::write("file fseek failed\n");
        return failed;
    }
    if (size > maxBytes) {
        DebugLog::write("mem malloc failed\n");
        return failed;
    }
    // Mapped rather than copied: the pages go back with the mapping, however large the
    // torrent, instead of staying in the heap for good.
    if (const uchar* mapped = file.map(0, size)) {
        const TorrentReadResult result =
            scanTorrentBytes(std::string_view(reinterpret_cast<const char*>(mapped), size_t(size)));
        file.unmap(const_cast<uchar*>(mapped));
        return result;
    }
    std::string buffer;
    buffer.resize(size_t(size));
    if (file.read(buffer.data(), size) != size) {
        DebugLog::write("file fseek failed\n");
        return failed;
    }
    return scanTorrentBytes(buffer);
}

}  // namespace fv
