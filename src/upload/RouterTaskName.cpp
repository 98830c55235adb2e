/*
 * Derives a task name from the uploaded bytes: a torrent's from the bencode scanner, an NZB's from
 * its XML head.
 */
#include "upload/RouterTaskName.h"

#include <QFileInfo>
#include <pugixml.hpp>

#include "upload/TorrentReader.h"

namespace fv {
namespace {

QString nzbTitle(std::string_view bytes) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        return {};
    // Only meta elements directly under the root's head are read; the first whose type is exactly
    // "name" wins, trimmed, and unparsable XML gives an empty title.
    for (const pugi::xml_node meta : doc.document_element().child("head").children("meta"))
        if (std::string_view(meta.attribute("type").value()) == "name")
            return QString::fromUtf8(meta.child_value()).trimmed();
    return {};
}

}  // namespace

QString routerTaskName(std::string_view bytes, bool nzb, const QString& copyName) {
    if (!nzb)
        return QString::fromStdString(scanTorrentBytes(bytes).name);
    const QString title = nzbTitle(bytes);
    // An empty or blank title falls back to the copy's name less its last extension: "12345.nzb"
    // gives "12345".
    return title.isEmpty() ? QFileInfo(copyName).completeBaseName() : title;
}

}  // namespace fv
