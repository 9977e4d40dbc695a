/*
 * Gathers touches, keys, pad and the mode's own steering into the steer and gas of one car. Each
 * frame the widgets read their touches first, then the mode's steer joins the keys in the left and
 * right buttons, and the differences between the eased buttons go to `target`. show_mode() only
 * decides what is visible, and hidden buttons are still updated, so they carry tilt and key input
 * too. build_control_canvas() creates the nodes and fills in the references the rest relies on.
 */
#include "engine/vehicle/control_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/steering_widgets.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {

// Has to match the number of ControlMode values, because choose_control_mode() casts every index
// below it straight to the enum.
constexpr int kModeCount = 4;

// A button that was never set, or whose node is gone, reads as let go.
float input_of(const Ref<ControlButton>& button) {
    return button ? button->input : 0.0f;
}

void set_shown(const Ref<ControlButton>& button, bool shown) {
    if (button) button->node().set_active(shown);
}

template <typename Widget>
void set_shown(const Ref<Widget>& widget, bool shown) {
    if (widget) widget->node().set_active(shown);
}

// A box placed by a corner of the screen: `corner` is (0 or 1, 0 or 1), the pivot sits on it.
SceneNode* corner_box(SceneNode& parent, std::string name, glm::vec2 corner, glm::vec2 offset,
                      glm::vec2 size, std::string sprite) {
    SceneNode* node = parent.create_child(std::move(name));
    auto* rect = node->add_script<RectTransform>();
    // Anchors and pivot share one point, so the offset runs from that corner of the parent to the
    // same corner of the box. With corner (1, 0), an offset of (-40, 40) leaves a gap of 40 units
    // to the right and below.
    rect->anchor_min = rect->anchor_max = rect->pivot = corner;
    rect->anchored_position = offset;
    rect->size_delta = size;
    // See-through, so the road shows under the controls until they have sprites of their own.
    node->add_script<Image>(std::move(sprite))->color = {1.0f, 1.0f, 1.0f, 0.28f};
    return node;
}

// The sign on a button: an arrow for where it sends the car.
void add_sign(SceneNode& button, const char* sign) {
    SceneNode* node = button.create_child("sign");
    node->add_script<RectTransform>()->stretch_to_parent();
    auto* text = node->add_script<Text>(sign);
    text->font_size = 64.0f;
    text->color = {1.0f, 1.0f, 1.0f, 0.85f};
    text->alignment = TextAlign::MiddleCenter;
    // The sign covers the whole button, so it stays out of raycasts and leaves the finger to the
    // button beneath.
    text->raycast_target = false;
}

}  // namespace

const HandlerTable& ControlCanvas::handler_table() {
    static const HandlerTable table(
        "ControlCanvas", {handler<&ControlCanvas::choose_control_mode>("choose_control_mode")});
    return table;
}

void ControlCanvas::choose_control_mode(int index) {
    // The key first: the in-race GUI reads it to place its tick.
    engine().prefs().set_int(kControlTypeKey, index);
    if (SceneNode* gui = find_with_tag("ingamegui")) send_message(gui, "enable_Controls_Tick");
    if (index >= 0 && index < kModeCount) show_mode(static_cast<ControlMode>(index));
}

void ControlCanvas::show_mode(ControlMode mode) {
    mode_ = mode;
    // Remembered so that every_frame() can tell when the first touch arrives after this call.
    // Until then touch-button mode hides all four buttons, pedals included.
    shown_for_touch_ = ui_input().touch_seen();
    // Tilt, wheel and stick are touch-screen choices already: their pedals show at once.
    const bool pedals = mode != ControlMode::TouchButtons || shown_for_touch_;
    const bool buttons_steer = mode == ControlMode::TouchButtons && shown_for_touch_;
    set_shown(left, buttons_steer);
    set_shown(right, buttons_steer);
    set_shown(gas, pedals);
    set_shown(brake, pedals);
    set_shown(wheel, mode == ControlMode::SteeringWheel);
    set_shown(stick, mode == ControlMode::Joystick);
}

ControlButton* ControlCanvas::button(std::string_view name) const {
    if (name == "left") return left.get();
    if (name == "right") return right.get();
    if (name == "gas") return gas.get();
    if (name == "brake") return brake.get();
    return nullptr;
}

void ControlCanvas::release_all() {
    for (const Ref<ControlButton>* button : {&left, &right, &gas, &brake})
        if (*button) (*button)->release();
}

float ControlCanvas::mode_steer() const {
    switch (mode_) {
        case ControlMode::TouchButtons:
            return 0.0f;
        case ControlMode::Tilt: {
            const float tilt = input_service().tilt();
            const float lean = std::abs(tilt);
            // The dead zone is subtracted as well as tested, so steering grows from 0 at its edge
            // instead of jumping. A lean of 0.275 gives (0.275 - 0.05) / 0.45 = 0.5, and 0.5 or
            // more gives a full 1 with the sign of the tilt.
            if (lean <= kTiltDeadZone) return 0.0f;
            return std::copysign(
                std::min(1.0f, (lean - kTiltDeadZone) / (kFullTilt - kTiltDeadZone)), tilt);
        }
        case ControlMode::SteeringWheel:
            return wheel ? wheel->steer() : 0.0f;
        case ControlMode::Joystick:
            return stick ? stick->steer() : 0.0f;
    }
    return 0.0f;
}

