// Frame-time statistics for the benchmark: the median and the slow tail of a run's frame times,
// and the frame rates they stand for — "typical" from the median, "mostly stable" from the 95th
// percentile, "steady" from the 99th (the rate the game holds in all but its worst frames).
#pragma once

#include <cstddef>
#include <vector>

namespace vk {

struct FrameTimeStats {
    size_t frames = 0;  // frame times counted (those that were finite and not negative)
    double median_ms = 0.0;
    double p95_ms = 0.0;
    double p99_ms = 0.0;
    double typical_fps = 0.0;        // 1000 / median
    double mostly_stable_fps = 0.0;  // 1000 / p95
    double steady_fps = 0.0;         // 1000 / p99
};

// Percentiles interpolate between the two nearest frames. No usable frame gives all zeros; a
// zero frame time gives a rate of zero rather than infinity.
FrameTimeStats frame_time_stats(std::vector<double> frame_ms);

}  // namespace vk
