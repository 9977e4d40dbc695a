// The steering widgets of the control canvas: a wheel the player turns with a finger (mode 2) and
// a stick the player pushes sideways (mode 3). Each turns one held touch into a steer of -1..1
// that the canvas hands to its left and right buttons.
//
// A widget takes the first touch that is down on it and keeps that touch until it lifts, so a
// second finger on the gas button does not steal the steering. Let go, both spring back to
// the middle.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class SceneNode;

class SteeringWheel : public Script {
public:
    static constexpr float kMaxDegrees = 120.0f;  // a full lock either way
    static constexpr float kReturnDegreesPerSecond = 540.0f;

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // One frame of the touches; the widget node's rotation follows the wheel.
    void update(float seconds);
    float steer() const { return wheel_degrees / kMaxDegrees; }  // -1 left .. 1 right
    bool grabbed() const { return touch_id_.has_value(); }

    float wheel_degrees = 0.0f;  // clockwise on screen is a right turn

private:
    std::optional<int> touch_id_;
    float last_touch_degrees_ = 0.0f;  // the touch's angle around the centre, last frame
};

class SteeringStick : public Script {
public:
    static constexpr float kReturnSeconds = 0.1f;

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // One frame of the touches; the knob follows the finger inside the stick's round base.
    void update(float seconds);
    float steer() const { return offset.x; }  // -1 left .. 1 right
    bool grabbed() const { return touch_id_.has_value(); }

    glm::vec2 offset{0.0f};  // the knob from the centre, as a fraction of the base's radius
    Ref<SceneNode> knob;     // moved to show `offset`

private:
    std::optional<int> touch_id_;
};

}  // namespace vk
