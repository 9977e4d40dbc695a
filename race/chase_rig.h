// ChaseRig: the chase view of the player's car — the view a race gets when its scene has no
// camera of its own. It sits behind and above the car on a spring arm, swings round after it as
// it turns, and keeps its heading while the car tumbles through the air. A ball swept from the
// car to where the eye wants to be shortens the arm before scenery, so the eye never ends inside
// a pole, a gate or a wall; once the way is clear the arm grows back.
//
// Moves are eased over real time, so the finish's slow motion still follows smoothly and a long
// frame never overshoots. A plain class: the window steps it once a drawn frame, and a test can
// step it through a whole race without one.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace vk {

class PhysicsWorld;
class SceneNode;

class ChaseRig {
public:
    static constexpr float kDistance = 10.0f;      // metres behind the car
    static constexpr float kHeight = 3.8f;         // metres above it
    static constexpr float kLookAhead = 3.0f;      // metres ahead of the car it looks at
    static constexpr float kFollowRate = 5.0f;     // per second: how fast the view catches up
    static constexpr float kTurnRate = 3.0f;       // per second: how fast it swings behind
    static constexpr float kSnapDistance = 40.0f;  // a car moved further than this is a reset
    static constexpr float kPivotHeight = 1.2f;    // the arm's root above the car's centre
    // The ball the arm sweeps: wide enough that the near plane's corners stay clear of a wall.
    static constexpr float kArmRadius = 0.5f;
    static constexpr float kArmReturnRate = 2.5f;  // per second: how fast a freed arm grows back

    // One frame: where the car is and where its nose points. With a world, the arm is kept out of
    // its solid colliders; `car` (its node and everything below it) is not scenery.
    void update(glm::vec3 car_position, glm::vec3 car_forward, float seconds,
                const PhysicsWorld* world = nullptr, const SceneNode* car = nullptr);
    void forget() { free_eye_.reset(); }  // the next update starts afresh behind the car

    glm::vec3 eye() const { return free_eye_ ? eye_ : glm::vec3(0.0f, 8.0f, -16.0f); }
    glm::vec3 target() const { return target_; }
    // The arm's length now over its length unblocked: 1 with nothing in the way.
    float arm_share() const { return arm_share_; }

private:
    std::optional<glm::vec3>
        free_eye_;         // where the eye is easing to, as if nothing were in the way
    glm::vec3 eye_{0.0f};  // the eye shown: on the arm, before any scenery
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};  // flat, unit
    glm::vec3 target_{0.0f};
    glm::vec3 last_car_{0.0f};
    float cut_ = 0.0f;  // metres the arm is short of the free eye
    float arm_share_ = 1.0f;
};

}  // namespace vk
