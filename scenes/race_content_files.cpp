/*
 * Turns the loaded content data into the RaceContent that the race and the garage build from.
 * Levels, cars and environments become templates and callbacks in vectors indexed by their own
 * number, with empty entries where a number has no data. Scene nodes are made only when one of
 * those callbacks runs on a root node, so each callback holds its own copy of the data it needs.
 * When a level's callback runs, the geometry comes first, because the booster wiring and the
 * returned start and finish use the nodes it made.
 */
#include "scenes/race_content_files.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "race/car_engine_sound.h"
#include "race/ramp_booster.h"
#include "scenes/ai_car_builder.h"
#include "scenes/checkpoint_gate.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/sound_library.h"
#include "scenes/cutscene_builder.h"
#include "scenes/environment_props.h"
#include "scenes/hill_ring.h"

namespace vk {

namespace {

// The sun node's rotation that points its forward along the way the light travels.
glm::vec3 sun_rotation(glm::vec3 direction) {
    // Written as a negated comparison so that a NaN length, as well as a zero one, takes the
    // default rotation instead of reaching the division.
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return {50.0f, 30.0f, 0.0f};
    direction /= length;
    // Pitch is positive when the light travels downwards: {0, -1, 1} normalises to y = -0.707,
    // giving pitch 45 and yaw 0. The clamp keeps a rounding error just past 1 from making asin
    // return NaN.
    const float pitch = glm::degrees(std::asin(std::clamp(-direction.y, -1.0f, 1.0f)));
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    return {pitch, yaw, 0.0f};
}

constexpr float kEndRideSeconds = 0.4f;  // each of the end checkpoint's two short legs
constexpr float kEndRideStep = 7.0f;     // metres ahead of the end pose, per leg

// A booster pad takes the car along its path; the end checkpoint across the road after it gives
// the car back. The pad's own children are its looks (hidden during the ride); the path and the
// end checkpoint live beside it.
void wire_booster(SceneNode& level_root, SceneNode& pad, const BoosterData& data) {
    auto* booster = pad.add_script<MoveSpeedilyInRamp>();
    booster->movementDuration = data.leg_seconds;
    SceneNode* path = level_root.create_child(pad.name() + "_path");
    // Points are taken as path_0, path_1 and so on until a name is missing, so a gap ends the
    // path: with path_0, path_1 and path_3 the ride has two points and path_3 stays under the pad.
    // Each point leaves the pad because the pad's children are hidden during the ride.
    for (size_t i = 0;; ++i) {
        SceneNode* point = pad.find_child("path_" + std::to_string(i));
        if (!point) break;
        point->set_parent(path, true);
        booster->pathPoints.emplace_back(point);
    }

    // A pad without this child still gets its path, but no end checkpoint is made for it.
    SceneNode* end_pose = pad.find_child("end_checkpoint");
    if (!end_pose) return;
    SceneNode* end = level_root.create_child(pad.name() + "_end");
    end->set_position(end_pose->position());
    end->set_rotation(end_pose->rotation());
    end->set_layer(layers::Trigger);
    auto* gate = end->add_script<Collider>();
    gate->size = {30, 12, 3};
    // Raised by half the height of 12, so the box stands on the end pose instead of being centred
    // on it.
    gate->center = {0, 6, 0};
    gate->is_trigger = true;
    // The end checkpoint runs the same script as the pad, told apart by isEndCheckPoint, with its
    // own path of two points 7 and 14 metres ahead along its forward.
    auto* giver = end->add_script<MoveSpeedilyInRamp>();
    giver->isEndCheckPoint = true;
    giver->movementDuration = kEndRideSeconds;
    for (int step = 1; step <= 2; ++step) {
        SceneNode* point = end->create_child("end_path_" + std::to_string(step));
        point->set_local_position({0, 0, kEndRideStep * step});
        giver->pathPoints.emplace_back(point);
    }
    // Done last, after its position and rotation were copied to the new node; under that node it
    // no longer belongs to the pad's children.
    end_pose->set_parent(end, true);
}

// Makes a node with a mesh and a material of its own, and no collider. The renderer is returned so
// that the caller can adjust it further.
MeshRenderer* scenery_shape(SceneNode& parent, const std::string& name, glm::vec3 at,
                            MeshShape shape, glm::vec3 size, Color colour) {
    SceneNode* node = parent.create_child(name);
    node->set_position(at);
    auto* look = node->add_script<MeshRenderer>();
    look->shape = shape;
    look->size = size;
    auto paint = std::make_shared<Material>(name);
    paint->set_color(colour);
    look->set_shared_material(paint);
    return look;
}

// The land far below the tracks and a ring of hills around them; looks only, nothing to hit.
void add_surroundings(SceneNode& root, const EnvironmentData& data) {
    // The same colour is the ground colour of the sky material, so land and lower sky match.
    const Color land = data.sky_ground;
    root.add_script<hills_clear_of_the_road>();
    scenery_shape(root, "valley_floor", {0, -22, 500}, MeshShape::Plane, {5000, 1, 5000}, land)
        ->cast_shadows = false;
    // Seeded from the environment's number alone, so an environment gets the same hills every
    // time. The draws come from one sequence: adding, removing or reordering one changes the hills
    // after it.
    Random scatter(static_cast<uint64_t>(data.number) * 7919u + 17u);
    for (int i = 0; i < 28; ++i) {
        // Hills are 2π / 28, about 0.224 radians, apart. The jitter of 0.08 is less than half of
        // that, so neighbours never swap places.
        const float angle = i * 6.2831853f / 28.0f + scatter.range(-0.08f, 0.08f);
        const float reach = scatter.range(700.0f, 1100.0f);
        const float size = scatter.range(180.0f, 420.0f);
        // The centre sinks by a quarter of the size, so a sphere's top stands a quarter of its
        // size above the valley floor: size 180 puts the centre at -67 and the top at 23. The ring
        // is centred on z = 500, like the floor.
        const glm::vec3 at{std::sin(angle) * reach, -22.0f - size * 0.25f,
                           500.0f + std::cos(angle) * reach};
        const float shade = scatter.range(0.75f, 1.05f);
        scenery_shape(root, "hill_" + std::to_string(i), at, MeshShape::Sphere, {size, size, size},
                      Color(land.r * shade, land.g * shade, land.b * shade, 1.0f))
            ->cast_shadows = false;
    }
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
    // Captured by value, since the callback can run long after this function's argument is gone.
    env.scenery = [data](SceneNode& root) {
        add_surroundings(root, data);
        add_environment_props(root, data);
    };
    env.finish_marker =
        Template{"finish_marker", [data](SceneNode& root) { build_finish_marker(root, data); }};
    return env;
}

}  // namespace

RaceContent race_content_from(const Content& content, const std::filesystem::path& data_dir) {
    RaceContent race;
    // An empty directory skips loading and leaves each clip unset, which gives a silent game.
    if (!data_dir.empty()) {
        RaceSounds& sounds = race.sounds;
        // Takes the sound file's name, which can differ from the field's: buy plays "coin" and win
        // plays "mission_accomplished".
        auto load = [&data_dir](const char* name) { return load_sound_clip(data_dir, name); };
        sounds.three = load("three");
        sounds.two = load("two");
        sounds.one = load("one");
        sounds.go_go = load("go_go");
        sounds.engine_loop = load("engine_loop");
        sounds.music = load("music_race");
        sounds.menu_music = load("music_menu");
        sounds.wheel_spin = load("wheel_spin");
        sounds.checkpoint = load("checkpoint");
        sounds.air_time = load("air_time");
        sounds.landing = load("landing");
        sounds.booster = load("booster");
        sounds.explode = load("explode");
        sounds.heal = load("heal");
        sounds.hit = load("hit");
        sounds.fire = load("fire");
        sounds.win = load("mission_accomplished");
        sounds.fail = load("generic_mission_fail");
        sounds.click = load("click");
        sounds.start_game = load("start_game");
        sounds.career = load("career");
        sounds.buy = load("coin");
        sounds.back = load("back");
        sounds.pause = load("pause");
        sounds.exit = load("exit");
        sounds.level_click = load("level_click");
        sounds.whoosh = load("whoosh");
    }
    const AudioClipPtr hum = race.sounds.engine_loop;
    const std::map<int, CarData>& cars = content.cars;
    for (int mode = 1; mode <= 3; ++mode) {
        const auto& files = content.levels[mode];
        // The highest level number sizes the vector, so a level's number is its index. Levels 1, 2
        // and 5 give six entries, with 0, 3 and 4 left as empty templates.
        const int last = files.empty() ? 0 : files.rbegin()->first;
        race.levels[mode].assign(last + 1, Template{});
        for (const auto& [number, file] : files) {
            const LevelData& level =
                file;  // a name lambdas can capture (clang 14 cannot take a binding)
            // Although cars is a reference here, capturing it by value copies the whole map into
            // each level's callback.
            race.levels[mode][number] = race_level_template(
                level.name.empty() ? level.file : level.name, level.env_num,
                [level, cars](SceneNode& root) {
                    const LevelNodes nodes = build_level_geometry(root, level);
                    // Pads and their data are paired by index, so the loop stops at the shorter of
                    // the two lists.
                    for (size_t i = 0; i < nodes.boosters.size() && i < level.boosters.size(); ++i)
                        wire_booster(root, *nodes.boosters[i], level.boosters[i]);
                    for (const CutsceneData& cutscene : level.cutscenes)
                        build_cutscene(root, cutscene, cars);
                    return LevelPoints{nodes.start, nodes.win_position,
                                       build_ai_cars(root, level, cars), level.par_three_stars,
                                       level.par_two_stars};
                });
        }
    }

    const int last_car = content.cars.empty() ? 0 : content.cars.rbegin()->first;
    // Both vectors get the same size, so one car number indexes the race's car and the garage's.
    // In a gap, present stays false.
    race.players.assign(last_car + 1, Template{});
    race.garage_cars.assign(last_car + 1, GarageCar{});
    for (const auto& [number, data] : content.cars) {
        const CarData& car = data;
        race.players[number] =
            race_car_template("car_" + std::to_string(number), [car, hum](SceneNode& root) {
                build_car_model(root, car);
                // Without a loaded engine loop the car gets no engine sound script at all.
                if (hum) root.add_script<car_engine_sound>()->hum = hum;
            });
        race.garage_cars[number] =
            GarageCar{true,
                      car.name,
                      car.price,
                      car.handling,
                      car.upgrades,
                      Template{"stand_car_" + std::to_string(number),
                               [car](SceneNode& root) { build_car_model(root, car); }}};
    }

    if (content.checkpoint_gate)
        race.checkpoint_marker = checkpoint_gate_template(content.checkpoint_gate);

    const int last_env = content.environments.empty() ? 0 : content.environments.rbegin()->first;
    // A number with no data keeps a default environment, with number 0 and no sky material, so an
    // entry's existence does not mean it was filled.
    race.environments.assign(last_env + 1, RaceEnvironment{});
    for (const auto& [number, env] : content.environments)
        race.environments[number] = environment_from(env);
    return race;
}

}  // namespace vk
