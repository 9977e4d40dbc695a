/*
 * Reduces a frame's key and pad presses to one panel command, testing them in a fixed order and
 * returning at the first match.
 */
#include "engine/input/panel_keys.h"

#include "engine/input/input_service.h"

namespace vk {

PanelKey panel_key_pressed(const InputService& input) {
    if (input.went_down(Key::Enter) || input.went_down(GamepadButton::A)) return PanelKey::Confirm;
    // Enter and Escape pressed in one frame give Confirm, as this test is then never reached.
    if (input.went_down(Key::Escape) || input.went_down(GamepadButton::B) ||
        input.went_down(GamepadButton::Start))
        return PanelKey::Back;
    if (input.went_down(Key::Tab)) {
        // Shift may have come and gone within the frame (a quick Shift+Tab): it still counts.
        const bool shift = input.is_down(Key::Shift) || input.went_down(Key::Shift);
        return shift ? PanelKey::Previous : PanelKey::Next;
    }
    // These read presses, not held state, so holding an arrow moves the focus once. Up with Down
    // gives Up; they do not cancel.
    if (input.went_down(Key::Up) || input.went_down(GamepadButton::DpadUp)) return PanelKey::Up;
    if (input.went_down(Key::Down) || input.went_down(GamepadButton::DpadDown))
        return PanelKey::Down;
    if (input.went_down(Key::Left) || input.went_down(GamepadButton::DpadLeft))
        return PanelKey::Left;
    if (input.went_down(Key::Right) || input.went_down(GamepadButton::DpadRight))
        return PanelKey::Right;
    return PanelKey::None;
}

}  // namespace vk
