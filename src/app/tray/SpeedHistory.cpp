/*
 * Keeps a ten-minute window of speed samples and picks a plot axis for them. add() cleans each
 * speed with sane(), trims the window and resets it when time goes backwards. axisFor() rounds a
 * peak, usually from peakKBps(), up to a 1-2-5 step, and Axis::label() turns fractions of that top
 * into text.
 */
#include "app/tray/SpeedHistory.h"

#include <algorithm>
#include <cmath>

namespace fv {
namespace {

double sane(double v) {
    // NaN, infinities, zero and negatives all become 0.
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

// 1, 2 or 5 times a power of ten, at or above v (v > 0).
double roundUp(double v) {
    // For 37 the power is 10, and the loop tries 10 and 20, then returns 50; for 1000 it returns
    // 1000 itself. The small tolerance keeps a value a hair above a step, from floating rounding,
    // on that step.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= v * (1 - 1e-12))
            return m * power;
    return 10 * power;
}

}  // namespace

void SpeedHistory::add(int64_t atMs, double downKBps, double upKBps) {
    // Dropping everything keeps the deque ordered by time, which the trimming below depends on.
    if (!samples_.empty() && atMs < samples_.back().atMs)
        samples_.clear();
    samples_.push_back({atMs, sane(downKBps), sane(upKBps)});
    // A sample exactly kSpanMs older than the newest stays; only older ones fall out from the
    // front.
    while (!samples_.empty() && samples_.front().atMs < atMs - kSpanMs)
        samples_.pop_front();
}

double SpeedHistory::peakKBps() const {
    double peak = 0;
    for (const Sample& s : samples_)
        peak = std::max({peak, s.downKBps, s.upKBps});
    return peak;
}

SpeedHistory::Axis SpeedHistory::axisFor(double peakKBps) {
    const double peak = sane(peakKBps);
    Axis axis;
    // Covers an empty history and a NaN or negative peak, since sane() turned those into 0.
    if (peak <= 0) {
        axis.topKBps = 10;
        return axis;
    }
    if (peak >= 1000) {
        axis.megabytes = true;
        // Peak 2300 KB/s: 2.3 rounds up to 5, so the top is 5000 KB/s with labels in MB/s.
        axis.topKBps = roundUp(peak / 1000) * 1000;
    } else {
        // Peak 0.4 rounds up to 0.5, lifted to 1 so the top is never below 1 KB/s.
        axis.topKBps = std::max(1.0, roundUp(peak));
    }
    return axis;
}

QString SpeedHistory::Axis::label(double fraction) const {
    // Fraction 0.5 of a 5000 KB/s megabyte axis gives 2500, shown as 2.5.
    const double kbps = topKBps * std::clamp(fraction, 0.0, 1.0);
    const double value = megabytes ? kbps / 1000 : kbps;
    // Up to one decimal, none when whole: "2.5 MB/s", "40 KB/s".
    const QString number = std::abs(value - std::round(value)) < 1e-9
                               ? QString::number(std::llround(value))
                               : QString::number(value, 'f', 1);
    return number + (megabytes ? QStringLiteral(" MB/s") : QStringLiteral(" KB/s"));
}

}  // namespace fv
