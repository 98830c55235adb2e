/*
 * Maps a progress fraction to a picture number by the truncated percentage RouterNumber shows.
 */
#include "app/tasklist/ProgressPicture.h"

#include <cmath>

#include "tasks/RouterNumber.h"

namespace fv {

int ProgressPicture::index(std::optional<double> fraction) {
    if (!fraction)
        return 0;
    const double value = RouterNumber::shownPercent(*fraction);
    if (!std::isfinite(value) || value < -1e6 || value > 1e6)
        return 0;
    const int p = static_cast<int>(std::trunc(value));
    // Percent 1 to 20 gives 1, 21 to 40 gives 2, 41 to 60 gives 3, 61 to 99 gives 4 and 100 gives
    // 5; 0, negatives and values above 100 give 0.
    if (p >= 1 && p <= 20)
        return 1;
    if (p >= 21 && p <= 40)
        return 2;
    if (p >= 41 && p <= 60)
        return 3;
    if (p >= 61 && p <= 99)
        return 4;
    if (p == 100)
        return 5;
    return 0;
}

}  // namespace fv
