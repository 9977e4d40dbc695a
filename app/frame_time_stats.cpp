/*
 * Drops unusable frame times, sorts the rest, and derives three percentiles and their frame rates
 * from them.
 */
#include "app/frame_time_stats.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// `sorted` must not be empty, as size() - 1 would wrap around. For {10, 20, 30, 40} and 0.5 the
// position is 1.5, halfway between 20 and 30, giving 25.
double percentile(const std::vector<double>& sorted, double fraction) {
    const double position = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * share;
}

double rate(double ms) {
    return ms > 0.0 ? 1000.0 / ms : 0.0;
}

}  // namespace

FrameTimeStats frame_time_stats(std::vector<double> frame_ms) {
    // This comes before the sort because a NaN breaks the ordering std::sort requires.
    std::erase_if(frame_ms, [](double ms) { return !std::isfinite(ms) || ms < 0.0; });
    FrameTimeStats stats;
    if (frame_ms.empty()) return stats;
    std::sort(frame_ms.begin(), frame_ms.end());
    stats.frames = frame_ms.size();
    stats.median_ms = percentile(frame_ms, 0.50);
    stats.p95_ms = percentile(frame_ms, 0.95);
    stats.p99_ms = percentile(frame_ms, 0.99);
    stats.typical_fps = rate(stats.median_ms);
    stats.mostly_stable_fps = rate(stats.p95_ms);
    stats.steady_fps = rate(stats.p99_ms);
    return stats;
}

}  // namespace vk
