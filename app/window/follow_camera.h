// FollowCamera: the view a scene without a camera gets, so a race is always watchable. It sits
// behind and above the player's car, swings round after it as it turns, and keeps its heading
// while the car tumbles through the air. Moves are eased over real time, so the finish's slow
// motion still follows smoothly and a long frame never overshoots.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace vk {

class FollowCamera {
public:
    static constexpr float kDistance = 10.0f;      // metres behind the car
    static constexpr float kHeight = 3.8f;         // metres above it
    static constexpr float kLookAhead = 3.0f;      // metres ahead of the car it looks at
    static constexpr float kFollowRate = 5.0f;     // per second: how fast the view catches up
    static constexpr float kTurnRate = 3.0f;       // per second: how fast it swings behind
    static constexpr float kSnapDistance = 40.0f;  // a car moved further than this is a reset

    // One frame: where the car is and where its nose points.
    void update(glm::vec3 car_position, glm::vec3 car_forward, float seconds);
    void forget() { eye_.reset(); }  // the next update starts afresh behind the car

    glm::vec3 eye() const { return eye_.value_or(glm::vec3(0.0f, 8.0f, -16.0f)); }
    glm::vec3 target() const { return target_; }

private:
    std::optional<glm::vec3> eye_;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};  // flat, unit
    glm::vec3 target_{0.0f};
    glm::vec3 last_car_{0.0f};
};

}  // namespace vk
