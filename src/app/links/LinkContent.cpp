#include "app/links/LinkContent.h"

#include <pugixml.hpp>

#include <string_view>

#include "upload/TorrentStructure.h"

namespace fv {

LinkContent linkContentOf(QByteArrayView body) {
    const std::string_view bytes(body.data(), size_t(body.size()));
    if (checkTorrentStructure(bytes) == TorrentStructure::Torrent)
        return LinkContent::Torrent;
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
