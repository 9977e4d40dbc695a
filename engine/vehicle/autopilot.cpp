#include "engine/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/scene_node.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {

// The path is followed on the map: heights differ over ramps and jumps.
glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

// Signed degrees from `forward` to `towards` on the map: positive is to the right.
float degrees_to(glm::vec3 forward, glm::vec3 towards) {
    const glm::vec3 f = flat(forward);
    const glm::vec3 t = flat(towards);
    const glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), f);
    return glm::degrees(std::atan2(glm::dot(t, right), glm::dot(t, f)));
}

void hold(const Ref<ControlButton>& button, float amount) {
    if (button) button->set_hold(amount);
}

}  // namespace

const HandlerTable& Autopilot::handler_table() {
    static const HandlerTable table("Autopilot");
    return table;
}

void Autopilot::drive(VehicleController& car, ControlCanvas& canvas, std::vector<glm::vec3> path) {
    car_ = &car;
    canvas_ = &canvas;
    own_inputs_ = false;
    loop_ = false;
    laps_ = 0;
    path_ = std::move(path);
    start_ = car.node().position();
    next_ = first_point_ahead(start_);
    finished_ = path_.empty();
    driving_ = !finished_;
    stuck_for_ = reversing_for_ = flipped_for_ = 0.0f;
}

void Autopilot::drive_loop(VehicleController& car, std::vector<glm::vec3> loop) {
    car_ = &car;
    canvas_ = nullptr;
    own_inputs_ = true;
    loop_ = true;
    laps_ = 0;
    path_ = std::move(loop);
    start_ = car.node().position();
    next_ = 0;
    finished_ = false;
    driving_ = !path_.empty();
    stuck_for_ = reversing_for_ = flipped_for_ = 0.0f;
}

void Autopilot::stop() {
    if (driving_) press({});
    driving_ = false;
}

void Autopilot::every_frame() {
    if (!driving_) return;
    // The buttons drive whichever car the race gives them: after a cutscene that is a fresh one.
    if (canvas_ && canvas_->target && canvas_->target.get() != car_.get()) car_ = canvas_->target;
    VehicleController* car = car_.get();
    if (car && !car->node().active_in_hierarchy()) return;  // switched off while a cutscene plays
    if (!car || (!canvas_ && !own_inputs_)) {
        stop();
        return;
    }
    advance_past_reached_points(car->node().position());
    if (next_ >= path_.size()) {
        finished_ = true;
        stop();
        return;
    }
    press(steer_for(*car, engine().time().delta));
}

// --- the path -----------------------------------------------------------------------------------

glm::vec3 Autopilot::segment_start() const {
    if (next_ > 0) return path_[next_ - 1];
    return loop_ && laps_ > 0 ? path_.back() : start_;
}

size_t Autopilot::first_point_ahead(glm::vec3 position) const {
    // Taking over mid-course (after a revive, or a second run): the car is on the course when it
    // lies along one of its legs, and then drives on to that leg's end rather than back.
    const glm::vec3 here = flat(position);
    for (size_t i = path_.size(); i-- > 1;) {
        const glm::vec3 from = flat(path_[i - 1]);
        const glm::vec3 along = flat(path_[i]) - from;
        const float length = glm::length(along);
        if (length < 1e-3f) continue;
        const float travelled = glm::dot(here - from, along / length);
        const float off_line = glm::length((here - from) - along / length * travelled);
        if (travelled >= 0.0f && travelled <= length && off_line < settings.reach_radius * 3.0f)
            return i;
    }
    return 0;
}

void Autopilot::advance_past_reached_points(glm::vec3 position) {
    // On a loop the points come round again; one frame passes at most one lap of them.
    for (size_t passed = 0; next_ < path_.size() && passed < path_.size(); ++passed) {
        if (!reached(position)) break;
        ++next_;
        if (loop_ && next_ == path_.size()) {
            next_ = 0;
            ++laps_;
        }
    }
}

bool Autopilot::reached(glm::vec3 position) const {
    const glm::vec3 from = flat(segment_start());
    const glm::vec3 to = flat(path_[next_]);
    const glm::vec3 here = flat(position);
    if (glm::length(to - here) <= settings.reach_radius) return true;
    // A jump can carry the car over a point without coming near it: past the end of its
    // segment and still close to the line counts as reached.
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-3f) return true;
    const glm::vec3 direction = along / length;
    const float travelled = glm::dot(here - from, direction);
    const float off_line = glm::length((here - from) - direction * travelled);
    return travelled > length && off_line < settings.reach_radius * 3.0f;
}

