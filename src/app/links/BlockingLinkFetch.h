// A link resolved while the caller waits: for the looks at watched folders, which run on a
// thread of their own in the window and on fvctl watch's only thread. The link is resolved on
// a thread made for it, by a LinkIntake of its own that keeps nothing in the pending-links
// file, so no event loop of the caller's runs again in the middle of a look (its timers
// would start a second look at the same folder).
#pragma once

#include <functional>

#include "app/links/LinkIntake.h"
#include "upload/FetchedLink.h"

namespace fv {

// stop is asked every tenth of a second; once it says yes the link is cancelled and the
// result says stopped. The resolved file is read and removed from the data folder.
FetchedLink fetchLinkAndWait(LinkIntake::Options options, const QString& link,
                             const std::function<bool()>& stop = {});

}  // namespace fv
