#include "engine/vehicle/steering_widgets.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

bool still_down(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

bool lands_on(Engine& engine, const SceneNode& node, glm::vec2 point) {
    const UiHit hit = ui_raycast(engine, point);
    return hit.node && (hit.node == &node || hit.node->is_descendant_of(&node));
}

// The touch a widget holds: the one it took before while that is still down, or else the first
// touch that is down on the widget now. Clears `id` when the held touch has lifted.
std::optional<Touch> holding_touch(std::optional<int>& id, const Script& widget) {
    const SceneNode& node = widget.node();
    const std::vector<Touch> touches = ui_input().touches();
    if (id) {
        for (const Touch& touch : touches)
            if (touch.id == *id && still_down(touch)) return touch;
        id.reset();
        return std::nullopt;
    }
    if (!node.active_in_hierarchy()) return std::nullopt;
    for (const Touch& touch : touches) {
        if (still_down(touch) && lands_on(widget.engine(), node, touch.position)) {
            id = touch.id;
            return touch;
        }
    }
    return std::nullopt;
}

// Degrees counter-clockwise from +X of the point around the centre (UI space is y-up).
float angle_around(glm::vec2 centre, glm::vec2 point) {
    const glm::vec2 d = point - centre;
    return glm::degrees(std::atan2(d.y, d.x));
}

// The signed change from one angle to another, taking the short way round.
float wrapped_change(float from, float to) {
    float change = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return change;
}

float move_towards(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

// --- wheel --------------------------------------------------------------------------------------

const HandlerTable& SteeringWheel::handler_table() {
    static const HandlerTable table("SteeringWheel");
    return table;
}

void SteeringWheel::update(float seconds) {
    const bool had_touch = touch_id_.has_value();
    const std::optional<Touch> touch = holding_touch(touch_id_, *this);
    const glm::vec2 centre = ui_screen_rect_of(node()).center();
    if (touch) {
        const float now = angle_around(centre, touch->position);
        // A finger right on the centre has no angle worth following.
        if (glm::length(touch->position - centre) > 4.0f) {
            if (had_touch) {
                // Counter-clockwise on screen is a left turn.
                wheel_degrees -= wrapped_change(last_touch_degrees_, now);
                wheel_degrees = std::clamp(wheel_degrees, -kMaxDegrees, kMaxDegrees);
            }
            last_touch_degrees_ = now;
        }
    } else {
        wheel_degrees =
            move_towards(wheel_degrees, 0.0f, kReturnDegreesPerSecond * std::max(seconds, 0.0f));
    }
    node().set_local_euler_angles({0.0f, 0.0f, -wheel_degrees});
}

// --- stick --------------------------------------------------------------------------------------

const HandlerTable& SteeringStick::handler_table() {
    static const HandlerTable table("SteeringStick");
    return table;
}

void SteeringStick::update(float seconds) {
    const std::optional<Touch> touch = holding_touch(touch_id_, *this);
    const UiRect base = ui_screen_rect_of(node());
    const float radius = std::max(1.0f, std::min(base.size().x, base.size().y) * 0.5f);
    if (touch) {
        offset = (touch->position - base.center()) / radius;
        if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    } else {
        const float step = std::max(seconds, 0.0f) / kReturnSeconds;
        offset.x = move_towards(offset.x, 0.0f, step);
        offset.y = move_towards(offset.y, 0.0f, step);
    }
    if (SceneNode* knob_node = knob.get()) {
        if (auto* rect = knob_node->get_script<RectTransform>()) {
            // The knob sits in the base's frame, measured in canvas units.
            const Canvas* canvas = canvas_of(node());
            const float pixels_per_unit = canvas ? canvas->scale_factor() : 1.0f;
            rect->anchored_position = offset * radius / pixels_per_unit;
        }
    }
}

}  // namespace vk
