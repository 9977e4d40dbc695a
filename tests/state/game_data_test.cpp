// The run-wide game data: one instance that outlives scene changes, and the chosen car number.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "state/game_data.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Each test gets a new fixture and with it a new engine, with two empty scenes to move between.
// The log is static and shared by tests, so it is cleared first; an old line could otherwise
// satisfy a check for a warning.
struct GameDataFixture : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    void SetUp() override {
        engine.register_scene("main_menu", [](Scene&) {});
        engine.register_scene("2", [](Scene&) {});
        Log::clear();
    }
    // Runs a frame after asking for the scene, so the tests go on once the change has had its
    // frame.
    void change_scene(const char* name) {
        engine.load_scene(name);
        engine.run_frame();
    }
};

TEST_F(GameDataFixture, FirstAccessCreatesANodeThatSurvivesSceneChanges) {
    change_scene("main_menu");
    game_data* data = game_data::get_Instance();
    EXPECT_EQ(data->node().name(), "game_data");
    EXPECT_EQ(data->mode_is, 1);
    data->mode_is = 2;  // the ramp list chosen in the menu...
    change_scene("2");
    // Comparing pointers shows it is the same object, not a new one with the value copied over.
    EXPECT_EQ(game_data::get_Instance(), data);
    EXPECT_EQ(game_data::get_Instance()->mode_is, 2);  // ...is still there for scoring
}

TEST_F(GameDataFixture, TwoInSceneAreBothDestroyedAndAFreshOneMade) {
    change_scene("main_menu");
    // Both strays hold 3, so the 1 expected at the end can only come from a fresh instance.
    engine.create_node("x")->add_script<game_data>()->mode_is = 3;
    engine.create_node("y")->add_script<game_data>()->mode_is = 3;
    game_data* data = game_data::get_Instance();
    EXPECT_TRUE(Log::contains(
        "You have more than one game_data in the scene. You only need 1, it's a singleton!"));
    // The strays are counted only after a frame has passed, by which time they must be gone.
    engine.run_frame();
    EXPECT_EQ(engine.find_scripts<game_data>().size(), 1u);
    EXPECT_EQ(data->mode_is, 1);
}

TEST_F(GameDataFixture, ChosenCarIsWrittenAsOneOnAFreshInstall) {
    change_scene("main_menu");
    game_data* data = game_data::get_Instance();
    EXPECT_FALSE(engine.prefs().has(keys::weapon_sel_1));
    // Reading the number is what stores the 1; the key was absent just before.
    EXPECT_EQ(data->ist_weapon_no(), 1);
    EXPECT_EQ(engine.prefs().get_int(keys::weapon_sel_1), 1);
    data->set_ist_weapon_no(4);
    EXPECT_EQ(data->ist_weapon_no(), 4);
}

}  // namespace
}  // namespace vk
