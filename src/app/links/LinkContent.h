// What a web link's body is, judged by its bytes alone (a server's Content-Type and the
// URL's extension are often wrong): a torrent is one bencoded dictionary holding an "info"
// dictionary; an NZB is an XML document whose root element is "nzb".
#pragma once

#include <QByteArrayView>

namespace fv {

enum class LinkContent { Torrent, Nzb, Other };

LinkContent linkContentOf(QByteArrayView body);

}  // namespace fv
