// The pending-links file: the link settings and every link not yet in the queue, so a link
// survives a restart while it is resolved or while its file choice is open. JSON, replaced
// atomically, readable by its owner only. A damaged file is set aside, never overwritten
// silently.
#pragma once

#include <QString>
#include <vector>

#include "app/links/LinkSettings.h"

namespace fv {

struct PendingLink {
    quint64 id = 0;
    QString link;
    QString resolvedFile;  // empty until resolved

    bool operator==(const PendingLink&) const = default;
};

class LinkStore {
  public:
    explicit LinkStore(QString path) : path_(std::move(path)) {}

    // Reads the file; a missing file is an empty store. A damaged one is renamed to
    // "<path>.damaged" and the store starts empty; false then. A settings value of the wrong
    // type is damage too: the file is copied to "<path>.damaged", its links are kept. Either
    // way the privacy choices are off (LinkSettings::privateFallback).
    bool load();
    // Writes everything; false with a reason when the file could not be replaced.
    bool save(QString* error = nullptr) const;

    const QString& path() const { return path_; }

    LinkSettings settings;
    std::vector<PendingLink> links;
    quint64 lastId = 0;

  private:
    QString path_;
};

}  // namespace fv
