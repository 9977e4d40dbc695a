// ControlCanvas: the car's on-screen controls, and the one place player input enters the car.
//
// The canvas node is tagged "Tarvo_Canvas". Its four buttons (left, right, gas, brake) are fed by
// touches, the keys and pad (in every mode), and the mode's own steering: the phone's tilt (mode
// 1), a wheel turned by a finger (mode 2) or a stick (mode 3). Every frame the canvas updates the
// buttons and hands them to the car the race put in `target`:
//   steer_input = right.input - left.input,  gas_input = gas.input - brake.input.
#pragma once

#include <string_view>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class ControlButton;
class SceneNode;
class SteeringStick;
class SteeringWheel;
class VehicleController;

enum class ControlMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

class ControlCanvas : public Script {
public:
    static constexpr std::string_view kTag = "Tarvo_Canvas";
    // The game's saved key for the chosen mode (engine code cannot see the game's key list).
    static constexpr std::string_view kControlTypeKey = "control_type";
    static constexpr float kFullTilt = 0.5f;       // g of sideways lean for a full lock
    static constexpr float kTiltDeadZone = 0.05f;  // a phone held "flat" is never quite flat

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // Saves the choice, asks the in-race GUI ("ingamegui") to move its tick mark, and for 0..3
    // switches the on-screen controls. Any other index changes only the key and the marks.
    void choose_control_mode(int index);
    ControlMode mode() const { return mode_; }
    // Switches the on-screen controls alone, without the key or the marks. In touch-button mode
    // the buttons stay hidden until a finger has touched the screen (the keys drive them anyway).
    void show_mode(ControlMode mode);

    // The button of that name ("left", "right", "gas", "brake"), or nullptr.
    ControlButton* button(std::string_view name) const;
    // Lets go of all four buttons at once.
    void release_all();
    // The steer the mode's own control asks for, -1..1 (0 in touch-button mode).
    float mode_steer() const;

    void every_frame() override;

    Ref<ControlButton> left;
    Ref<ControlButton> right;
    Ref<ControlButton> gas;
    Ref<ControlButton> brake;
    Ref<SteeringWheel> wheel;       // shown in steering-wheel mode
    Ref<SteeringStick> stick;       // shown in joystick mode
    Ref<VehicleController> target;  // the player's car; the race sets it

private:
    ControlMode mode_ = ControlMode::TouchButtons;
    bool shown_for_touch_ = false;  // show_mode saw a touch already
    bool steer_from_keys_ = false;  // the last steer held came from keys or fingers
    bool steered_yet_ = false;
};

// Makes `root` the control canvas: a Canvas tagged "Tarvo_Canvas" with the four buttons in the
// bottom corners (steering on the left, gas and brake on the right), the wheel and the stick,
// shown for touch-button mode.
ControlCanvas& build_control_canvas(SceneNode& root);

}  // namespace vk
