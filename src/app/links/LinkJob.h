// One link being resolved: a helper process for a magnet, a download for a web link. It
// reports through the callbacks on the UI thread, exactly one of resolved or failed, and
// never after it was cancelled or destroyed.
#pragma once

#include <QString>
#include <functional>

#include "app/links/LinkFailure.h"
#include "app/links/LinkProgress.h"

namespace fv {

class LinkJob {
  public:
    struct Callbacks {
        std::function<void(const LinkProgress&)> progressed;
        std::function<void(const QString& localFile)> resolved;
        std::function<void(LinkFailure, const QString& detail)> failed;
    };

    virtual ~LinkJob() = default;
    // Stops the work; no callback follows.
    virtual void cancel() = 0;
};

}  // namespace fv
