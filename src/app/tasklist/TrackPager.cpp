/*
 * Turns a track press and the later moves into page steps, timed by the given clock so that
 * repeats come at most once every kRepeatMs.
 */
#include "app/tasklist/TrackPager.h"

namespace fv {

int TrackPager::press(int pos, int thumbStart, int thumbEnd) {
    if (pos < thumbStart)
        direction_ = -1;
    else if (pos >= thumbEnd)
        direction_ = 1;
    else
        direction_ = 0;
    // The time is stamped even for a thumb press, so the first repeat comes no sooner than 100 ms
    // after the press.
    lastPageMs_ = clock_.nowMs();
    return direction_;
}

int TrackPager::move(bool overTrack) {
    if (direction_ == 0 || !overTrack)
        return 0;
    const int64_t now = clock_.nowMs();
    if (now - lastPageMs_ < kRepeatMs)
        return 0;
    lastPageMs_ = now;
    return direction_;
}

}  // namespace fv
