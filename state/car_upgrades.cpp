/*
 * Reads a car's four saved levels and turns each into a multiplier on a copy of its stock
 * handling. Nothing is written back to the store.
 */
#include "state/car_upgrades.h"

#include <algorithm>

#include "engine/services/pref_store.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

int saved_level(const PrefStore& prefs, int car, std::string_view stat) {
    const int level = prefs.get_int(keys::weapon_stat(car, stat), kFirstUpgradeLevel);
    return std::clamp(level, kFirstUpgradeLevel, kTopUpgradeLevel);
}

// Steps add up rather than compound, and level 1 gives exactly 1: speed level 5 gives 1 + 0.05 * 4
// = 1.2. Levels are clamped again because a caller may pass ones that were not read from the
// store.
float gain(int level, float step) {
    const int steps = std::clamp(level, kFirstUpgradeLevel, kTopUpgradeLevel) - kFirstUpgradeLevel;
    return 1.0f + step * static_cast<float>(steps);
}

}  // namespace

bool is_upgrade_stat(std::string_view stat) {
    return stat == keys::stat_speed || stat == keys::stat_acceleration || stat == keys::stat_grip ||
           stat == keys::stat_brakes;
}

UpgradeLevels saved_upgrade_levels(const PrefStore& prefs, int car) {
    // The order must follow UpgradeLevels' fields; all four are ints, so a swap would still
    // compile.
    return {saved_level(prefs, car, keys::stat_speed),
            saved_level(prefs, car, keys::stat_acceleration),
            saved_level(prefs, car, keys::stat_grip), saved_level(prefs, car, keys::stat_brakes)};
}

CarHandling upgraded_handling(const CarHandling& stock, const UpgradeLevels& levels) {
    CarHandling car = stock;
    car.top_speed_kmh *= gain(levels.speed, kSpeedStep);
    // More top speed needs more pull to reach it, so the speed level feeds the engine too.
    car.engine_force *=
        gain(levels.acceleration, kAccelerationStep) * gain(levels.speed, kSpeedStep);
    car.grip *= gain(levels.grip, kGripStep);
    car.brake_force *= gain(levels.brakes, kBrakesStep);
    return sanitized(car);
}

}  // namespace vk
