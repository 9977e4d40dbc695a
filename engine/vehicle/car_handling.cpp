/*
 * Repairs a car description before it is built, so that one bad number costs only that number and
 * the rest of the car stays as given. The work is done on a copy: single values are checked
 * against fixed ranges first, then the body size, then what is measured against the body, namely
 * the centre of mass and the wheels. That order matters, because the later steps read the body
 * size already repaired. Repairs are made whether or not the caller passes a list for the
 * messages.
 */
#include "engine/vehicle/car_handling.h"

#include <cmath>

#include <glm/common.hpp>

namespace vk {

// Places the wheels from the body's half extents, with the body's centre as origin, +Z forward and
// -X left. A body of 1.8 x 0.6 x 4.2 gives x = 0.9 - 0.105 = 0.795, y = -0.3 (the underside) and z
// = 2.1 - 0.7 = 1.4.
std::array<WheelSettings, 4> default_wheel_layout(glm::vec3 body_size) {
    const float radius = 0.35f;
    const float x = body_size.x * 0.5f - radius * 0.3f;
    const float y = -body_size.y * 0.5f;
    const float z = body_size.z * 0.5f - radius * 2.0f;
    std::array<WheelSettings, 4> wheels;
    // The order is a contract: `sanitized` drives indices 2 and 3 as the rear pair, and build_car
    // names its wheel nodes by index.
    wheels[0] = {{-x, y, z}, radius, 0.3f, true, false};
    wheels[1] = {{x, y, z}, radius, 0.3f, true, false};
    wheels[2] = {{-x, y, -z}, radius, 0.3f, false, true};
    wheels[3] = {{x, y, -z}, radius, 0.3f, false, true};
    return wheels;
}

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Checker {
    std::vector<std::string>* problems;
    void note(const std::string& what) {
        if (problems) problems->push_back(what);
    }
    // Keeps `value` when it lies in [low, high], else the default.
    void range(float& value, float low, float high, float fallback, const char* name) {
        // Both bounds are allowed values. NaN and infinity are replaced as well.
        if (std::isfinite(value) && value >= low && value <= high) return;
        note(std::string(name) + " is out of range; using " + std::to_string(fallback));
        value = fallback;
    }
};

}  // namespace

CarHandling sanitized(const CarHandling& handling, std::vector<std::string>* problems) {
    // Fallbacks come from the member initialisers in the header, so changing a default there
    // changes the repair too.
    const CarHandling defaults;
    CarHandling car = handling;
    Checker check{problems};
    check.range(car.mass, 1.0f, 100000.0f, defaults.mass, "mass");
    check.range(car.engine_force, 0.0f, 1.0e6f, defaults.engine_force, "engine_force");
    check.range(car.brake_force, 0.0f, 1.0e5f, defaults.brake_force, "brake_force");
    check.range(car.top_speed_kmh, 1.0f, 1000.0f, defaults.top_speed_kmh, "top_speed_kmh");
    check.range(car.max_steer_degrees, 0.0f, 80.0f, defaults.max_steer_degrees,
                "max_steer_degrees");
    check.range(car.grip, 0.01f, 100.0f, defaults.grip, "grip");
    check.range(car.suspension_stiffness, 0.1f, 1000.0f, defaults.suspension_stiffness,
                "suspension_stiffness");
    check.range(car.damping_compression, 0.0f, 100.0f, defaults.damping_compression,
                "damping_compression");
    check.range(car.damping_relaxation, 0.0f, 100.0f, defaults.damping_relaxation,
                "damping_relaxation");
    check.range(car.roll_influence, 0.0f, 1.0f, defaults.roll_influence, "roll_influence");
    check.range(car.speed_factor, 0.0f, 100.0f, defaults.speed_factor, "speed_factor");
    check.range(car.speed_boost, 0.0f, 1000.0f, defaults.speed_boost, "speed_boost");
    check.range(car.engine_start_delay, 0.0f, 60.0f, defaults.engine_start_delay,
                "engine_start_delay");
    const bool body_ok = finite(car.body_size) && car.body_size.x > 0.05f &&
                         car.body_size.y > 0.05f && car.body_size.z > 0.05f &&
                         car.body_size.x < 100 && car.body_size.y < 100 && car.body_size.z < 100;
    if (!body_ok) {
        check.note("body_size is not a usable size; using the default");
        car.body_size = defaults.body_size;
    }
    if (!finite(car.center_of_mass) || glm::abs(car.center_of_mass).x > car.body_size.x ||
        glm::abs(car.center_of_mass).y > car.body_size.y ||
        glm::abs(car.center_of_mass).z > car.body_size.z) {
        check.note("center_of_mass lies outside the body; using the default");
        car.center_of_mass = defaults.center_of_mass;
    }
    // Only an exact zero on all four wheels counts as no layout. The whole array is then replaced,
    // including radius, suspension and the steered and driven flags.
    bool all_at_centre = true;
    for (const WheelSettings& wheel : car.wheels)
        all_at_centre = all_at_centre && wheel.position == glm::vec3(0.0f);
    if (all_at_centre) {
        check.note("wheels have no positions; laying them out under the body");
        car.wheels = default_wheel_layout(car.body_size);
    }
    // Per-wheel fallbacks go by index, so a bad position on wheel 2 becomes the rear left corner
    // while its flags are kept.
    const auto layout = default_wheel_layout(car.body_size);
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        WheelSettings& wheel = car.wheels[i];
        if (!finite(wheel.position) || glm::abs(wheel.position).x > 50.0f ||
            glm::abs(wheel.position).y > 50.0f || glm::abs(wheel.position).z > 50.0f) {
            check.note("wheel " + std::to_string(i) + " position is unusable; using the default");
            wheel.position = layout[i].position;
        }
        check.range(wheel.radius, 0.05f, 5.0f, layout[i].radius, "wheel radius");
        check.range(wheel.suspension_rest, 0.01f, 5.0f, layout[i].suspension_rest,
                    "wheel suspension_rest");
    }
    bool any_driven = false;
    for (const WheelSettings& wheel : car.wheels)
        any_driven = any_driven || wheel.driven;
    if (!any_driven) {
        check.note("no wheel is driven; driving the rear wheels");
        car.wheels[2].driven = car.wheels[3].driven = true;
    }
    return car;
}

}  // namespace vk
