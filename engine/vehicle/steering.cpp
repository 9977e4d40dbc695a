/*
 * Works out the angle of the steered wheels for one step. next_steer_degrees() takes the lock for
 * the current speed from steer_lock_degrees(), scales it by the input and moves the angle towards
 * that target at a limited rate. Nothing is stored here, so the caller keeps the angle and passes
 * it back in.
 */
#include "engine/vehicle/steering.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace vk {

namespace {

constexpr float kKmhPerMs = 3.6f;

float towards(float from, float to, float step) {
    return from + std::clamp(to - from, -step, step);
}

}  // namespace

float steer_lock_degrees(const SteerCar& car, float speed, bool from_keys) {
    const float most = std::max(0.0f, car.max_degrees);
    const float kmh = std::abs(speed) * kKmhPerMs;
    const float measured = most / (1.0f + kmh / SteerFeel::kAnalogueHalfLockKmh);
    if (!from_keys) return measured;
    const float pull = std::max(0.0f, car.grip) * SteerFeel::kKeyLockGrip * SteerFeel::kGravity;
    // The floor avoids dividing by zero at a standstill, where the arctangent nears 90 degrees and
    // the measured lock wins. With the default car at 50 m/s the key lock is about 1.4 degrees
    // against 10.8 measured.
    const float speed_squared = std::max(speed * speed, 1e-3f);
    const float held =
        glm::degrees(std::atan(std::max(0.1f, car.wheelbase) * pull / speed_squared));
    return std::min(measured, held);
}

float next_steer_degrees(const SteerCar& car, float now, float input, bool from_keys, float speed,
                         float seconds) {
    const float step = std::max(0.0f, seconds);
    const float lock = steer_lock_degrees(car, speed, from_keys);
    const float target = (std::isfinite(input) ? std::clamp(input, -1.0f, 1.0f) : 0.0f) * lock;
    if (!from_keys)
        return towards(now, target,
                       std::max(1.0f, car.max_degrees) * SteerFeel::kAnalogueLocksPerSecond * step);

    // Paced by the lock at this speed, and never slower than from where the wheels are: a car
    // that sped up with the wheels turned still brings them back in time.
    const float span = std::max({lock, std::abs(now), 0.5f});
    // A change of side stops at the centre first. From -10 degrees with a target of 5, the wheels
    // return to 0 at the quick centring pace, and later steps wind them out the other way.
    const bool crossing = now * target < 0.0f;
    if (crossing || std::abs(target) < std::abs(now))
        return towards(now, crossing ? 0.0f : target, span / SteerFeel::kCentreSeconds * step);
    // At 100 km/h this gives 0.15 + 0.35 = 0.5 seconds to full lock.
    const float wind_seconds =
        std::min(SteerFeel::kKeyLockSecondsMost,
                 SteerFeel::kKeyLockSecondsStill +
                     std::abs(speed) * kKmhPerMs * SteerFeel::kKeyLockSecondsPerKmh);
    return towards(now, target, span / wind_seconds * step);
}

}  // namespace vk
