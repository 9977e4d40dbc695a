/*
 * Runs a two-phase scripted flip as a small state machine stepped once a frame. A short downward
 * probe detects the ground and resets the stunt. A longer probe, with enough speed, picks ground
 * or air state from the wheels. In the air state the first phase levels the nose and the second
 * rolls the car, both by interpolating Euler angles written straight to the node. The end of the
 * roll sets the ground state again, which lets the next near-ground frame hand the car back.
 */
#include "race/air_stunt.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/car_status.h"

namespace vk {

glm::vec3 lerp_angles(glm::vec3 from, glm::vec3 to, float t) {
    if (t >= 1.0f) return to;
    if (t <= 0.0f) return from;
    return from + (to - from) * t;
}

bool ground_probe(Engine& engine, const SceneNode& from, float length) {
    RaycastHit hit;
    return engine.physics_world_for(from).raycast(from.position(), {0, -1, 0}, length, hit,
                                                  layer_bit(layers::Ground));
}

const HandlerTable& CarRotationOnAir::handler_table() {
    static const HandlerTable table("CarRotationOnAir",
                                    {handler<&CarRotationOnAir::GroundStateOn>("GroundStateOn")});
    return table;
}

void CarRotationOnAir::set_car_driven(bool on) {
    if (auto* car = node().get_script<VehicleController>()) car->set_enabled(on);
    if (auto* status = node().get_script<CarStatus>()) status->set_enabled(on);
}

// Runs two seconds after a near-ground frame. If no wheel touches by then, damage stays off, so a
// bounce back into the air does not end the protection early.
void CarRotationOnAir::GroundStateOn() {
    if (!isAllWheelOnGround) return;
    if (auto* car = node().get_script<VehicleController>()) car->use_damage = true;
    isOnGroundState = true;
}

void CarRotationOnAir::every_frame() {
    auto* car = node().get_script<VehicleController>();
    isAllWheelOnGround = car && car->any_wheel_grounded();
    const float speed = car ? car->speed() : 0.0f;

    if (ground_probe(engine(), node(), kGroundProbe)) {
        // While a stunt is still turning this flag is false, so coming near the ground does not
        // cut the flip short; the reset waits until the roll has finished.
        if (isOnGroundState) {
            set_car_driven(true);
            isSetRotation = false;
            // Every stunt of the car plays out in full, not only its first.
            isSetRotationY = false;
            timeLerp = 0;
            timeLerpz = 0;
            if (auto* body = node().get_script<RigidBody>()) body->set_constraints({}, {});
            isOnAirState = false;
            invoke_later("GroundStateOn", 2.0);
        }
    } else if (ground_probe(engine(), node(), kAirProbe) && speed > kStuntSpeed) {
        if (car) car->use_damage = false;
        // Exactly one of the two states holds after this pair: a touching wheel means ground, none
        // means air.
        isOnGroundState = isAllWheelOnGround;
        isOnAirState = !isAllWheelOnGround;
    }
    if (isOnGroundState || !isOnAirState) return;

    const float frame = engine().time().delta;
    glm::vec3 e = node().euler_angles();
    if (!isSetRotation) {
        if (e.x >= 180.0f) {
            initialEulerAngles = e;
            targetEulerAngles = {360.0f, e.y, e.z};  // the nose comes up to level
        } else {
            initialEulerAngles = {e.x, e.y, -1.0f};
            targetEulerAngles = {0.0f, e.y, 360.0f};  // level, with a full roll
        }
        currentEulerAngles = initialEulerAngles;
        isSetRotation = true;
    }
    if (currentEulerAngles.x != targetEulerAngles.x) {
        set_car_driven(false);
        // With rotationSpeed 1 the step is five times the frame time, so levelling takes 0.2
        // seconds and the roll below one second. The clamp lets progress reach exactly 1, where
        // lerp_angles returns the target itself and the equality tests succeed.
        timeLerp = std::clamp(timeLerp + frame * rotationSpeed * kLevelPhaseRate, 0.0f, 1.0f);
        currentEulerAngles = lerp_angles(initialEulerAngles, targetEulerAngles, timeLerp);
        node().set_euler_angles(currentEulerAngles);
    }
    if (currentEulerAngles.x == targetEulerAngles.x) {
        if (!isSetRotationY) {
            e = node().euler_angles();
            // Start and target share the same x, so the x comparison above stays true through the
            // whole roll and the levelling phase is not entered again.
            initialEulerAngles = {e.x, e.y, 1.0f};
            targetEulerAngles = {e.x, e.y, -360.0f};
            isSetRotationY = true;
        }
        timeLerpz = std::clamp(timeLerpz + frame * rotationSpeed, 0.0f, 1.0f);
        currentEulerAngles = lerp_angles(initialEulerAngles, targetEulerAngles, timeLerpz);
        node().set_euler_angles(currentEulerAngles);
    }
    // Levelling cannot trigger this, because the block above has already set the roll's target in
    // the same frame.
    if (currentEulerAngles == targetEulerAngles) {
        isOnGroundState = true;
        isOnAirState = false;
        initialEulerAngles = targetEulerAngles;
        if (auto* body = node().get_script<RigidBody>())
            body->set_constraints({}, {true, true, true});
    }
}

}  // namespace vk
