// The benchmark's figures: percentiles of a run's frame times and the frame rates they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/frame_time_stats.h"

namespace vk {
namespace {

TEST(FrameTimeStats, PercentilesAndRates) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        size_t counted;
        double median, p95, p99;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i)  // 100 down to 1 ms: order must not matter
        hundred.push_back(i);
    const Case cases[] = {
        {"one frame is every percentile", {16.0}, 1, 16.0, 16.0, 16.0},
        {"an even count takes the middle two", {10.0, 20.0}, 2, 15.0, 19.5, 19.9},
        {"1..100 ms", hundred, 100, 50.5, 95.05, 99.01},
        {"frame times that are no times are left out",
         {nan, 10.0, -1.0, inf, 10.0},
         2,
         10.0,
         10.0,
         10.0},
    };
    for (const Case& c : cases) {
        const FrameTimeStats stats = frame_time_stats(c.frames);
        EXPECT_EQ(stats.frames, c.counted) << c.what;
        EXPECT_NEAR(stats.median_ms, c.median, 1e-9) << c.what;
        EXPECT_NEAR(stats.p95_ms, c.p95, 1e-9) << c.what;
        EXPECT_NEAR(stats.p99_ms, c.p99, 1e-9) << c.what;
        EXPECT_NEAR(stats.typical_fps, 1000.0 / c.median, 1e-9) << c.what;
        EXPECT_NEAR(stats.mostly_stable_fps, 1000.0 / c.p95, 1e-9) << c.what;
        EXPECT_NEAR(stats.steady_fps, 1000.0 / c.p99, 1e-9) << c.what;
        // The slow tail can only be slower, so the steady rate is never above the typical one.
        EXPECT_LE(stats.steady_fps, stats.mostly_stable_fps) << c.what;
        EXPECT_LE(stats.mostly_stable_fps, stats.typical_fps) << c.what;
    }
}

TEST(FrameTimeStats, NothingToCountGivesZerosNotInfinities) {
    for (const std::vector<double>& frames :
         {std::vector<double>{}, std::vector<double>{std::nan("")}, std::vector<double>{0.0}}) {
        const FrameTimeStats stats = frame_time_stats(frames);
        EXPECT_EQ(stats.typical_fps, 0.0);
        EXPECT_EQ(stats.steady_fps, 0.0);
        EXPECT_TRUE(std::isfinite(stats.median_ms));
    }
}

}  // namespace
}  // namespace vk
