#include "app/window/follow_camera.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace vk {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The share of the way to go covered in `seconds` at `rate` per second: frame-rate independent.
float ease(float rate, float seconds) {
    return 1.0f - std::exp(-rate * seconds);
}

}  // namespace

void FollowCamera::update(glm::vec3 car_position, glm::vec3 car_forward, float seconds) {
    if (!finite(car_position)) return;
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;

    const bool fresh = !eye_ || glm::length(car_position - last_car_) > kSnapDistance;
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

    target_ = car_position + glm::vec3(0.0f, 1.0f, 0.0f) + heading_ * kLookAhead;
    const glm::vec3 wanted = car_position - heading_ * kDistance + glm::vec3(0.0f, kHeight, 0.0f);
    if (fresh) {
        eye_ = wanted;
    } else {
        eye_ = *eye_ + (wanted - *eye_) * ease(kFollowRate, seconds);
    }
}

}  // namespace vk
