/*
 * Holds the latest keyboard, gamepad and tilt state and answers scripts' questions about it. The
 * app's events are checked, clamped and stored as held state, which lasts until another event or
 * release_all changes it. Fresh presses are kept apart in the went-down arrays, which
 * after_every_frame empties once the frame's every_frame calls have read them. driving() merges
 * keys, buttons, stick and triggers into one set of driving values.
 */
#include "engine/input/input_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace vk {

namespace {

// Guards the writing side: the value becomes an array index, so negatives and Count itself are
// refused with a log line.
template <typename Enum>
bool known(Enum value, Enum count, const char* what) {
    const int index = static_cast<int>(value);
    if (index >= 0 && index < static_cast<int>(count)) return true;
    Log::warning(std::string("input: unknown ") + what + " " + std::to_string(index) + " ignored");
    return false;
}

// Rescales past the dead zone so a stick still reaches 1 at full throw.
float past_dead_zone(float value, float dead_zone) {
    const float size = std::abs(value);
    if (size <= dead_zone) return 0.0f;
    // With a dead zone of 0.2, -0.6 becomes -(0.4 / 0.8) = -0.5; output starts from 0 at the
    // zone's edge, without a jump.
    return std::copysign((size - dead_zone) / (1.0f - dead_zone), value);
}

}  // namespace

const HandlerTable& InputService::handler_table() {
    static const HandlerTable table("InputService");
    return table;
}

InputService& input_service() {
    return *InputService::get_Instance();
}

// --- events from the app ------------------------------------------------------------------------

void InputService::key_down(Key key) {
    if (!known(key, Key::Count, "key")) return;
    const size_t index = static_cast<size_t>(key);
    if (!keys_[index]) went_down_[index] = true;  // key repeat is not a new press
    keys_[index] = true;
}

void InputService::key_up(Key key) {
    if (!known(key, Key::Count, "key")) return;
    // The went-down flag stays set, so a key tapped and released between two frames still reads as
    // a press.
    keys_[static_cast<size_t>(key)] = false;
}

void InputService::set_axis(GamepadAxis axis, float value) {
    if (!known(axis, GamepadAxis::Count, "gamepad axis")) return;
    // Clamping would let a NaN through, since its comparisons are all false.
    if (!std::isfinite(value)) {
        Log::warning("input: a gamepad axis value that is not finite ignored");
        return;
    }
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    axes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputService::set_button(GamepadButton button, bool down) {
    if (!known(button, GamepadButton::Count, "gamepad button")) return;
    const size_t index = static_cast<size_t>(button);
    if (down && !buttons_[index]) button_went_down_[index] = true;
    buttons_[index] = down;
}

void InputService::set_tilt(float x) {
    if (!std::isfinite(x)) {
        Log::warning("input: a tilt value that is not finite ignored");
        return;
    }
    tilt_x_ = std::clamp(x, -1.0f, 1.0f);
}

void InputService::release_all(std::span<const Key> kept) {
    // The copy is needed because the fill wipes every key; a kept key gets its earlier state back,
    // so one that was up stays up.
    const std::array<bool, kKeyCount> before = keys_;
    keys_.fill(false);
    for (Key key : kept)
        if (known(key, Key::Count, "key"))
            keys_[static_cast<size_t>(key)] = before[static_cast<size_t>(key)];
    axes_.fill(0.0f);
    buttons_.fill(false);
    tilt_x_ = 0.0f;
}

// --- what scripts read --------------------------------------------------------------------------

bool InputService::is_down(Key key) const {
    // A negative value turns into a huge size_t, so the single comparison below rejects both ends,
    // silently.
    const size_t index = static_cast<size_t>(key);
    return index < kKeyCount && keys_[index];
}

bool InputService::went_down(Key key) const {
    const size_t index = static_cast<size_t>(key);
    return index < kKeyCount && went_down_[index];
}

bool InputService::went_down(GamepadButton button) const {
    const size_t index = static_cast<size_t>(button);
    return index < kButtonCount && button_went_down_[index];
}

float InputService::axis(GamepadAxis axis) const {
    const size_t index = static_cast<size_t>(axis);
    if (index >= kAxisCount) return 0.0f;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    return past_dead_zone(axes_[index], trigger ? kTriggerDeadZone : kStickDeadZone);
}

bool InputService::is_down(GamepadButton button) const {
    const size_t index = static_cast<size_t>(button);
    return index < kButtonCount && buttons_[index];
}

DrivingInput InputService::driving() const {
    auto key_or_button = [this](Key a, Key b, GamepadButton pad) {
        return is_down(a) || is_down(b) || is_down(pad) ? 1.0f : 0.0f;
    };
    const float stick = axis(GamepadAxis::LeftX);
    DrivingInput input;
    const float left_keys = key_or_button(Key::Left, Key::A, GamepadButton::DpadLeft);
    const float right_keys = key_or_button(Key::Right, Key::D, GamepadButton::DpadRight);
    // A stick at -0.5 with no keys gives left 0.5 and right max(0, -0.5) = 0. Neither side goes
    // negative, and opposite keys held together leave both at 1.
    input.left = std::max(left_keys, -stick);
    input.right = std::max(right_keys, stick);
    input.steer_keys = left_keys > 0.0f || right_keys > 0.0f;
    const float gas_keys = key_or_button(Key::Up, Key::W, GamepadButton::A);
    const float brake_keys = key_or_button(Key::Down, Key::S, GamepadButton::B);
    input.gas = std::max(gas_keys, axis(GamepadAxis::RightTrigger));
    input.brake = std::max(brake_keys, axis(GamepadAxis::LeftTrigger));
    // True for keyboard keys and pad buttons, D-pad included, but not for the stick or triggers
    // alone.
    input.any_keys = input.steer_keys || gas_keys > 0.0f || brake_keys > 0.0f;
    return input;
}

void InputService::after_every_frame() {
    // When set, the flag skips one clearing, so this frame's presses can still be read in the
    // next; it resets itself, so they last no longer than that.
    if (carry_presses_) {
        carry_presses_ = false;
        return;
    }
    went_down_.fill(false);
    button_went_down_.fill(false);
}

}  // namespace vk
