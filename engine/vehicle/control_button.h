// ControlButton: one of the car's on-screen controls (left, right, gas, brake).
//
// `pressing` and `input` are what the car reads: `input` eases towards the held amount (1 for a
// finger, less for a half-pulled trigger) while pressing, and back to 0 when let go, so a tap
// does not jerk the car. The game's boosters and ramp zones write both fields directly; that
// write stands until the next time a source starts or stops holding the button.
//
// Sources: a touch (or the held mouse) inside the button's rect, the keys and pad (handed in by
// the canvas each frame), and a scripted hold (`set_pressed`, `set_hold`) for flows and the
// autopilot. The canvas calls update() every frame, hidden buttons too, so tilt and the steering
// widgets drive the car through the left and right buttons while those are not shown.
#pragma once

#include "engine/script.h"

namespace vk {

class ControlButton : public Script {
public:
    static constexpr float kRiseSeconds = 0.12f;  // 0 to 1 while pressed
    static constexpr float kFallSeconds = 0.08f;  // 1 to 0 once let go

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- scripted holds (flows, the autopilot) ---
    void set_pressed(bool pressed) { set_hold(pressed ? 1.0f : 0.0f); }
    void set_hold(float amount);  // 0..1; NaN counts as let go
    float scripted_hold() const { return scripted_hold_; }

    // Whether a touch is inside this button now (only while it is shown).
    bool touched() const;
    // Whether a finger held it at the last update: on or off, as a key is.
    bool finger_on() const { return finger_on_; }

    // One frame: `external` is how hard the keys and pad (or tilt, a widget) hold it, 0..1.
    void update(float seconds, float external = 0.0f);
    // Let go of everything at once, without easing (a ride takes the car over).
    void release();

    bool pressing = false;  // the car treats the button as held
    float input = 0.0f;     // 0..1, what the car gets from this button

private:
    float scripted_hold_ = 0.0f;
    float held_amount_ = 0.0f;  // what the sources asked for last frame
    bool finger_on_ = false;
};

}  // namespace vk
