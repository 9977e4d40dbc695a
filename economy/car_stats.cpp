/*
 * Rates a car against a lineup as four bar lengths, by finding the lowest and highest of each
 * figure and placing the car's own between them.
 */
#include "economy/car_stats.h"

#include <algorithm>
#include <array>

namespace vk {

namespace {

// Top speed, engine pull per kilogram, grip, brake pull per kilogram.
std::array<float, 4> raw_stats(const CarHandling& wanted) {
    const CarHandling car = sanitized(wanted);
    return {car.top_speed_kmh, car.engine_force / car.mass, car.grip, car.brake_force / car.mass};
}

}  // namespace

// The range starts from the car itself, so its bars stay between kShortestBar and 1 even if lineup
// lacks it. A figure with no spread, as with an empty lineup, gets a full bar instead of 0/0.
CarStatBars car_stat_bars(const CarHandling& car, const std::vector<CarHandling>& lineup) {
    const std::array<float, 4> own = raw_stats(car);
    std::array<float, 4> low = own;
    std::array<float, 4> high = own;
    for (const CarHandling& other : lineup) {
        const std::array<float, 4> stats = raw_stats(other);
        for (size_t i = 0; i < stats.size(); ++i) {
            low[i] = std::min(low[i], stats[i]);
            high[i] = std::max(high[i], stats[i]);
        }
    }
    std::array<float, 4> bars{};
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i] = high[i] > low[i] ? kShortestBar + (1.0f - kShortestBar) * (own[i] - low[i]) /
                                                        (high[i] - low[i])
                                   : 1.0f;
    return {bars[0], bars[1], bars[2], bars[3]};
}

}  // namespace vk
