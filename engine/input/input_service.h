// InputService: the keyboard, gamepad and accelerometer state the app feeds each frame, read by
// the control canvas (and anything else that wants a key).
//
// There is one per engine, on a node kept across scenes (input_service() finds or makes it), the
// same way UiInput holds the pointers. The app calls key_down/key_up, set_axis, set_button and
// set_tilt as its events arrive; touches stay with UiInput and are only passed through here.
//
// Values from outside are checked: a number that is not finite is ignored (the old value kept),
// axes are clamped to their range, and an unknown key or button is refused without harm.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/singleton.h"
#include "engine/ui/ui_input.h"

namespace vk {

// The keys the game uses. Arrows and WASD drive, Space is the handbrake, R resets the car,
// Escape pauses, Enter confirms, Tab (Shift+Tab) steps a panel's focus forward (back).
enum class Key { Left, Right, Up, Down, W, A, S, D, Space, R, Escape, Enter, Tab, Shift, Count };

// Sticks are -1..1 (x right, y up); triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton { A, B, X, Y, Start, Back, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

// What the keys and the pad ask of the car's four on-screen controls, each 0..1.
struct DrivingInput {
    float left = 0.0f;
    float right = 0.0f;
    float gas = 0.0f;
    float brake = 0.0f;
    bool steer_keys = false;  // left or right is held by a key or the d-pad, all or nothing
    bool any_keys = false;    // any of the four is held by a key or a pad button
};

class InputService : public Singleton<InputService> {
public:
    static constexpr float kStickDeadZone = 0.15f;  // a resting stick drifts this much
    static constexpr float kTriggerDeadZone = 0.05f;

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- events from the app ---
    void key_down(Key key);
    void key_up(Key key);
    void set_axis(GamepadAxis axis, float value);
    void set_button(GamepadButton button, bool down);
    // Sideways tilt from the accelerometer, in g: negative leans left. Clamped to -1..1.
    void set_tilt(float x);
    // Everything up but the kept keys: the window lost focus, so no key stays stuck down. A kept
    // key that is down stays down without a new press.
    void release_all(std::span<const Key> kept = {});
    // This frame's presses stay pressed into the next frame instead of ending with it. A loading
    // screen asks for it each frame it shows, so what the player presses while the next scene
    // loads reaches that scene's first frame.
    void carry_presses_over() { carry_presses_ = true; }

    // --- what scripts read ---
    bool is_down(Key key) const;
    bool went_down(Key key) const;       // pressed since the last frame ended
    float axis(GamepadAxis axis) const;  // dead zones applied
    bool is_down(GamepadButton button) const;
    bool went_down(GamepadButton button) const;  // pressed since the last frame ended
    float tilt() const { return tilt_x_; }
    std::vector<Touch> touches() const { return ui_input().touches(); }

    // Keys and pad folded into the four car controls; the strongest source wins.
    DrivingInput driving() const;

    void after_every_frame() override;

private:
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static constexpr size_t kAxisCount = static_cast<size_t>(GamepadAxis::Count);
    static constexpr size_t kButtonCount = static_cast<size_t>(GamepadButton::Count);

    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kKeyCount> went_down_{};
    std::array<float, kAxisCount> axes_{};
    std::array<bool, kButtonCount> buttons_{};
    std::array<bool, kButtonCount> button_went_down_{};
    float tilt_x_ = 0.0f;
    bool carry_presses_ = false;
};

// The engine's one InputService.
InputService& input_service();

}  // namespace vk
