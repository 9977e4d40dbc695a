/*
 * Two independent movers share this code. One writes its node's position and rotation directly,
 * with every_frame and GoToNextPoint passing can_run between them: the frame clears it at a point,
 * the routine advances index and sets it again. The other waits for the race flag in run_state,
 * then hands its car and loop to the autopilot once. A small timed script destroys its own node.
 */
#include "race/custom_ai_car.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene_node.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& Custom_AI_Car::handler_table() {
    static const HandlerTable table("Custom_AI_Car");
    return table;
}

void Custom_AI_Car::every_frame() {
    if (!can_run || points.empty()) return;
    if (index < 0 || index >= static_cast<int>(points.size())) index = 0;
    SceneNode* point = points[index].get();
    if (!point) {
        // A point that is gone is skipped, as if reached.
        can_run = false;
        // With can_run cleared first, no later frame starts a second routine before this one has
        // advanced index.
        start_routine(GoToNextPoint());
        return;
    }
    const float seconds = engine().time().delta;
    const glm::vec3 target = point->position();
    const glm::vec3 position = node().position();
    const glm::vec3 to_target = target - position;
    const float distance = glm::length(to_target);
    const float step = speed * seconds;
    // Stops at the target instead of overshooting: at speed 5 and 0.1 s the step is 0.5, so a
    // point 0.3 away is reached exactly. A distance of zero also lands here and never divides.
    const glm::vec3 moved = distance <= step ? target : position + to_target / distance * step;

    if (!car_looked_up_) {
        car_ = node().get_script<VehicleController>();
        car_looked_up_ = true;
    }
    if (VehicleController* car = car_.get()) {
        car->gas_input = 1;
        // Sliding, the car has no ground contact of its own: its wheels roll the way it went (a
        // look only, so only where a window draws it).
        if (engine().draws_frames()) {
            const float rolled = glm::length(moved - position);
            // Distance over radius is the angle in radians: 0.5 rolled on a 0.25 radius is 2
            // radians, about 115 degrees.
            for (int w = 0; w < 4; ++w)
                if (WheelCollider* wheel = car->wheel(w); wheel && wheel->settings.radius > 0.0f)
                    wheel->add_spin(glm::degrees(rolled / wheel->settings.radius));
        }
    }

    const glm::quat now = node().rotation();
    glm::quat turned = now;
    const glm::vec3 ahead = target - moved;
    if (glm::length(ahead) > 1e-6f) {
        const glm::vec3 direction = glm::normalize(ahead);
        // Looking straight up or down has no heading: keep the current one.
        if (std::abs(direction.y) < 0.9999f) {
            // The dot product is compared by its absolute value because a quaternion and its
            // negative are the same rotation.
            const glm::quat look = glm::quatLookAtLH(direction, glm::vec3(0, 1, 0));
            // Already facing its point (a straight): nothing to turn.
            if (std::abs(glm::dot(now, look)) < 1.0f - 1e-7f)
                turned = glm::slerp(now, look, std::clamp(seconds * speed, 0.0f, 1.0f));
        }
    }
    if (turned == now)
        node().set_position(moved);
    else
        node().set_position_and_rotation(moved, turned);

    // Within one unit counts as reached, so the car turns for the next point without touching this
    // one.
    if (glm::length(target - moved) < 1) {
        can_run = false;
        start_routine(GoToNextPoint());
    }
}

TimedRoutine Custom_AI_Car::GoToNextPoint() {
    co_await next_frame();
    index += 1;
    // With three points, index 2 becomes 3, wraps to 0 and adds a lap.
    if (index >= static_cast<int>(points.size())) {
        index = 0;
        laps_ += 1;
    }
    can_run = true;
}

const HandlerTable& AI_Car_Driver::handler_table() {
    static const HandlerTable table("AI_Car_Driver");
    return table;
}

void AI_Car_Driver::every_frame() {
    if (started_) return;
    if (wait_for_race_start && !run_state().is_Race_Begin) return;
    start();
}

void AI_Car_Driver::start() {
    // Set before the checks, so a missing car, loop or autopilot is not looked for again every
    // frame.
    started_ = true;
    auto* car = node().get_script<VehicleController>();
    if (!car || loop.empty()) return;
    car->switch_engine(true);
    car->handbrake_input = 0;
    auto* autopilot = node().get_script<Autopilot>();
    if (!autopilot) return;
    autopilot->settings.target_speed_kmh = target_speed_kmh;
    // Capped at 35 but never above the target: a target of 45 gives 35, a target of 20 gives 20.
    autopilot->settings.turn_brake_speed_kmh = std::min(target_speed_kmh, 35.0f);
    autopilot->drive_loop(*car, loop);
    autopilot_ = autopilot;
}

int AI_Car_Driver::laps() const {
    // Stays 0 until start has handed the loop to an autopilot.
    return autopilot_ ? autopilot_->laps() : 0;
}

const HandlerTable& AI_Car_Explosion::handler_table() {
    static const HandlerTable table("AI_Car_Explosion");
    return table;
}

void AI_Car_Explosion::before_first_frame() {
    start_routine(burn_out());
}

TimedRoutine AI_Car_Explosion::burn_out() {
    co_await wait_seconds(seconds);
    engine().destroy(&node());
}

const HandlerTable& AI_Cars_Container::handler_table() {
    static const HandlerTable table("AI_Cars_Container");
    return table;
}

}  // namespace vk
