// The start of a race: setup from the run-wide choice, the car held through the flag and the
// countdown, the controls shown on "start_Engine".
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input_service.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene_node.h"
#include "engine/ui/rect_transform.h"
#include "monetisation/ad_manager.h"
#include "race/game_manager.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

using RaceStartTest = RaceFixture;

TEST_F(RaceStartTest, CarIsHeldUntilStartEngineThenDrivesWithTheControlsShown) {
    load_race(1);
    ASSERT_NE(player_car(), nullptr);
    EXPECT_EQ(player_car()->handbrake_input, 1.0f);
    EXPECT_FALSE(shown("hud"));
    EXPECT_TRUE(Log::contains("Env num is 1"));

    starter()->start_the_game();
    starter()->start_the_game();  // the flag waves again; the count runs once
    wait_real(1.7);
    EXPECT_FALSE(shown("level_start_countdown_text"));
    wait_real(0.2);
    EXPECT_TRUE(shown("level_start_countdown_text"));
    EXPECT_FALSE(shown("racing_Flag"));

    // Someone lets go of the handbrake mid-count: it stays applied until the count ends.
    player_car()->handbrake_input = 1.0f;
    wait_game(2.0);
    EXPECT_FALSE(run_state().is_Race_Begin);
    EXPECT_EQ(player_car()->handbrake_input, 1.0f);

    for (int guard = 0; !run_state().is_Race_Begin && guard < 200; ++guard)
        frames(1);
    EXPECT_TRUE(run_state().is_Race_Begin);
    EXPECT_EQ(player_car()->handbrake_input, 0.0f);
    EXPECT_TRUE(shown("hud"));
    EXPECT_TRUE(shown("control_canvas"));
    frames(2);
    EXPECT_FALSE(shown("countdown_root"));
}

TEST_F(RaceStartTest, LevelChoiceAndItsFallbacks) {
    struct Case {
        int chosen;
        bool restarted;
        int played_min, played_max;
        int stored_after;  // GameManager.level_no after setup; -1: a played level
    };
    const Case cases[] = {
        {0, false, 1, 1, 0},   // no menu choice: level 1, the choice stays unset
        {2, false, 2, 2, 2},   // a level in range
        {3, false, 1, 2, -1},  // one past the last: a random level, remembered
        {3, true, 1, 2, -1},   // the same after a restart: still a level to play
    };
    for (const Case& c : cases) {
        run_state().reset();
        run_state().is_level_restart = c.restarted;
        load_race(c.chosen);
        ASSERT_NE(starter(), nullptr);
        const int played = starter()->level_no;
        EXPECT_GE(played, c.played_min) << c.chosen;
        EXPECT_LE(played, c.played_max) << c.chosen;
        EXPECT_EQ(run_state().level_no, c.stored_after == -1 ? played : c.stored_after) << c.chosen;
        EXPECT_NE(player_car(), nullptr) << c.chosen;
    }
}

TEST_F(RaceStartTest, RefusedCarFallsBackToTheLowestCarThatLoaded) {
    const Template car = content.players[1];
    content.players = {{}, {}, {}, car, car};  // the files of cars 1 and 2 were refused
    struct Case {
        int stored, driven;
    };
    for (const Case c : {Case{1, 3}, Case{2, 3}, Case{4, 4}, Case{42, 3}}) {
        SCOPED_TRACE(c.stored);
        prefs.set_int(keys::weapon_sel_1, c.stored);
        load_race(1);
        EXPECT_EQ(starter()->playerCarNum, c.driven);
        EXPECT_NE(player_car(), nullptr);
        EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), c.stored) << "the choice is kept";
    }
}

TEST_F(RaceStartTest, NoCarAtAllNeverStartsTheRace) {
    content.players = {{}, {}};
    load_race(1);
    EXPECT_EQ(player_car(), nullptr);
    EXPECT_TRUE(Log::contains("game_starter: no playable car; the race cannot start"));
    starter()->start_the_game();
    for (int frame = 0; frame < 600 && !run_state().is_Race_Begin; ++frame)
        frames(1);
    EXPECT_FALSE(run_state().is_Race_Begin);
    EXPECT_TRUE(shown("start_panel"));
}

TEST_F(RaceStartTest, BadStoredCarNumberDrivesCarOne) {
    prefs.set_int(keys::weapon_sel_1, -4);
    load_race(1);
    EXPECT_EQ(prefs.get_int(keys::weapon_sel_1), 1);
    EXPECT_NE(player_car(), nullptr);

    prefs.set_int(keys::weapon_sel_1, 42);  // a car the garage does not have
    load_race(1);
    EXPECT_NE(player_car(), nullptr);
}

