/*
 * Builds a small race world in code and steps an engine through it, so that a test can start a
 * race, let it run and look at what came of it. The scene builders registered in the constructor
 * read the fixture's content member only when a scene is loaded, so a test may replace that member
 * first. After load_race and start_race a test steps by frames, by game time or by real time.
 * Scripts are looked up by tag on every call, because a car can be destroyed and replaced during a
 * race.
 */
#include "tests/race/race_fixture.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/mesh_renderer.h"

#include "race/ingame_music.h"
#include "scenes/race_scene.h"
#include "state/game_data.h"
#include "state/run_state.h"

namespace vk {

namespace {

SceneNode* piece(SceneNode& root, const char* name, const char* tag, int layer, glm::vec3 at,
                 glm::vec3 size, bool trigger = false) {
    SceneNode* node = root.create_child(name);
    node->set_tag(tag);
    node->set_layer(layer);
    node->set_local_position(at);
    auto* collider = node->add_script<Collider>();
    collider->size = size;
    collider->is_trigger = trigger;
    return node;
}

LevelPoints straight_road(SceneNode& root) {
    piece(root, "road", "Ground", layers::Ground, {0, -0.5f, 60}, {14, 1, 160});
    piece(root, "xp_zone", "XP", layers::Trigger, {0, 2, 15}, {14, 4, 2}, true);
    piece(root, "checkpoint_a", "checkPoint", layers::Trigger, {0, 2, 30}, {14, 4, 2}, true);
    // The lose zone is 400 wide against the road's 14, so a car moved 40 to the side still drops
    // into it.
    piece(root, "fall_zone", "lose", layers::Trigger, {0, -15, 60}, {400, 4, 400}, true);
    LevelPoints points;
    points.start = root.create_child("player_start_pos");
    points.start->set_local_position({0, 0.6f, 0});
    points.finish = root.create_child("Level_Win_Position");
    points.finish->set_local_position({0, 0, 120});
    return points;
}

}  // namespace

RaceContent small_race_content() {
    RaceContent content;
    for (int mode = 1; mode <= 3; ++mode) {
        // Index 0 holds an empty entry, so that levels count from 1: levels[3][2] is level 2 of
        // mode 3. The car and environment lists below are filled the same way.
        content.levels[mode].push_back({});
        for (int level = 1; level <= 2; ++level)
            content.levels[mode].push_back(
                race_level_template("level_" + std::to_string(level), level, straight_road));
    }
    content.players.push_back({});
    content.players.push_back(
        race_car_template("car_1", [](SceneNode& root) { build_car(root, CarHandling{}); }));
    content.environments.push_back({});
    for (int number = 1; number <= 2; ++number) {
        RaceEnvironment env;
        env.number = number;
        env.fog.colour = {0.6f, 0.7f, 0.8f, 1.0f};
        env.sky = sky_material({0.3f, 0.5f, 0.9f, 1}, {0.8f, 0.9f, 1, 1}, {0.4f, 0.4f, 0.4f, 1});
        env.finish_marker = finish_arch_template({1, 0.3f, 0.2f, 1}, {14, 6, 4});
        content.environments.push_back(env);
    }
    return content;
}

RaceFixture::RaceFixture() {
    Log::clear();
    // The engine keeps plain pointers to both stores. They are declared before it in the class, so
    // they are destroyed after it and stay valid for its whole life.
    engine.services().prefs = &prefs;
    engine.services().xml = &language_files;
    engine.register_scene("2", [this](Scene& scene) { build_race_scene(scene, content); });
    engine.register_scene("main_menu",
                          [this](Scene& scene) { build_main_menu_scene(scene, content); });
}

RaceFixture::~RaceFixture() = default;

void RaceFixture::load_race(int level, int mode) {
    run_state().level_no = level;
    game_data::get_Instance()->mode_is = mode;
    engine.load_scene("2");
    engine.run_frame();  // the scene takes over at the end of this frame
    engine.run_frame();  // its first frame
}

void RaceFixture::frames(int count) {
    for (int i = 0; i < count; ++i)
        engine.run_frame();
}

void RaceFixture::wait_game(double seconds) {
    // Gives up after a second of frames in which game time stands still (the game is paused).
    const double end = engine.time().game_time + seconds;
    // The 1e-9 keeps rounding in the summed frame times from costing an extra frame. The still
    // count goes back to 0 whenever game time moves, so slow motion does not end the wait early.
    for (int still = 0; engine.time().game_time < end - 1e-9 && still < 60;) {
        const double before = engine.time().game_time;
        engine.run_frame();
        still = engine.time().game_time == before ? still + 1 : 0;
    }
}

// Keeps counting while the time scale is 0, where wait_game would give up.
void RaceFixture::wait_real(double seconds) {
    const double end = engine.time().real_time + seconds;
    for (int guard = 0; engine.time().real_time < end - 1e-9 && guard < 100000; ++guard)
        engine.run_frame();
}

void RaceFixture::start_race() {
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_NE(starter(), nullptr);
    starter()->start_the_game();
    for (int guard = 0; !run_state().is_Race_Begin && guard < 600; ++guard)
        engine.run_frame();
    ASSERT_TRUE(run_state().is_Race_Begin);
}

game_starter* RaceFixture::starter() {
    SceneNode* node = engine.find_with_tag("gamestarter");
    return node ? node->get_script<game_starter>() : nullptr;
}

InGameGUI* RaceFixture::gui() {
    SceneNode* node = engine.find_with_tag("ingamegui");
    return node ? node->get_script<InGameGUI>() : nullptr;
}

VehicleController* RaceFixture::player_car() {
    SceneNode* node = engine.find_with_tag("car");
    return node ? node->get_script<VehicleController>() : nullptr;
}

bool RaceFixture::shown(const char* node_name) {
    return engine.find_by_name(node_name) != nullptr;
}

}  // namespace vk
