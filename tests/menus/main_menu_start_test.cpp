// The main menu's start: the values it writes on a first start, and what it leaves alone later.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "menus/main_menu_start.h"
#include "scenes/race_scene.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Runs the menu's start against an in-memory preference store and compares the keys it leaves
// behind. One test opens the real scene on an empty store, so the values found there were written
// by the start; the other fills the store first and calls the writing function directly.
struct MainMenuStartTest : ::testing::Test {
    MainMenuStartTest() {
        engine.services().prefs = &prefs;
        engine.register_scene("main_menu",
                              [this](Scene& scene) { build_main_menu_scene(scene, content); });
    }

    void open_menu() {
        engine.load_scene("main_menu");
        engine.run_frame();
        engine.run_frame();  // its first frame
    }

    // Declared before the engine and so destroyed after it, which keeps the pointer in the
    // services valid while the engine is torn down.
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
    RaceContent content;
};

TEST_F(MainMenuStartTest, AFirstStartWritesTheMenusDefaults) {
    open_menu();
    EXPECT_EQ(prefs.get_int(keys::consent_taken_or_not), 1);
    EXPECT_EQ(prefs.get_int(keys::control_type), 0);
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sen_value), 0.5f);
    EXPECT_EQ(prefs.get_int(keys::playing_first_time), 1);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 10);
    EXPECT_EQ(prefs.get_int(keys::yes_no_rate_us), 1);
    EXPECT_EQ(prefs.get_string(keys::like_game), "yes");
    EXPECT_EQ(prefs.get_int(keys::language_selected), 1);
}

TEST_F(MainMenuStartTest, ALaterStartKeepsTheChoicesAndSaysYesAgain) {
    prefs.set_int(keys::control_type, 2);
    prefs.set_int(keys::playing_first_time, 0);
    prefs.set_int(keys::total_coins, 77);
    prefs.set_int(keys::yes_no_rate_us, -1);
    prefs.set_int(keys::language_selected, 3);
    prefs.set_string(keys::like_game, "no");
    // No scene is opened here. False is the answer for a start that finds earlier values.
    EXPECT_FALSE(write_main_menu_start_values(engine));
    EXPECT_EQ(prefs.get_int(keys::control_type), 2);
    EXPECT_EQ(prefs.get_int(keys::playing_first_time), 0);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 77);
    EXPECT_EQ(prefs.get_int(keys::yes_no_rate_us), -1);
    EXPECT_EQ(prefs.get_int(keys::language_selected), 3);
    // The one stored choice that is overwritten: "no" becomes "yes".
    EXPECT_EQ(prefs.get_string(keys::like_game), "yes");
}

}  // namespace
}  // namespace vk
