#include "race/chase_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"

namespace vk {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The share of the way to go covered in `seconds` at `rate` per second: frame-rate independent.
float ease(float rate, float seconds) {
    return 1.0f - std::exp(-rate * seconds);
}

// A little short of where the swept ball first touched, so rounding never leaves it touching.
constexpr float kClearance = 0.05f;
// A car that moved further than this in one frame, beyond what any car drives, was put there.
constexpr float kJumpMetres = 5.0f;

}  // namespace

float ChaseRig::field_of_view() const {
    return glm::mix(kFieldOfView, kFieldOfViewAtPace, pace_);
}

void ChaseRig::update(glm::vec3 car_position, glm::vec3 car_forward, float seconds,
                      const PhysicsWorld* world, const SceneNode* car) {
    if (!finite(car_position)) return;
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;

    const float moved = glm::length(car_position - last_car_);
    const bool fresh =
        !free_eye_ || moved > kSnapDistance || moved > kJumpMetres + 2.0f * kPaceSpeed * seconds;
    last_car_ = car_position;

    // The look follows the car's speed, gently, so bumps and resets never pump the view.
    if (fresh) {
        pace_ = 0.0f;
    } else if (seconds > 0.0f) {
        const float speed = std::min(moved / seconds, kPaceSpeed);
        pace_ += (speed / kPaceSpeed - pace_) * ease(kPaceRate, seconds);
    }

    // Only a nose that points somewhat level tells where the car is going; a car on its nose or
    // tail mid-flip keeps the old heading.
    glm::vec3 flat(car_forward.x, 0.0f, car_forward.z);
    if (finite(flat) && glm::length(flat) > 0.3f) {
        flat = glm::normalize(flat);
        if (fresh) {
            heading_ = flat;
        } else {
            const glm::vec3 turned = heading_ + (flat - heading_) * ease(kTurnRate, seconds);
            if (glm::length(turned) > 1e-4f) heading_ = glm::normalize(turned);
        }
    }

    // The arm rides with the car; only its height lags, so suspension bumps stay off the view.
    eye_base_ = fresh ? car_position.y
                      : eye_base_ + (car_position.y - eye_base_) * ease(kRiseRate, seconds);
    const float distance = glm::mix(kDistance, kDistanceAtPace, pace_);
    const float height = glm::mix(kHeight, kHeightAtPace, pace_);
    free_eye_ = glm::vec3(car_position.x, eye_base_ + height, car_position.z) - heading_ * distance;

    // The arm from its root above the car to the free eye. Under a low bar the root drops to the
    // car's roof so the sweep starts in the clear.
    glm::vec3 pivot = car_position + glm::vec3(0.0f, kPivotHeight, 0.0f);
    if (world && world->solid_at(pivot, kArmRadius, car))
        pivot = car_position + glm::vec3(0.0f, kArmRadius, 0.0f);
    const glm::vec3 arm = *free_eye_ - pivot;
    const float full = glm::length(arm);
    const glm::vec3 along = full > 1e-4f ? arm / full : -heading_;
    float allowed = full;
    if (world && full > 1e-4f) {
        const float share = world->sphere_cast(pivot, *free_eye_, kArmRadius, car);
        if (share < 1.0f) allowed = std::max(0.0f, share * full - kClearance);
    }
    // Cut in at once before scenery, grown back gently once it has passed.
    const float cut = full - allowed;
    if (fresh || cut >= cut_)
        cut_ = cut;
    else
        cut_ += (cut - cut_) * ease(kArmReturnRate, seconds);
    const float arm_length = std::max(0.0f, full - cut_);
    eye_ = pivot + along * arm_length;
    arm_share_ = full > 1e-4f ? std::clamp(arm_length / full, 0.0f, 1.0f) : 1.0f;

    // Close in, the view looks at the car rather than past it, so the car stays in the picture.
    const float look = glm::mix(kLookAhead, kLookAheadAtPace, pace_) * arm_share_;
    target_ = car_position + glm::vec3(0.0f, 1.0f, 0.0f) + heading_ * look;
}

}  // namespace vk
