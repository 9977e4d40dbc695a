// What the levels bought in the garage do to a car on the road: each level above the first adds a
// modest step to its top speed, engine, grip or brakes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/vehicle/car_handling.h"

namespace vk {

class PrefStore;

inline constexpr int kFirstUpgradeLevel = 1;  // a car as it leaves the showroom
inline constexpr int kTopUpgradeLevel = 5;    // a full level bar

struct UpgradeLevels {
    int speed = kFirstUpgradeLevel;
    int acceleration = kFirstUpgradeLevel;
    int grip = kFirstUpgradeLevel;
    int brakes = kFirstUpgradeLevel;
};

// One upgrade row of a car in the garage: the stat it raises and the price of each level above
// the first (prices[0] buys level 2), so its top level is prices.size() + 1.
struct UpgradeRow {
    std::string stat;  // one of the stat names below (keys::stat_speed, …)
    std::vector<int> prices;
    int top_level() const { return static_cast<int>(prices.size()) + kFirstUpgradeLevel; }
};

// Whether `stat` is a stat the road knows (speed, acceleration, grip, brakes).
bool is_upgrade_stat(std::string_view stat);

// The share a car gains per level above the first.
inline constexpr float kSpeedStep = 0.05f;
inline constexpr float kAccelerationStep = 0.08f;
inline constexpr float kGripStep = 0.04f;
inline constexpr float kBrakesStep = 0.08f;

// Car `car`'s saved levels; a missing key is the first level and a stored value out of
// 1..kTopUpgradeLevel is clamped into it, so a damaged key never makes a car undrivable.
UpgradeLevels saved_upgrade_levels(const PrefStore& prefs, int car);

// The stock handling with the levels applied, then sanitized.
CarHandling upgraded_handling(const CarHandling& stock, const UpgradeLevels& levels);

}  // namespace vk
