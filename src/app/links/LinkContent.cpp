#include "app/links/LinkContent.h"

#include <pugixml.hpp>

#include <string_view>

#include "upload/TorrentStructure.h"

namespace fv {

LinkContent linkContentOf(QByteArrayView body) {
    const std::string_view bytes(body.data(), size_t(body.size()));
    // A damaged file list or a path outside its folder is still a torrent here: it is refused
    // where it is opened (file choice, fvctl add, watched folder), which names the reason.
    switch (checkTorrentStructure(bytes)) {
        case TorrentStructure::Torrent:
        case TorrentStructure::BadInfo:
        case TorrentStructure::UnsafePath:
            return LinkContent::Torrent;
        default:
            break;
    }
    pugi::xml_document doc;
    // No entity expansion beyond XML's own; the buffer is not modified or kept.
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default))
        return LinkContent::Other;
    const std::string_view root = doc.document_element().name();
    const size_t colon = root.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? root : root.substr(colon + 1);
    return local == "nzb" ? LinkContent::Nzb : LinkContent::Other;
}

}  // namespace fv
