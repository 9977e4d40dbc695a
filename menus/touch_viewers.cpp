/*
 * Turns cameras and a displayed car from touch input or elapsed time. The two touch scripts fetch
 * the touch list each frame, act only when it holds exactly one touch, and turn by the distance
 * from the position remembered on the previous event. CameraRotateAround adds a small state
 * machine on top: a drag hides items and triggers the cars, and its end locks input until a
 * delayed ActiveThat call. OrbitViewer needs no touch; it swings its node around a stored centre
 * and then aims it there.
 */
#include "menus/touch_viewers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// One touch this frame, or none when there are none or several.
const Touch* single_touch(const std::vector<Touch>& touches) {
    // The result points into the caller's vector, so that vector must stay alive and unchanged
    // while the touch is in use.
    return touches.size() == 1 ? &touches.front() : nullptr;
}

// Pitch read from a node lies in 0..360; the limits speak of -180..180.
float signed_degrees(float degrees) {
    // For example 350 becomes -10, while 180 stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

glm::vec3 look_euler(glm::vec3 direction) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length also takes this exit, not just a zero
    // one.
    if (!(length > 1e-6f)) return {0.0f, 0.0f, 0.0f};
    direction /= length;
    // A positive pitch looks down: (0, -1, 1) gives pitch 45 and yaw 0. The clamp keeps a rounding
    // error just past 1 from turning asin into NaN.
    const float pitch = glm::degrees(std::asin(std::clamp(-direction.y, -1.0f, 1.0f)));
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    return {pitch, yaw, 0.0f};
}

// --- CameraRotateAround ---

const HandlerTable& CameraRotateAround::handler_table() {
    static const HandlerTable table("CameraRotateAround",
                                    {handler<&CameraRotateAround::ActiveThat>("ActiveThat")});
    return table;
}

void CameraRotateAround::before_first_frame() {
    // Without the signed form, a camera starting at -10 would read as 350, and the first drag
    // would clamp it to maxYAngle instead of minYAngle.
    _currentXRotation = signed_degrees(node().euler_angles().x);
}

// Tests the first touch, and the mouse pointer only when there is no touch. With no position at
// all the answer is false.
bool CameraRotateAround::IsPointerOverUIObject() const {
    const std::vector<Touch> touches = ui_input().touches();
    std::optional<glm::vec2> point;
    if (!touches.empty())
        point = touches.front().position;
    else
        point = ui_input().pointer_position(UiInput::kMousePointer);
    return point && static_cast<bool>(ui_raycast(engine(), *point));
}

void CameraRotateAround::show_items(bool shown) {
    for (const Ref<SceneNode>& item : ItemsToTurnOff)
        if (item) item->set_active(shown);
}

void CameraRotateAround::trigger_cars(const char* name) {
    for (const Ref<SceneNode>& car : carAnimObj)
        if (car && car->active_in_hierarchy())
            if (auto* animator = car->get_script<Animator>()) animator->set_trigger(name);
}

void CameraRotateAround::every_frame() {
    if (!isDone) return;
    const std::vector<Touch> touches = ui_input().touches();
    const Touch* touch = single_touch(touches);
    if (!touch) return;
    // A touch that began on the UI belongs to the UI until it lifts, wherever it wanders.
    if (touch->phase == TouchPhase::Began) drag_began_on_ui_ = IsPointerOverUIObject();
    if (drag_began_on_ui_) {
        // The flag is dropped on the lifting frame, but that frame still returns, so a UI touch
        // never shows the items or triggers "End".
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)
            drag_began_on_ui_ = false;
        return;
    }
    switch (touch->phase) {
        case TouchPhase::Began:
            // Gives the first Moved event a starting point; otherwise its step would be measured
            // from the previous drag.
            _lastTouchPosition = touch->position;
            show_items(false);
            trigger_cars("Start");
            break;
        case TouchPhase::Moved: {
            const glm::vec2 d = touch->position - _lastTouchPosition;
            _lastTouchPosition = touch->position;
            // Multiplying on the left turns about the world's vertical, however far the camera is
            // pitched. At a rotationSpeed of 5, a 2 pixel move turns it 10 degrees.
            node().set_rotation(glm::angleAxis(glm::radians(d.x * rotationSpeed), kUp) *
                                node().rotation());
            // The pitch is kept in its own signed field, so the limits never meet the 0..360 form.
            // From 20, an upward d.y of 2 at speed 5 gives 10.
            _currentXRotation =
                std::clamp(_currentXRotation - d.y * rotationSpeed, minYAngle, maxYAngle);
            // Keeps the yaw just applied, replaces the pitch with the clamped one and removes any
            // roll.
            node().set_euler_angles({_currentXRotation, node().euler_angles().y, 0.0f});
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            show_items(true);
            trigger_cars("End");
            // Further drags are ignored until ActiveThat sets this again. It is called by name, so
            // the string must match the entry in handler_table.
            isDone = false;
            invoke_later("ActiveThat", kLockSeconds);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// --- rotateChar ---

const HandlerTable& rotateChar::handler_table() {
    static const HandlerTable table("rotateChar");
    return table;
}

void rotateChar::RotateCamera(float x, float) {
    // With both speeds at 1, a drag of 100 pixels to the right gives about -1.75 degrees. The
    // vertical part is ignored.
    const float degrees = rotateSpeed * (x * RotateSpeedTouch) * -0.017453292f;
    // Multiplying on the right turns the car about its own up axis, so a tilted car keeps its
    // tilt.
    node().set_local_rotation(node().local_rotation() * glm::angleAxis(glm::radians(degrees), kUp));
}

void rotateChar::HandleTouch() {
    const std::vector<Touch> touches = ui_input().touches();
    const Touch* touch = single_touch(touches);
    if (!touch) return;
    t = 0.0f;
    switch (touch->phase) {
        case TouchPhase::Began:
            lastRotPosition = touch->position;
            break;
        case TouchPhase::Moved: {
            const float dx = touch->position.x - lastRotPosition.x;
            lastRotPosition = touch->position;
            RotateCamera(dx, 0.0f);
            break;
        }
        case TouchPhase::Ended:
            lastRotPosition = {0.0f, 0.0f};
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

// --- OrbitViewer ---

const HandlerTable& OrbitViewer::handler_table() {
    static const HandlerTable table("OrbitViewer",
                                    {handler<&OrbitViewer::SetTransform>("SetTransform")});
    return table;
}

void OrbitViewer::SetTransform(SceneNode* target) {
    OrbitEnabled = true;
    // Choosing the same target again only enables the orbit and leaves the camera where it is on
    // the circle.
    if (target == Target.get()) return;
    Target = target;
    if (!target) return;
    // The centre is a snapshot and does not follow a target that moves later. A target at (2, 0,
    // 5) with the default offset and distance gives the centre (2, 1, 5) and a start at (2, 1, 8).
    TargetPos = target->position() + Offset;
    node().set_position(TargetPos + glm::vec3(0.0f, 0.0f, distance));
}

void OrbitViewer::every_frame() {
    if (!OrbitEnabled) return;
    if (glm::dot(TargetPos, TargetPos) < 1e-10f) SetTransform(Target.get());
    // Scaled by the frame time, so the rate does not depend on the frame rate: 20 degrees per
    // second over 0.05 seconds is 1 degree.
    const glm::quat turn = glm::angleAxis(glm::radians(Speed * engine().time().delta), kUp);
    node().set_position(TargetPos + turn * (node().position() - TargetPos));
    // Must follow the move, since the aim is taken from the new position.
    node().set_euler_angles(look_euler(TargetPos - node().position()));
}

}  // namespace vk
