// ChaseRig: the chase view of the player's car — where the race's main camera stands (ChaseCamera
// moves it). It sits behind and above the car on a spring arm, swings round after it as
// it turns, and keeps its heading while the car tumbles through the air. A ball swept from the
// car to where the eye wants to be shortens the arm before scenery, so the eye never ends inside
// a pole, a gate or a wall; once the way is clear the arm grows back.
//
// The arm rides with the car rather than chasing it, so the car keeps its size on screen at any
// speed; only its height lags a little, which shows the car rise and drop over jumps. With speed
// the arm shortens a touch while the field of view widens and the look runs further ahead: a
// sense of pace without a smaller car. An eye that never trails the car also keeps the arm clear
// when the car drops off the road's edge or is put back at a checkpoint, where a trailing eye
// would be cut in beside it.
//
// Moves are eased over real time, so the finish's slow motion still follows smoothly and a long
// frame never overshoots. A plain class: ChaseCamera steps it once a drawn frame, and a test can
// step it through a whole race without a window.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace vk {

class PhysicsWorld;
class SceneNode;

class ChaseRig {
public:
    static constexpr float kDistance = 8.6f;        // metres behind the car at rest
    static constexpr float kHeight = 3.4f;          // metres above it at rest
    static constexpr float kDistanceAtPace = 7.6f;  // ... and at kPaceSpeed
    static constexpr float kHeightAtPace = 3.0f;
    static constexpr float kLookAhead = 3.0f;  // metres ahead of the car it looks at, at rest
    static constexpr float kLookAheadAtPace = 9.0f;
    static constexpr float kFieldOfView = 60.0f;  // degrees, vertical, at rest
    static constexpr float kFieldOfViewAtPace = 68.0f;
    static constexpr float kPaceSpeed = 70.0f;     // m/s (252 km/h): the fastest look
    static constexpr float kPaceRate = 2.0f;       // per second: how fast the look follows speed
    static constexpr float kRiseRate = 8.0f;       // per second: how fast the eye's height follows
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
    // Vertical, in degrees: wider with speed.
    float field_of_view() const;
    // 0 at rest to 1 at kPaceSpeed, eased.
    float pace() const { return pace_; }

private:
    std::optional<glm::vec3> free_eye_;    // where the eye would be with nothing in the way
    glm::vec3 eye_{0.0f};                  // the eye shown
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};  // flat, unit
    glm::vec3 target_{0.0f};
    glm::vec3 last_car_{0.0f};
    float eye_base_ = 0.0f;  // the car's height as the eye follows it, eased
    float pace_ = 0.0f;
    float cut_ = 0.0f;  // metres the arm is short of the free eye
    float arm_share_ = 1.0f;
};

}  // namespace vk