// The flag is a chequered cloth on the start arch in the world, not a card on the screen: the
// arch stands on the road just ahead of the car, its posts outside the 14 m road, its crossbar
// over the chase view's eye; the flag hangs from it and swings as it waves.
TEST_F(RaceStartTest, TheFlagWavesOnTheStartArchOverTheRoad) {
    load_race(1);
    SceneNode* arch = engine.find_by_name("start_arch");
    ASSERT_NE(arch, nullptr);
    SceneNode* flag = arch->find_child("racing_Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag, starter()->racing_Flag.get());
    EXPECT_EQ(flag->get_script<RectTransform>(), nullptr) << "a thing in the world, not the HUD";
    frames(1);
    const glm::vec3 car = player_car()->node().position();
    EXPECT_NEAR(arch->position().y, 0.0f, 0.05f) << "on the road's top";
    EXPECT_GT(arch->position().z - car.z, 4.0f) << "ahead of the car, where the view looks";
    EXPECT_LT(arch->position().z - car.z, 12.0f);
    for (const char* side : {"post_left", "post_right"})
        EXPECT_GT(std::abs(arch->find_child(side)->position().x), 7.0f) << side;
    std::vector<MeshRenderer*> bar;
    arch->find_child("crossbar")->get_scripts_in_children<MeshRenderer>(bar);
    ASSERT_FALSE(bar.empty());
    for (const MeshRenderer* cell : bar)
        EXPECT_GT(cell->node().position().y - cell->size.y * 0.5f, 7.5f);
    std::vector<MeshRenderer*> cloth;
    flag->get_scripts_in_children<MeshRenderer>(cloth);
    EXPECT_GE(cloth.size(), 12u) << "a chequered cloth of squares";

    EXPECT_TRUE(shown("racing_Flag"));
    const glm::quat still = flag->local_rotation();
    starter()->start_the_game();
    wait_real(0.3);
    EXPECT_LT(std::abs(glm::dot(still, flag->local_rotation())), 0.9999f) << "it waves";
    wait_real(1.6);
    EXPECT_FALSE(shown("racing_Flag")) << "taken down when the count begins";
    EXPECT_TRUE(shown("start_arch"));
}

TEST_F(RaceStartTest, EnvironmentLookAndAmbientFromLevelSix) {
    load_race(2);
    const RenderSettings& look = engine.active_scene().render_settings;
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fog_mode, FogMode::Linear);
    EXPECT_FLOAT_EQ(look.fog_start, -7.0f);
    EXPECT_FLOAT_EQ(look.fog_end, 129.0f);
    EXPECT_TRUE(shown("environment_2"));
    EXPECT_FALSE(shown("environment_1"));
    EXPECT_TRUE(shown("finish_marker"));
    EXPECT_EQ(run_state().level_start_count, 1);
}

TEST_F(RaceStartTest, CheckpointsGetTheirMarkers) {
    load_race(1);
    SceneNode* checkpoint = engine.find_with_tag("checkPoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_NE(checkpoint->find_child("checkpoint_marker"), nullptr);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST_F(RaceStartTest, KeysPressTheButtonsAPlayerWould) {
    load_race(1);
    InputService& input = input_service();
    auto tap = [&](Key key) {
        input.key_down(key);
        frames(1);
        input.key_up(key);
        frames(1);
    };
    tap(Key::Enter);  // the start button
    EXPECT_FALSE(shown("start_panel"));
    for (int guard = 0; !run_state().is_Race_Begin && guard < 600; ++guard)
        frames(1);
    ASSERT_TRUE(run_state().is_Race_Begin);

    input.key_down(Key::Space);
    frames(1);
    EXPECT_EQ(player_car()->handbrake_input, 1.0f);
    input.key_up(Key::Space);
    frames(1);
    EXPECT_EQ(player_car()->handbrake_input, 0.0f);

    tap(Key::R);
    EXPECT_FALSE(gui()->ResetCarPosBtn->interactable);  // locked for five seconds
    tap(Key::Escape);
    EXPECT_TRUE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    tap(Key::Escape);
    EXPECT_FALSE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 1.0f);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Counts the promotion client's image checks.
class image_check_counter : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "image_check_counter",
            {handler<&image_check_counter::check>("check_more_inst_images")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void check() { ++checks; }
    int checks = 0;
};

TEST_F(RaceStartTest, InterstitialsAndPromotionChecksFollowTheRaceStarts) {
    SceneNode* host = engine.create_node("ads_host");
    host->set_tag("ads_obj");
    auto* ads = host->add_script<AdManager>();
    auto* promotion = host->add_script<image_check_counter>();
    engine.keep_across_scenes(host);

    load_race(1);  // the first start of the run: no interstitial, no check
    EXPECT_EQ(run_state().level_start_count, 1);
    EXPECT_TRUE(ads->requests.empty());
    EXPECT_EQ(promotion->checks, 0);

    load_race(2);  // the second: a check, and the level-start interstitial from level 2 on
    EXPECT_EQ(promotion->checks, 1);
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].kind, static_cast<int>(INTERSTITIALTYPE::LevelStartInterstitial));
    EXPECT_FALSE(ads->requests[0].date_check);

    gui()->paused_btn_pressed();
    gui()->game_is_ended(true);
    ASSERT_EQ(ads->requests.size(), 3u);
    EXPECT_EQ(ads->requests[1].kind, static_cast<int>(INTERSTITIALTYPE::PauseInterstitial));
    EXPECT_EQ(ads->requests[2].kind, static_cast<int>(INTERSTITIALTYPE::LevelEndInterstitial));
}

}  // namespace
}  // namespace vk
