// Autopilot: drives a car along a list of points by pressing the control canvas's buttons, as a
// player would; it never writes the car's inputs itself, so whatever the canvas does to a
// player's presses (easing, the car's own rules) it does to the autopilot's too.
//
// It follows the path with a look-ahead point (steering in proportion to the angle to it, with a
// dead zone), holds the gas, brakes before a sharp turn or when much too fast, and moves on to the
// next point inside a radius or once past it. A car that has not moved for a while backs off and
// tries again; one lying on its roof is put back upright, as the reset button does. Headless
// tests use it to prove every level can be won.
//
// A computer car uses the same driving on a closed loop, through the car's own inputs: it has no
// canvas of buttons, and it never finishes.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class ControlCanvas;
class VehicleController;

struct AutopilotSettings {
    float look_ahead = 9.0f;           // metres along the path to the point it steers for
    float reach_radius = 6.0f;         // metres (flat) from a point that count as reaching it
    float full_steer_degrees = 30.0f;  // an angle this large gets full lock
    float dead_zone_degrees = 2.0f;    // smaller angles are left alone
    float target_speed_kmh = 90.0f;
    float overspeed_kmh = 30.0f;         // brake when this much faster than the target
    float sharp_turn_degrees = 50.0f;    // a turn this sharp ahead ...
    float turn_brake_speed_kmh = 55.0f;  // ... is taken no faster than this
    float turn_look_distance = 20.0f;    // metres ahead looked at for a sharp turn
    float stuck_speed_kmh = 3.0f;
    float stuck_seconds = 2.0f;    // this long nearly still with the gas held is stuck
    float reverse_seconds = 1.5f;  // how long it backs off
    float flipped_seconds = 2.0f;  // this long upside down asks for a reset
};

class Autopilot : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // Starts driving `car` through `path` with the buttons of `canvas`. A car already on one of
    // the path's legs starts from that leg's end: the points behind it count as passed.
    void drive(VehicleController& car, ControlCanvas& canvas, std::vector<glm::vec3> path);
    // Drives `car` round `loop` for ever (after the last point, the first again), writing the
    // car's own gas and steer inputs. It first drives from where the car stands to point 0.
    void drive_loop(VehicleController& car, std::vector<glm::vec3> loop);
    // Lets go of every button it holds and stops.
    void stop();

    bool driving() const { return driving_; }
    bool finished() const { return finished_; }  // the last point was reached
    size_t next_point() const { return next_; }
    int resets() const { return resets_; }  // times it put the car back upright
    int laps() const { return laps_; }      // times a loop came round to its first point again

    void every_frame() override;
    void on_deactivate() override { stop(); }

    AutopilotSettings settings;

private:
    struct Controls {
        float steer = 0.0f;  // -1 left .. 1 right
        float gas = 0.0f;    // 0..1
        float brake = 0.0f;  // 0..1
    };

    size_t first_point_ahead(glm::vec3 position) const;
    void advance_past_reached_points(glm::vec3 position);
    bool reached(glm::vec3 position) const;
    glm::vec3 aim_point(glm::vec3 position) const;
    glm::vec3 point_along_path(glm::vec3 from, float distance) const;
    glm::vec3 segment_start() const;
    Controls steer_for(VehicleController& car, float seconds);
    void press(const Controls& controls);

    Ref<VehicleController> car_;
    Ref<ControlCanvas> canvas_;
    bool own_inputs_ = false;  // drives the car's inputs, not a canvas's buttons
    bool loop_ = false;
    int laps_ = 0;
    std::vector<glm::vec3> path_;
    glm::vec3 start_{0.0f};
    size_t next_ = 0;
    bool driving_ = false;
    bool finished_ = false;
    float stuck_for_ = 0.0f;
    float reversing_for_ = 0.0f;  // seconds of backing off left
    float flipped_for_ = 0.0f;
    int resets_ = 0;
};

}  // namespace vk
