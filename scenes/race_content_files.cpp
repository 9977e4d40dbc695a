#include "scenes/race_content_files.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "scenes/content/content_builders.h"

namespace vk {

namespace {

// The sun node's rotation that points its forward along the way the light travels.
glm::vec3 sun_rotation(glm::vec3 direction) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return {50.0f, 30.0f, 0.0f};
    direction /= length;
    const float pitch = glm::degrees(std::asin(std::clamp(-direction.y, -1.0f, 1.0f)));
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    return {pitch, yaw, 0.0f};
}

RaceEnvironment environment_from(const EnvironmentData& data) {
    RaceEnvironment env;
    env.number = data.number;
    env.fog.mode = data.fog_mode;
    env.fog.start = data.fog_start;
    env.fog.end = data.fog_end;
    env.fog.density = data.fog_density;
    env.fog.colour = data.fog_colour;
    env.sky = sky_material(data.sky_top, data.sky_horizon, data.sky_ground);
    env.ambient = data.ambient;
    env.sun_colour = data.sun_colour;
    env.sun_intensity = data.sun_intensity;
    env.sun_euler = sun_rotation(data.sun_direction);
    env.finish_marker =
        Template{"finish_marker", [data](SceneNode& root) { build_finish_marker(root, data); }};
    return env;
}

}  // namespace

RaceContent race_content_from(const Content& content) {
    RaceContent race;
    for (int mode = 1; mode <= 3; ++mode) {
        const auto& files = content.levels[mode];
        const int last = files.empty() ? 0 : files.rbegin()->first;
        race.levels[mode].assign(last + 1, Template{});
        for (const auto& [number, level] : files)
            race.levels[mode][number] =
                race_level_template(level.name.empty() ? level.file : level.name, level.env_num,
                                    [level](SceneNode& root) {
                                        const LevelNodes nodes = build_level_geometry(root, level);
                                        return LevelPoints{nodes.start, nodes.win_position};
                                    });
    }

    const int last_car = content.cars.empty() ? 0 : content.cars.rbegin()->first;
    race.players.assign(last_car + 1, Template{});
    for (const auto& [number, car] : content.cars)
        race.players[number] =
            race_car_template("car_" + std::to_string(number),
                              [car](SceneNode& root) { build_car_model(root, car); });

    const int last_env = content.environments.empty() ? 0 : content.environments.rbegin()->first;
    race.environments.assign(last_env + 1, RaceEnvironment{});
    for (const auto& [number, env] : content.environments)
        race.environments[number] = environment_from(env);
    return race;
}

}  // namespace vk