glm::vec3 Autopilot::point_along_path(glm::vec3 from, float distance) const {
    glm::vec3 at = from;
    // A loop looks on past its last point to its first, for one lap at most.
    const size_t legs = loop_ ? path_.size() : path_.size() - std::min(next_, path_.size());
    for (size_t step = 0; step < legs; ++step) {
        const glm::vec3& point = path_[(next_ + step) % path_.size()];
        const glm::vec3 leg = flat(point - at);
        const float length = glm::length(leg);
        if (length >= distance && length > 1e-4f) return at + leg * (distance / length);
        distance -= length;
        at = flat(point) + glm::vec3(0.0f, at.y, 0.0f);
    }
    if (path_.empty()) return from;
    return loop_ ? at : path_.back();
}

// Where the car would be on its current leg, then look_ahead metres further along the path.
glm::vec3 Autopilot::aim_point(glm::vec3 position) const {
    const glm::vec3 from = flat(segment_start());
    const glm::vec3 to = flat(path_[next_]);
    const glm::vec3 along = to - from;
    const float length_squared = glm::dot(along, along);
    float t =
        length_squared > 1e-6f ? glm::dot(flat(position) - from, along) / length_squared : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return point_along_path(from + along * t, settings.look_ahead);
}

// --- driving ------------------------------------------------------------------------------------

Autopilot::Controls Autopilot::steer_for(VehicleController& car, float seconds) {
    const SceneNode& body = car.node();
    const glm::vec3 position = body.position();
    const glm::vec3 aim = aim_point(position);
    const float angle = degrees_to(body.forward(), aim - position);
    const float speed = car.speed();

    // On its roof or side: the reset button, as a player would press it.
    flipped_for_ = body.up().y < 0.3f ? flipped_for_ + seconds : 0.0f;
    if (flipped_for_ > settings.flipped_seconds) {
        flipped_for_ = 0.0f;
        stuck_for_ = 0.0f;
        ++resets_;
        car.reset_upright(flat(aim - position));
        return {};
    }

    Controls controls;
    if (std::abs(angle) > settings.dead_zone_degrees)
        controls.steer = std::clamp(angle / settings.full_steer_degrees, -1.0f, 1.0f);

    if (reversing_for_ > 0.0f) {
        // Backing off: the wheels turn the other way in reverse.
        reversing_for_ -= seconds;
        controls.steer = -controls.steer;
        controls.brake = 1.0f;
        return controls;
    }

    const glm::vec3 turn_point = point_along_path(aim, settings.turn_look_distance);
    const float turn = std::abs(degrees_to(aim - position, turn_point - aim));
    const bool sharp_turn_ahead = turn > settings.sharp_turn_degrees || std::abs(angle) > 60.0f;
    const bool too_fast = speed > settings.target_speed_kmh + settings.overspeed_kmh ||
                          (sharp_turn_ahead && speed > settings.turn_brake_speed_kmh);
    if (too_fast) {
        controls.brake = 1.0f;
    } else {
        // Ease off near the target speed rather than sawing between full gas and brake.
        controls.gas = speed < settings.target_speed_kmh ? 1.0f : 0.3f;
    }

    // A car waiting for its engine (the countdown) is not stuck.
    const bool still = controls.gas > 0.0f && speed < settings.stuck_speed_kmh;
    stuck_for_ = still && car.engine_running() ? stuck_for_ + seconds : 0.0f;
    if (stuck_for_ > settings.stuck_seconds) {
        stuck_for_ = 0.0f;
        reversing_for_ = settings.reverse_seconds;
    }
    return controls;
}

void Autopilot::press(const Controls& controls) {
    if (own_inputs_) {
        if (VehicleController* car = car_.get()) {
            car->steer_input = controls.steer;
            car->gas_input = controls.gas - controls.brake;
        }
        return;
    }
    ControlCanvas* canvas = canvas_.get();
    if (!canvas) return;
    hold(canvas->left, std::max(0.0f, -controls.steer));
    hold(canvas->right, std::max(0.0f, controls.steer));
    hold(canvas->gas, controls.gas);
    hold(canvas->brake, controls.brake);
}

}  // namespace vk
