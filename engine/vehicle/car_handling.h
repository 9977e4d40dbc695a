// CarHandling: how one car drives — mass, engine, brakes, grip, suspension, body and wheels. Cars
// come from data, so every car can feel different; `sanitized` turns a broken file into a car that
// still drives.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace vk {

struct WheelSettings {
    glm::vec3 position{0};  // local to the car root, the wheel centre at rest
    float radius = 0.35f;
    float suspension_rest = 0.3f;  // suspension length at rest, and its full travel
    bool steered = false;
    bool driven = false;
};

// Four wheels tucked under a body of this size: front steered, rear driven.
std::array<WheelSettings, 4> default_wheel_layout(glm::vec3 body_size);

struct CarHandling {
    float mass = 1200;
    float engine_force = 6000;  // newtons at the driven wheels, all together
    float brake_force = 120;    // the brakes' strength; the handbrake pulls harder on the rear
    float top_speed_kmh = 180;
    float max_steer_degrees = 35;
    float grip = 2.0f;                // wheel friction slip: sideways grip in g per wheel load
    float suspension_stiffness = 40;  // spring per kilogram of car
    float damping_compression = 2.3f;
    float damping_relaxation = 4.4f;
    float roll_influence = 0.1f;  // 0 keeps cornering forces from rolling the body at all
    glm::vec3 body_size{1.8f, 0.6f, 4.2f};
    glm::vec3 center_of_mass{0, -0.3f, 0};
    float speed_factor = 3.6f;        // speed() = |velocity| * speed_factor (km/h)
    float speed_boost = 150;          // see VehicleController::permanent_gas
    float engine_start_delay = 0.5f;  // seconds of game time from switch_engine(true) to drive
    std::array<WheelSettings, 4> wheels = default_wheel_layout({1.8f, 0.6f, 4.2f});
    // front left, front right, rear left, rear right
};

// A copy with every unusable value (not finite, out of range, wheels all at the centre) replaced
// by the default; each replacement is described in `problems`.
CarHandling sanitized(const CarHandling& handling, std::vector<std::string>* problems = nullptr);

}  // namespace vk
