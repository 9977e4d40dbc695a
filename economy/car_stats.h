// The garage card's stat bars: how a car compares with the rest of the lineup in top speed,
// acceleration, grip and brakes, read from the cars' handling.
#pragma once

#include <vector>

#include "engine/vehicle/car_handling.h"

namespace vk {

struct CarStatBars {
    float speed = 0.0f;  // each a bar's fill, 0..1
    float acceleration = 0.0f;
    float grip = 0.0f;
    float brakes = 0.0f;
};

// The weakest car of the lineup shows a short bar (kShortestBar), the strongest a full one; with
// every car alike, every bar is full. The car itself counts as part of the lineup.
inline constexpr float kShortestBar = 0.2f;
CarStatBars car_stat_bars(const CarHandling& car, const std::vector<CarHandling>& lineup);

}  // namespace vk
