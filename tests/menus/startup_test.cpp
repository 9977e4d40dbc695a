// The start-up scene: the consent dialog, the first-run values, the held main-menu load and the
// ad host.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "monetisation/ad_manager.h"
#include "monetisation/preloadingscene.h"
#include "scenes/startup_scene.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Runs the start-up scene against a preference store that outlives the engine, so a second start()
// within a test acts as the next launch with the same saved values. start() is make_engine()
// followed by open_startup(); a test that must change run_state() in between calls the two itself.
// The main menu is a stub, since what matters is when the scene changes: the script begins loading
// it early, holds it back, and lets it in after the loading panel has run or now_start() is
// called.
struct StartupTest : ::testing::Test {
    void start(bool debug = false) {
        make_engine(debug);
        open_startup();
    }
    // A new run, before its start-up scene.
    void make_engine(bool debug = false) {
        engine = std::make_unique<Engine>(EngineConfig{.fixed_step = true, .debug_build = debug});
        engine->services().prefs = &prefs;
        engine->register_scene("startup", build_startup_scene);
        engine->register_scene("main_menu", [](Scene& scene) { scene.create_node("menu_root"); });
    }
    void open_startup() {
        engine->load_scene("startup");
        engine->run_frame();
        engine->run_frame();
    }
    // Usable only while the start-up scene is active: the stub menu has no such script, and
    // front() would then have nothing to return.
    preloadingscene& script() { return *engine->find_scripts<preloadingscene>().front(); }
    bool shown(const char* name) { return engine->find_by_name(name) != nullptr; }

    // Declared before the engine, which holds a pointer to it and so must be destroyed first.
    MemoryPrefStore prefs;
    std::unique_ptr<Engine> engine;
};

TEST_F(StartupTest, AFreshInstallStartsWithTheBuildsCoins) {
    struct Case {
        bool debug;
        bool do_not_increase;
        int coins;
    };
    // A debug build gives 999999 coins unless doNotIncreaseCoins is set, which brings it down to
    // 20; the other build gives 10.
    for (const Case c : {Case{false, false, 10}, Case{true, false, 999999}, Case{true, true, 20}}) {
        prefs = MemoryPrefStore();
        engine = std::make_unique<Engine>(EngineConfig{.fixed_step = true, .debug_build = c.debug});
        engine->services().prefs = &prefs;
        // Captures the row by reference, which works because the scene is loaded within the same
        // iteration.
        engine->register_scene("startup", [&c](Scene& scene) {
            build_startup_scene(scene);
            // The scene's own setting, as it would be filled in before the first frame.
            scene.find_root("preloadingscene")->get_script<preloadingscene>()->doNotIncreaseCoins =
                c.do_not_increase;
        });
        engine->register_scene("main_menu", [](Scene&) {});
        engine->load_scene("startup");
        engine->run_frame();
        engine->run_frame();
        EXPECT_EQ(prefs.get_int(keys::total_coins), c.coins) << c.debug << c.do_not_increase;
    }
}

TEST_F(StartupTest, TheDialogWaitsAndRefusingStillGoesOnWithoutAskingAgain) {
    start();
    EXPECT_TRUE(shown("dialog"));
    EXPECT_FALSE(shown("loading_panel"));
    // Keys and the held menu load exist while the dialog waits.
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(1)), 1);
    ASSERT_TRUE(script().asyncOperation);
    EXPECT_FALSE(script().asyncOperation->allow_activation());
    // Twice the 200 frames allowed for the change further down, to show that waiting alone does
    // not let the menu in.
    for (int i = 0; i < 400; ++i)
        engine->run_frame();
    EXPECT_EQ(engine->active_scene_name(), "startup");

    // Planted here so that its removal shows the ad layer has run.
    prefs.set_int(keys::counter_for_level_start, 3);
    script().yes_consent(false);
    // The default of -1 tells a missing answer from a refusal, which is stored as 0 and counts as
    // an answer on the next launch.
    EXPECT_EQ(prefs.get_int(keys::player_consent, -1), 0);
    EXPECT_FALSE(prefs.has(keys::counter_for_level_start));  // the ad layer started
    EXPECT_TRUE(shown("loading_panel"));
    for (int i = 0; i < 200 && engine->active_scene_name() == "startup"; ++i)
        engine->run_frame();
    EXPECT_EQ(engine->active_scene_name(), "main_menu");
    ASSERT_NE(engine->find_with_tag("ads_obj"), nullptr);  // kept across the change
    EXPECT_NE(engine->find_with_tag("ads_obj")->get_script<AdManager>(), nullptr);

    // The next launch has the answer: no dialog, and the bar runs at once.
    start();
    EXPECT_FALSE(shown("dialog"));
    EXPECT_TRUE(shown("loading_panel"));
}

TEST_F(StartupTest, EveryLaunchOwnsCar1AndExistingVolumesKeepTheRunWideOnes) {
    prefs.set_int(keys::weapons_unlocked(1), 0);
    // 0.8 and 0.3 differ from the 0.9 set below, so the checks can tell that stored volumes are
    // not copied into run_state().
    prefs.set_float(keys::sound_value, 0.8f);
    prefs.set_float(keys::music_value, 0.3f);
    make_engine();
    run_state().sound_volume = 0.9f;
    run_state().music_volume = 0.9f;
    open_startup();
    EXPECT_EQ(prefs.get_int(keys::weapons_unlocked(1)), 1);
    EXPECT_FLOAT_EQ(run_state().sound_volume, 0.9f);
    EXPECT_FLOAT_EQ(run_state().music_volume, 0.9f);

    // Missing ones are written at 0.5 and set the run-wide volumes too.
    prefs = MemoryPrefStore();
    make_engine();
    run_state().sound_volume = 0.9f;
    run_state().music_volume = 0.9f;
    open_startup();
    EXPECT_FLOAT_EQ(run_state().sound_volume, 0.5f);
    EXPECT_FLOAT_EQ(run_state().music_volume, 0.5f);
}

TEST_F(StartupTest, NowStartBeforeTheMenuHasLoadedLetsItInAsSoonAsItIs) {
    prefs.set_int(keys::player_consent, 1);
    engine = std::make_unique<Engine>(EngineConfig{.fixed_step = true});
    engine->services().prefs = &prefs;
    engine->register_scene("startup", build_startup_scene);
    engine->register_scene("main_menu", [](Scene& scene) { scene.create_node("menu_root"); });
    engine->load_scene("startup");
    engine->run_frame();
    engine->run_frame();  // the load has just begun
    script().now_start();
    // The call came before the load was done, so it has to be remembered until then. The cap of 30
    // frames ends the loop if it is not.
    for (int i = 0; i < 30 && engine->active_scene_name() == "startup"; ++i)
        engine->run_frame();
    EXPECT_EQ(engine->active_scene_name(), "main_menu");
}

}  // namespace
}  // namespace vk
