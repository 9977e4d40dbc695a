/*
 * Turns the trigger zones a car passes through into changes of gravity, time scale and steering.
 * Entering a "ramp" zone takes gravity off the car's root body; leaving the zone, or the speed
 * check in every_frame, gives it back. The side sensor looks up the gamestarter node before the
 * first frame and reaches the steering buttons through it, so without that node its zones steer
 * nothing.
 */
#include "race/ramp_sensors.h"

#include "engine/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/game_starter.h"
#include "race/level_scripts.h"

namespace vk {

// Climbs parent links until a node has none, so a part that is itself the root is returned
// unchanged.
SceneNode& car_root_of(SceneNode& part) {
    SceneNode* at = &part;
    while (at->parent())
        at = at->parent();
    return *at;
}

const HandlerTable& checkRamp::handler_table() {
    static const HandlerTable table("checkRamp");
    return table;
}

void checkRamp::set_car_gravity(bool on) {
    if (auto* body = car_root_of(node()).get_script<RigidBody>()) body->set_use_gravity(on);
}

void checkRamp::on_trigger_enter(SceneNode& other) {
    if (!isPlayer) return;
    const std::string& tag = other.tag();
    if (tag == "ramp") {
        do_Boost = true;
        set_car_gravity(false);
        onRamp = true;
    } else if (tag == "time2") {
        engine().set_time_scale(kFastZoneScale);
    } else if (tag == "time1") {
        engine().set_time_scale(1.0f);
    } else if (tag == "Ground") {
        _isOnGround = true;
    }
}

void checkRamp::on_trigger_stay(SceneNode& other) {
    // Sets the flag again while contact lasts: leaving one of two overlapping "Ground" pieces
    // clears it in on_trigger_exit although the other is still touched.
    if (isPlayer && other.tag() == "Ground") _isOnGround = true;
}

void checkRamp::on_trigger_exit(SceneNode& other) {
    if (!isPlayer) return;
    if (other.tag() == "ramp") {
        do_Boost = false;
        onRamp = false;
        set_car_gravity(true);
        // Leaving a ramp also ends a 1.8 fast zone, even if no "time1" zone was crossed.
        engine().set_time_scale(1.0f);
    } else if (other.tag() == "Ground") {
        _isOnGround = false;
    }
}

void checkRamp::every_frame() {
    SceneNode& root = car_root_of(node());
    auto* body = root.get_script<RigidBody>();
    auto* car = root.get_script<VehicleController>();
    // Gravity restored here stays on until the next "ramp" entry, since only on_trigger_enter
    // removes it.
    if (body && car && !body->use_gravity && car->speed() < kBoostKeepSpeed) {
        do_Boost = false;
        body->set_use_gravity(true);
    }
}

const HandlerTable& CheckRampDist::handler_table() {
    static const HandlerTable table("CheckRampDist");
    return table;
}

void CheckRampDist::before_first_frame() {
    if (SceneNode* starter = find_with_tag("gamestarter"))
        gameStarter = starter->get_script<game_starter>();
}

void CheckRampDist::ActiveInActiveControls(bool pressing, float input) {
    if (!gameStarter || !gameStarter->tarvoCanvas) return;
    ControlButton* button =
        isRight ? gameStarter->tarvoCanvas->right.get() : gameStarter->tarvoCanvas->left.get();
    if (!button) return;
    button->pressing = pressing;
    button->input = input;
}

void CheckRampDist::on_trigger_enter(SceneNode& other) {
    if (other.tag() != "ramps") return;
    // A zone carrying EnableBoxes works once: it shows its boxes, switches itself off and leaves
    // the steering button alone.
    if (auto* boxes = other.get_script<EnableBoxes>()) {
        for (const Ref<SceneNode>& box : boxes->boxes)
            if (box) box->set_active(true);
        other.set_active(false);
        return;
    }
    counter = 0;
    ActiveInActiveControls(true, 1.0f);
}

void CheckRampDist::on_trigger_exit(SceneNode& other) {
    if (other.tag() != "ramps") return;
    counter = 0;
    ActiveInActiveControls(false, 0.0f);
}

}  // namespace vk
