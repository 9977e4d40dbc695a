// Cutscenes: a zone shows its cutscene for every car it has a copy of; the player's car driving in
// is switched off while the copy of the chosen car and the camera fly their keys, and at the end a
// fresh car beams in at the resume point and the race goes on to its finish. The cutscene car
// shows the chosen car's model with the driver and the effect in it.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/beam.h"
#include "race/car_status.h"
#include "race/car_to_on_cutscene.h"
#include "race/cutscene_manager.h"
#include "scenes/cutscene_builder.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr float kZoneZ = 45.0f;
constexpr float kResumeZ = 75.0f;

CutsceneData jump_cutscene() {
    CutsceneData data;
    data.name = "jump";
    data.pose.position = {0, 2, kZoneZ};
    data.size = {14, 4, 2};
    data.camera = {{0.0f, {{8, 3, 40}, {}}}, {2.0f, {{8, 6, 70}, {}}}};
    data.car = {{0.0f, {{0, 0.7f, kZoneZ}, {}}},
                {1.0f, {{0, 6.0f, 60}, {-10, 0, 0}}},
                {2.0f, {{0, 0.7f, kResumeZ}, {}}}};
    data.resume.position = {0, 0.6f, kResumeZ};
    return data;
}

std::map<int, CarData> cutscene_cars() {
    std::map<int, CarData> cars;
    for (int number = 1; number <= 8; ++number) {
        CarData car;
        car.number = number;
        car.name = "car " + std::to_string(number);
        cars[number] = car;
    }
    return cars;
}

struct CutsceneTest : RaceFixture {
    CutsceneTest() {
        // Level 1 of every list: the straight road with a cutscene over its middle.
        const Template road = small_race_content().levels[1][1];
        for (int mode = 1; mode <= 3; ++mode)
            content.levels[mode][1] =
                Template{"level_1", [road](SceneNode& root) {
                             road.build(root);
                             build_cutscene(root, jump_cutscene(), cutscene_cars());
                         }};
        // Cars up to 8, all drivable and all with a copy in the cutscene.
        const Template car = content.players[1];
        content.players.assign(9, car);
        content.players[0] = {};
    }

    ControlButton* control(const char* name) {
        SceneNode* canvas = engine.find_with_tag(ControlCanvas::kTag);
        return canvas ? canvas->get_script<ControlCanvas>()->button(name) : nullptr;
    }

    void race_with_car(int car) {
        prefs.set_int(keys::weapon_sel_1, car);
        load_race(1);
        start_race();
        ASSERT_NE(control("gas"), nullptr);
        control("gas")->set_pressed(true);
    }

    // Frames until the car is past `z` or the cutscene starts, at most `seconds` of game time.
    void drive_until_cutscene_or_past(float z, double seconds) {
        for (int guard = 0; guard < seconds * 60; ++guard) {
            frames(1);
            if (shown("jump_cutscene")) return;
            SceneNode* car = engine.find_with_tag("car");
            if (car && car->position().z > z) return;
        }
    }
};

TEST_F(CutsceneTest, TheCarDrivingInIsSwitchedOffWhileTheCopyFliesAndAFreshCarBeamsInAfter) {
    race_with_car(3);
    SceneNode* first_car = engine.find_with_tag("car");
    ASSERT_NE(first_car, nullptr);
    drive_until_cutscene_or_past(kZoneZ + 5, 10);
    ASSERT_TRUE(shown("jump_cutscene"));
    EXPECT_FALSE(first_car->active_self());
    EXPECT_EQ(engine.find_with_tag("car"), nullptr);  // no active car while it plays
    EXPECT_FALSE(shown("hud"));                       // the screen is the cutscene's
    // The window draws from the cutscene's camera while it plays.
    const std::vector<Camera*> cameras = Camera::all_active(engine);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->node().name(), "cutscene_camera");
    // The chosen car's model is the one shown, with the driver and the flame in it.
    EXPECT_TRUE(shown("cutscene_car_3"));
    for (const char* other :
         {"cutscene_car_1", "cutscene_car_2", "cutscene_car_4", "cutscene_car_8"})
        EXPECT_FALSE(shown(other)) << other;
    SceneNode* driver = engine.find_by_name("Driver");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->parent()->name(), "driver_seat");
    EXPECT_EQ(driver->parent()->parent()->name(), "cutscene_car_3");
    EXPECT_EQ(engine.find_by_name("CarParticle")->parent()->name(), "exhaust");

    SceneNode* copy = engine.find_by_name("cutscene_car");
    wait_game(1.0);  // over the top of the flight
    EXPECT_GT(copy->position().y, 4.0f);
    EXPECT_GT(copy->position().z, kZoneZ + 10);
    wait_game(1.1);  // past its end
    EXPECT_FALSE(shown("jump_cutscene"));
    SceneNode* fresh = engine.find_with_tag("car");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first_car);
    EXPECT_GT(fresh->position().z, kResumeZ - 1);
    EXPECT_TRUE(shown("hud"));
    EXPECT_TRUE(run_state().is_Race_Begin);
    EXPECT_FALSE(fresh->get_script<CarStatus>()->_Once);  // it can still finish
    // It beams in: dissolved at first, solid a level-2-or-below second later.
    Beam* beam = fresh->find("body_model")->get_script<Beam>();
    ASSERT_NE(beam, nullptr);
    const float start = beam->SourceRenderer->material()->get_float(Beam::kDissolve);
    EXPECT_GT(start, 0.8f);
    wait_game(1.1);
    EXPECT_FLOAT_EQ(beam->SourceRenderer->material()->get_float(Beam::kDissolve), 0.0f);

    for (int guard = 0; guard < 60 * 30 && !gui()->is_game_ended; ++guard)
        frames(1);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_TRUE(gui()->game_status) << "the race goes on to a win after the cutscene";
}

TEST_F(CutsceneTest, ZonesPlayForTheFirstFiveCarsAndSwitchThemselvesOffForTheOthers) {
    struct Case {
        int car;
        bool plays;
    };
    // Cars 6 to 8 race on without the cutscenes; a stored 9 races the lowest car, and the
    // cutscene has no copy of "car 9" to show either.
    for (const Case c : {Case{1, true}, Case{5, true}, Case{6, false}, Case{7, false},
                         Case{8, false}, Case{9, false}}) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        race_with_car(c.car);
        EXPECT_EQ(shown("jump"), c.plays);  // the zone itself
        SceneNode* car = engine.find_with_tag("car");
        drive_until_cutscene_or_past(kZoneZ + 5, 10);
        EXPECT_EQ(shown("jump_cutscene"), c.plays);
        if (c.plays) {
            EXPECT_TRUE(shown(("cutscene_car_" + std::to_string(c.car)).c_str()));
        }
        EXPECT_EQ(car->active_self(), !c.plays);
        if (!c.plays) {
            EXPECT_FALSE(car->get_script<CarStatus>()->_Once);
        }
    }
}

}  // namespace
}  // namespace vk
