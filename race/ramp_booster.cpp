/*
 * Carries a car along a chain of points by the clock instead of by its own driving.
 * on_trigger_enter takes the car and starts the first leg, every_frame runs BoosterToFirstPoint
 * and then FirstPointToEndPoint for the later points, and finish_ride closes the ride. A start
 * booster leaves the full throttle, the disabled stunt script and the walls in place; a second
 * instance, set up as an end checkpoint, undoes them in EndCheckPoint. Two small separate scripts
 * follow, one posting ControlsReleased and one spawning projectiles.
 */
#include "race/ramp_booster.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/air_stunt.h"
#include "race/car_status.h"
#include "race/enemy_bullet_mover.h"
#include "race/game_starter.h"
#include "race/race_events.h"

namespace vk {

namespace {

// The share of a leg that is done: 0.5 s into a 2 s leg gives 0.25, and 2.3 s gives 1. A duration
// of zero, below zero or NaN counts as done, so there is no division by zero.
float progress(double elapsed, float duration) {
    if (!(duration > 0)) return 1.0f;
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

// Moves only across the ground: the height stays what physics made it.
void place_flat(SceneNode& car, glm::vec3 from, glm::vec3 to, float t) {
    const glm::vec3 at = car.position();
    // At t = 1 the point itself, exactly: the ride ends on it.
    const float x = t >= 1.0f ? to.x : from.x + t * (to.x - from.x);
    const float z = t >= 1.0f ? to.z : from.z + t * (to.z - from.z);
    car.set_position({x, at.y, z});
}

void set_suspension_target(VehicleController& car, float target) {
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* wheel = car.wheel(i)) wheel->target_position = target;
}

}  // namespace

const HandlerTable& MoveSpeedilyInRamp::handler_table() {
    static const HandlerTable table(
        "MoveSpeedilyInRamp",
        {handler<&MoveSpeedilyInRamp::BoosterToFirstPoint>("BoosterToFirstPoint"),
         handler<&MoveSpeedilyInRamp::FirstPointToEndPoint>("FirstPointToEndPoint"),
         handler<&MoveSpeedilyInRamp::EndCheckPoint>("EndCheckPoint")});
    return table;
}

double MoveSpeedilyInRamp::now() const {
    return engine().time().game_time;
}

void MoveSpeedilyInRamp::before_first_frame() {
    if (SceneNode* starter = find_with_tag("gamestarter"))
        gameStarter = starter->get_script<game_starter>();
}

// Begins the first leg only: the index goes from 0 to 1, which every_frame reads as
// BoosterToFirstPoint. Later legs take their start values where the leg before them ends.
void MoveSpeedilyInRamp::start_leg() {
    pointA = carRef->position();
    initialRotation = carRef->rotation();
    currentDestinationIndex += 1;
    transitionStartTime = now();
}

void MoveSpeedilyInRamp::on_trigger_enter(SceneNode& other) {
    if (other.tag() != "car") return;
    // An end checkpoint zeroes both indices, so it can carry a car again on each entry. It sets up
    // no throttle, walls or constraints here: the car is expected to arrive as a start booster
    // left it.
    if (isEndCheckPoint) {
        carRef = &other;
        currentPathIndex = 0;
        currentDestinationIndex = 0;
        start_leg();
        isApplyNos = false;
        return;
    }
    if (currentDestinationIndex != 0) return;  // a start booster rides once
    carRef = &other;
    if (!gameStarter || pathPoints.empty()) return;
    auto* car = other.get_script<VehicleController>();
    auto* status = other.get_script<CarStatus>();
    gameStarter->isBoosterStart = true;
    if (SceneNode* sound = find_with_tag("interactive_sound")) send_message(sound, "play_booster");
    if (car) car->speed_before_boost = car->speed();
    for (const Ref<SceneNode>& wall : sideBox)
        if (wall) wall->set_active(true);
    start_leg();
    if (auto* stunt = other.get_script<CarRotationOnAir>()) stunt->set_enabled(false);
    pin_wheels();
    if (car && status) {
        // The order must match car->wheel(0) to wheel(3), as in pin_wheels.
        const float rest[4] = {status->FLCompValue, status->FRCompValue, status->RLCompValue,
                               status->RRCompValue};
        for (int i = 0; i < 4; ++i)
            if (WheelCollider* wheel = car->wheel(i)) wheel->set_compression(rest[i]);
    }
    // These constraints hold for the whole ride, until finish_start_booster passes empty ones.
    if (auto* body = other.get_script<RigidBody>()) body->set_constraints({}, {true, true, true});
    if (car) car->permanent_gas = true;
    if (ControlCanvas* canvas = gameStarter->tarvoCanvas.get())
        for (ControlButton* button :
             {canvas->left.get(), canvas->right.get(), canvas->gas.get(), canvas->brake.get()})
            if (button) {
                button->release();
                button->pressing = false;
                button->input = 0.0f;
            }
    // Only the children are hidden. The node itself stays active because its every_frame moves the
    // car; finish_start_booster turns it off.
    for (size_t i = 0; i < node().child_count(); ++i)
        node().child(i)->set_active(false);
    isApplyNos = false;
}

// Puts the parent of each wheel model, not the model itself, back at the rest position kept in
// CarStatus, with no rotation. It is repeated every frame, so a mount moved in between returns to
// its place.
void MoveSpeedilyInRamp::pin_wheels() const {
    if (!carRef) return;
    auto* car = carRef->get_script<VehicleController>();
    auto* status = carRef->get_script<CarStatus>();
    if (!car || !status) return;
    const glm::vec3 rest[4] = {status->FLTyrePos, status->FRTyrePos, status->RLTyrePos,
                               status->RRTyrePos};
    for (int i = 0; i < 4; ++i) {
        WheelCollider* wheel = car->wheel(i);
        SceneNode* mount = wheel && wheel->model ? wheel->model->parent() : nullptr;
        if (!mount) continue;
        mount->set_local_position(rest[i]);
        mount->set_local_rotation(glm::quat(1, 0, 0, 0));
    }
}

void MoveSpeedilyInRamp::every_frame() {
    if (!carRef) return;
    if (auto* car = carRef->get_script<VehicleController>()) car->steer_angle = kRideSteerAngle;
    pin_wheels();
    if (isApplyNos) return;
    if (currentDestinationIndex == 1) {
        BoosterToFirstPoint();
    } else if (currentDestinationIndex >= 2) {
        FirstPointToEndPoint();
    }
}

void MoveSpeedilyInRamp::BoosterToFirstPoint() {
    if (!carRef || currentPathIndex >= static_cast<int>(pathPoints.size())) return;
    SceneNode* point = pathPoints[currentPathIndex].get();
    if (!point) return;
    const double elapsed = now() - transitionStartTime;
    place_flat(*carRef, pointA, point->position(), progress(elapsed, movementDuration));
    // The slack lets a frame that falls just short of the deadline end the leg, instead of waiting
    // for one more.
    if (elapsed + Time::kDeadlineSlack < movementDuration) return;
    currentPathIndex += 1;
    // The next leg starts from where the car really is, so it does not jump even if this leg ended
    // slightly short.
    pointA = carRef->position();
    initialRotation = carRef->rotation();
    movementStartTime = rotationStartTime = now();
    // The index is now 2 and stays there for the rest of the ride; currentPathIndex alone tells
    // the later points apart.
    currentDestinationIndex += 1;
}

// Handles every leg after the first, turning the car as well as moving it. Three points at 2 s
// each make a ride of about 6 s: one leg without turning, then two here.
void MoveSpeedilyInRamp::FirstPointToEndPoint() {
    if (!carRef) return;
    if (currentPathIndex >= static_cast<int>(pathPoints.size())) {
        finish_ride();  // a path of one point: the first leg was the whole ride
        return;
    }
    SceneNode* point = pathPoints[currentPathIndex].get();
    if (!point) return;
    movementElapsedTime = now() - movementStartTime;
    rotationElapsedTime = now() - rotationStartTime;
    const float tm = progress(movementElapsedTime, movementDuration);
    const float tr = progress(rotationElapsedTime, movementDuration);
    place_flat(*carRef, pointA, point->position(), tm);
    carRef->set_rotation(tr >= 1.0f ? point->rotation()
                                    : glm::slerp(initialRotation, point->rotation(), tr));
    // Both clocks start together and share one duration, so movement and rotation finish on the
    // same frame.
    if (movementElapsedTime + Time::kDeadlineSlack < movementDuration ||
        rotationElapsedTime + Time::kDeadlineSlack < movementDuration)
        return;
    currentPathIndex += 1;
    if (currentPathIndex >= static_cast<int>(pathPoints.size())) {
        finish_ride();
        return;
    }
    pointA = carRef->position();
    initialRotation = carRef->rotation();
    // Timed from now, not from the old deadline, so each leg gets its full duration and any
    // overrun lengthens the ride.
    movementStartTime = rotationStartTime = now();
}

void MoveSpeedilyInRamp::finish_ride() {
    if (isEndCheckPoint)
        EndCheckPoint();
    else
        finish_start_booster();
}

// Hands back only part of the car: constraints are cleared and its scripts enabled, while
// permanent_gas, the stunt script and the softer suspension target wait for EndCheckPoint.
void MoveSpeedilyInRamp::finish_start_booster() {
    if (auto* car = carRef->get_script<VehicleController>()) {
        set_suspension_target(*car, kAfterBoostSuspension);
        car->set_enabled(true);
    }
    if (auto* body = carRef->get_script<RigidBody>()) body->set_constraints({}, {});
    auto* status = carRef->get_script<CarStatus>();
    if (status) {
        status->set_enabled(true);
        if (status->rampBox) status->rampBox->set_active(true);
    }
    isApplyNos = true;
    node().set_active(false);
}

// Undoes what the start booster left on the car. The node stays active, so the checkpoint can be
// entered again.
void MoveSpeedilyInRamp::EndCheckPoint() {
    // This is the checkpoint's own list, so walls shown by the start booster must be listed here
    // too.
    for (const Ref<SceneNode>& wall : sideBox)
        if (wall) wall->set_active(false);
    if (carRef) {
        if (auto* car = carRef->get_script<VehicleController>()) {
            car->permanent_gas = false;
            set_suspension_target(*car, kNormalSuspension);
        }
        if (auto* stunt = carRef->get_script<CarRotationOnAir>()) stunt->set_enabled(true);
        if (auto* status = carRef->get_script<CarStatus>())
            if (status->rampBox) status->rampBox->set_active(false);
    }
    isApplyNos = true;
    if (gameStarter) gameStarter->isBoosterStart = false;
}

const HandlerTable& FollowRampPath::handler_table() {
    static const HandlerTable table("FollowRampPath",
                                    {handler<&FollowRampPath::untagged>("untagged")});
    return table;
}

void FollowRampPath::before_first_frame() {
    CurrentPoint = 0;
    Oncetrue = false;
    // The index of the last point; an empty path gives -1.
    MaxPoint = static_cast<int>(HeliMovePoints.size()) - 1;
    engine().bus().post(ControlsReleased{});
}

const HandlerTable& GoForwardDirection::handler_table() {
    static const HandlerTable table("GoForwardDirection");
    return table;
}

void GoForwardDirection::every_frame() {
    if (!bulletPrefab || !spawnPoint) return;
    SceneNode* bullet = spawn(bulletPrefab, spawnPoint->position(), spawnPoint->rotation());
    auto* mover = bullet ? bullet->get_script_in_children<enemy_bullet_mover>(true) : nullptr;
    if (!mover) return;
    // Enabled here, so the template may carry its mover switched off.
    mover->set_enabled(true);
    mover->target = -node().forward() * 1000.0f;
}

}  // namespace vk