void ControlCanvas::every_frame() {
    // Comes before the buttons are updated, because ControlButton::touched() ignores a button that
    // is not active.
    if (mode_ == ControlMode::TouchButtons && !shown_for_touch_ && ui_input().touch_seen())
        show_mode(mode_);
    const float seconds = engine().time().delta;
    // The widgets go before mode_steer(), which would otherwise return last frame's steer.
    if (wheel) wheel->update(seconds);
    if (stick) stick->update(seconds);

    const DrivingInput keys = input_service().driving();
    const float steer = mode_steer();
    // One signed steer feeds two one-sided buttons. A steer of -0.6 asks 0.6 of the left button
    // and nothing of the right, and when a key is held as well the stronger of the two counts.
    if (left) left->update(seconds, std::max(keys.left, -steer));
    if (right) right->update(seconds, std::max(keys.right, steer));
    if (gas) gas->update(seconds, keys.gas);
    if (brake) brake->update(seconds, keys.brake);

    // Keys and fingers are all or nothing; a stick, the tilt, a widget or a scripted hold (the
    // autopilot, a flow) is a measured amount. With no steer held the last kind stays, for the way
    // back; a driver on the keys who has not steered yet is on the keys.
    auto finger = [](const Ref<ControlButton>& b) { return b && b->finger_on(); };
    auto scripted = [](const Ref<ControlButton>& b) { return b && b->scripted_hold() > 0.0f; };
    // Keys and fingers are tested first, so they win over a stick or tilt used in the same frame.
    // The finger flags are fresh from the update() calls above. The result chooses the lock and
    // the pace in next_steer_degrees().
    if (keys.steer_keys || finger(left) || finger(right))
        steer_from_keys_ = true;
    else if (steer != 0.0f || keys.left > 0.0f || keys.right > 0.0f || scripted(left) ||
             scripted(right) || scripted(gas) || scripted(brake))
        steer_from_keys_ = false;
    else if (keys.any_keys && !steered_yet_)
        steer_from_keys_ = true;
    // Stays true once set. From then on a gas or brake key alone no longer changes the kind of
    // steering, so a player who steers by stick keeps the stick's feel.
    steered_yet_ = steered_yet_ || steer != 0.0f || keys.left > 0.0f || keys.right > 0.0f ||
                   finger(left) || finger(right) || scripted(left) || scripted(right);

    // Without a car the buttons still ease, but nothing is written. Opposite buttons cancel out:
    // right at 1 and left at 0.4 steer by 0.6, and full gas with full brake gives 0.
    if (VehicleController* car = target.get()) {
        car->steer_input = input_of(right) - input_of(left);
        car->steer_from_keys = steer_from_keys_;
        car->gas_input = input_of(gas) - input_of(brake);
    }
}

ControlCanvas& build_control_canvas(SceneNode& root) {
    root.set_tag(std::string(ControlCanvas::kTag));
    root.add_script<Canvas>();
    auto* canvas = root.add_script<ControlCanvas>();

    const glm::vec2 bottom_left{0.0f, 0.0f};
    const glm::vec2 bottom_right{1.0f, 0.0f};
    const glm::vec2 button_size{150.0f, 150.0f};
    auto make_button = [&](const char* name, const char* sign, glm::vec2 corner, glm::vec2 offset) {
        SceneNode* node =
            corner_box(root, name, corner, offset, button_size, std::string("control_") + name);
        add_sign(*node, sign);
        return node->add_script<ControlButton>();
    };
    // Each button is 150 wide, so left covers 40 to 190 and right starts at 220, which leaves 30
    // units between them. Brake and gas mirror this from the right edge.
    canvas->left = make_button("left", "\u25C0", bottom_left, {40.0f, 40.0f});
    canvas->right = make_button("right", "\u25B6", bottom_left, {220.0f, 40.0f});
    canvas->brake = make_button("brake", "\u25BC", bottom_right, {-220.0f, 40.0f});
    canvas->gas = make_button("gas", "\u25B2", bottom_right, {-40.0f, 40.0f});

    // The wheel and the stick take the same corner as the left and right buttons. They can overlap
    // because show_mode() shows at most one of the three.
    SceneNode* wheel_node = corner_box(root, "steering_wheel", bottom_left, {40.0f, 40.0f},
                                       {300.0f, 300.0f}, "control_wheel");
    canvas->wheel = wheel_node->add_script<SteeringWheel>();

    SceneNode* stick_node = corner_box(root, "steering_stick", bottom_left, {60.0f, 60.0f},
                                       {240.0f, 240.0f}, "control_stick_base");
    auto* stick = stick_node->add_script<SteeringStick>();
    // Anchored to the middle of the base, so SteeringStick::update() can write its offset from the
    // centre directly as the knob's position.
    stick->knob = corner_box(*stick_node, "knob", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f},
                             "control_stick_knob");
    canvas->stick = stick;

    // Has to come after the references are filled in, since show_mode() skips empty ones and would
    // leave the wheel and stick as they were created.
    canvas->show_mode(ControlMode::TouchButtons);
    return *canvas;
}

}  // namespace vk
