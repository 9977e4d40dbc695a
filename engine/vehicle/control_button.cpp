/*
 * Folds every source that can hold a button, whether a finger, a script or the amount the canvas
 * passes in, into one eased value. update() takes the strongest source, flips `pressing` when
 * holding starts or stops, then moves `input` towards its target, while release() clears it all in
 * one go.
 */
#include "engine/vehicle/control_button.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

float clamp_amount(float amount) {
    return std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

bool still_down(TouchPhase phase) {
    return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

}  // namespace

const HandlerTable& ControlButton::handler_table() {
    static const HandlerTable table("ControlButton");
    return table;
}

void ControlButton::set_hold(float amount) {
    scripted_hold_ = clamp_amount(amount);
}

bool ControlButton::touched() const {
    if (!node().active_in_hierarchy()) return false;
    for (const Touch& touch : ui_input().touches()) {
        if (!still_down(touch.phase)) continue;
        // The top-most element decides: a panel over the button keeps the finger off it.
        const UiHit hit = ui_raycast(engine(), touch.position);
        if (hit.node && (hit.node == &node() || hit.node->is_descendant_of(&node()))) return true;
    }
    return false;
}

void ControlButton::update(float seconds, float external) {
    finger_on_ = touched();
    const float held = std::max({finger_on_ ? 1.0f : 0.0f, scripted_hold_, clamp_amount(external)});
    // Only a change of the sources moves `pressing`, so a direct write from a ride stands.
    const bool was_held = held_amount_ > 0.0f;
    if ((held > 0.0f) != was_held) pressing = held > 0.0f;
    held_amount_ = held;

    if (!std::isfinite(input)) input = 0.0f;
    const float step = std::max(seconds, 0.0f);
    // When `pressing` was written directly and no source holds the button, the target is a full 1.
    // A trigger held at 0.5 eases to 0.5 instead.
    const float target = pressing ? (held > 0.0f ? held : 1.0f) : 0.0f;
    if (input < target)
        input = std::min(target, input + step / kRiseSeconds);
    else
        input = std::max(target, input - step / kFallSeconds);
}

void ControlButton::release() {
    scripted_hold_ = 0.0f;
    // With the remembered amount back at 0, a source that is still holding counts as a new start
    // at the next update() and sets `pressing` again.
    held_amount_ = 0.0f;
    finger_on_ = false;
    pressing = false;
    input = 0.0f;
}

}  // namespace vk
