// Slider: a value between min and max that the player drags along the slider's rect.
//
// Bindings run with the new value whenever it changes (a handler taking a float gets it, one
// taking nothing just runs); set_value_without_notify is for scripts that show a saved value
// without writing it back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/script.h"
#include "engine/ui/ui_binding.h"

namespace vk {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- value ---
    float value() const { return value_; }
    void set_value(float value);                 // clamped (and rounded); notifies on change
    void set_value_without_notify(float value);  // clamped (and rounded); tells nobody
    float normalized_value() const;              // 0 at min, 1 at max
    void set_normalized_value(float fraction);

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // The value is clamped into the new range (notifying when that moves it). A reversed range is
    // swapped and one that is not finite refused, each with a log line.
    void set_range(float min_value, float max_value);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool whole);  // rounds the value at once

    // --- notification ---
    void add_binding(Script* target, std::string handler);
    const std::vector<UiBinding>& bindings() const { return bindings_; }
    void add_listener(std::function<void(float)> listener);

    // --- pointer ---
    // Puts the value where the point lies along the rect (clamped to its ends), and notifies.
    void drag_to(glm::vec2 screen_point);

    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;

private:
    float constrained(float value) const;
    void apply(float value, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_numbers_ = false;
    std::vector<UiBinding> bindings_;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace vk
