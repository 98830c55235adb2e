// The name the router shows for the task a torrent or NZB becomes: how a sender that died
// after the upload recognises its file in the router's task list.
#pragma once

#include <QString>
#include <string_view>

namespace fv {

// A torrent's task is named after the torrent's own name; an NZB's after its "name" meta
// element or, without one, after the uploaded copy's name less its extension.
QString routerTaskName(std::string_view bytes, bool nzb, const QString& copyName);

}  // namespace fv
