#include "race/chase_rig.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void ChaseRig::update(glm::vec3 car_position, glm::vec3 car_forward, float seconds,
                      const PhysicsWorld* world, const SceneNode* car) {
    if (!finite(car_position)) return;
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;

    const bool fresh = !free_eye_ || glm::length(car_position - last_car_) > kSnapDistance;
    last_car_ = car_position;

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

    const glm::vec3 wanted = car_position - heading_ * kDistance + glm::vec3(0.0f, kHeight, 0.0f);
    free_eye_ = fresh ? wanted : *free_eye_ + (wanted - *free_eye_) * ease(kFollowRate, seconds);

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
    target_ = car_position + glm::vec3(0.0f, 1.0f, 0.0f) + heading_ * (kLookAhead * arm_share_);
}

}  // namespace vk
