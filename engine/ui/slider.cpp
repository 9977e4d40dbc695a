/*
 * Keeps a number inside a range and tells others when it changes. A drag becomes a fraction of the
 * rect, the fraction becomes a value, and apply() constrains it, compares it with the old one,
 * stores it and then calls the scene's bindings before the code listeners. Changes to the range or
 * to rounding send the current value through the same path, so listeners hear of it only if it
 * moved.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/scene_node.h"
#include "engine/ui/rect_transform.h"

namespace vk {

const HandlerTable& Slider::handler_table() {
    static const HandlerTable table("Slider");
    return table;
}

float Slider::constrained(float value) const {
    value = std::clamp(value, min_, max_);
    // Rounding can step past an end that is not whole, hence the second clamp: in 0..2.6, the
    // value 2.6 rounds to 3 and comes back to 2.6.
    if (whole_numbers_) value = std::clamp(std::round(value), min_, max_);
    return value;
}

void Slider::apply(float value, bool notify) {
    // NaN would pass through the clamp and, being unequal even to itself, count as a change on
    // every call.
    if (std::isnan(value)) {
        Log::error("Slider '" + node().name() + "': value NaN refused");
        return;
    }
    const float next = constrained(value);
    if (next == value_) return;
    value_ = next;
    if (!notify) return;
    // Both lists are copied before the calls, since a callback may add to them and so move the
    // vector being walked. value_ is read again for each call: if one handler sets the value,
    // those after it get the newer number.
    const std::vector<UiBinding> bindings = bindings_;
    for (const UiBinding& binding : bindings)
        call_binding(binding, MessageArg(value_), "Slider", node());
    const std::vector<std::function<void(float)>> listeners = listeners_;
    for (const auto& listener : listeners)
        listener(value_);
}

void Slider::set_value(float value) {
    apply(value, true);
}
void Slider::set_value_without_notify(float value) {
    apply(value, false);
}

float Slider::normalized_value() const {
    if (max_ <= min_) return 0.0f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::set_normalized_value(float fraction) {
    if (std::isnan(fraction)) fraction = 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // In a range of 10..20, a fraction of 0.25 gives 12.5, or 13 with whole numbers on.
    set_value(min_ + (max_ - min_) * fraction);
}

void Slider::set_range(float min_value, float max_value) {
    if (!std::isfinite(min_value) || !std::isfinite(max_value)) {
        Log::error("Slider '" + node().name() + "': range " + std::to_string(min_value) + ".." +
                   std::to_string(max_value) + " refused");
        return;
    }
    if (min_value > max_value) {
        Log::error("Slider '" + node().name() + "': range " + std::to_string(min_value) + ".." +
                   std::to_string(max_value) + " is reversed; using it the right way round");
        std::swap(min_value, max_value);
    }
    min_ = min_value;
    max_ = max_value;
    set_value(value_);
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    set_value(value_);
}

void Slider::add_binding(Script* target, std::string handler) {
    bindings_.push_back({Ref<Script>(target), std::move(handler), {}});
}

void Slider::add_listener(std::function<void(float)> listener) {
    // An empty std::function would throw when called.
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::drag_to(glm::vec2 screen_point) {
    const UiRect rect = ui_screen_rect_of(node());
    if (!rect.has_area()) return;
    // Each axis runs from 0 at rect.min to 1 at the opposite edge: over x 100..300, a point at 150
    // gives 0.25, or 0.75 for RightToLeft.
    const glm::vec2 along = (screen_point - rect.min) / rect.size();
    float fraction = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            fraction = along.x;
            break;
        case SliderDirection::RightToLeft:
            fraction = 1.0f - along.x;
            break;
        case SliderDirection::BottomToTop:
            fraction = along.y;
            break;
        case SliderDirection::TopToBottom:
            fraction = 1.0f - along.y;
            break;
    }
    set_normalized_value(fraction);
}

}  // namespace vk
