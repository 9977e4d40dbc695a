// main_menu_1 in the real main-menu scene: the opening panel, the mode choice, the level choice,
// the mute switches and the coin gift.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/text.h"
#include "menus/level_unlock_handler.h"
#include "menus/main_menu_1.h"
#include "monetisation/ad_manager.h"
#include "scenes/race_scene.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/engine/services/recording_services.h"

namespace vk {
namespace {

// Drives the menu by calling its handlers directly, then reads the outcome from the preference
// store, from run_state() and game_data, and from which nodes can be found in the scene. A test
// fills prefs first, because the menu reads them while it opens, then calls open_menu() and works
// through the script it returns. The store and the platform are new for each test, but run_state()
// and game_data outlive the fixture, so values left there are put back or overwritten.
struct MainMenuTest : ::testing::Test {
    MainMenuTest() {
        engine.services().prefs = &prefs;
        engine.services().platform = &platform;
        engine.register_scene("main_menu",
                              [this](Scene& scene) { build_main_menu_scene(scene, content); });
        run_state().make_character_selection = false;
    }
    ~MainMenuTest() override { run_state().make_character_selection = false; }

    // Needs prefs filled beforehand. The two frames let the scene come up before its script is
    // looked up, and front() relies on the scene holding a main_menu_1. The reference belongs to
    // the scene just loaded, so take a new one after another load.
    main_menu_1& open_menu() {
        engine.load_scene("main_menu");
        engine.run_frame();
        engine.run_frame();
        return *engine.find_scripts<main_menu_1>().front();
    }
    // A hidden panel is not found by name, so being found stands for being visible. Code that
    // already holds the node asks active_self() instead.
    bool shown(const char* name) { return engine.find_by_name(name) != nullptr; }

    // prefs and platform stand before the engine so that they are destroyed after it; the engine's
    // services keep pointers to both.
    MemoryPrefStore prefs;
    testing::FakePlatform platform;
    Engine engine{{.fixed_step = true}};
    RaceContent content;
};

TEST_F(MainMenuTest, TheOpeningPanelFollowsTheFirstStartAndTheWayBackFromARace) {
    struct Case {
        const char* what;
        bool language_chosen;
        bool from_race_next;
        int mode_played;
        const char* opens;
    };
    const Case cases[] = {
        {"a first start", false, false, 1, "languages_panel"},
        {"a later start, even with no language chosen by hand", true, false, 1, "main_menu_panel"},
        {"back from a ramp race's next button", true, true, 2, "simple_level_selection_panel"},
        {"back from a pro race's upgrade button", true, true, 3, "simple_level_selection_panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, so the pointer held by the engine stays valid while the contents
        // start empty for this row.
        prefs = MemoryPrefStore();
        if (c.language_chosen) prefs.set_int(keys::language_selected, 1);
        // Stands for the way back from a race. Modes 2 and 3 both lead to the simple list, so the
        // mode played does not pick the panel.
        run_state().make_character_selection = c.from_race_next;
        game_data::get_Instance()->mode_is = c.mode_played;
        open_menu();
        EXPECT_TRUE(shown(c.opens));
        EXPECT_EQ(prefs.get_int(keys::language_selected), 1);  // written before any choice
        // One opening uses the flag up; left set, it would send the next load of the menu to the
        // level list as well.
        EXPECT_FALSE(run_state().make_character_selection);
        if (c.from_race_next) {
            EXPECT_FALSE(shown("main_menu_panel"));
        }
    }
    EXPECT_EQ(platform.sleep_timeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(platform.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(MainMenuTest, AModeButtonChoosesTheListAndAnyOtherNumberOnlyChangesTheLooks) {
    prefs.set_int(keys::language_selected, 1);
    main_menu_1& menu = open_menu();
    struct Case {
        int mode;
        int mode_is;
        const char* list;  // nullptr: none opens
    };
    // The order matters: the row for mode 1 leaves mode_is at 1, and the rows for 4, 0 and -1 must
    // then find it still at 1.
    const Case cases[] = {{2, 2, "ramp_level_selection_panel"},
                          {3, 3, "pro_level_selection_panel"},
                          {1, 1, "simple_level_selection_panel"},
                          {4, 1, nullptr},
                          {0, 1, nullptr},
                          {-1, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Hidden by hand before the press, so a list found afterwards was opened by this row and
        // not by an earlier one.
        for (auto* list : {&menu.simple_level_selection_panel, &menu.ramp_level_selection_panel,
                           &menu.pro_level_selection_panel})
            (*list)->set_active(false);
        menu.mission_selection(c.mode);
        EXPECT_EQ(game_data::get_Instance()->mode_is, c.mode_is);
        // mission_mode_is takes the raw number even where mode_is does not: after a press of 4
        // they read 4 and 1.
        EXPECT_EQ(menu.mission_mode_is, c.mode);
        if (c.list) {
            EXPECT_TRUE(shown(c.list));
        }
        // The buttons are indexed from 1, like the modes. Child 0 is the plain look and child 1
        // the chosen one, so after mode 4 the three buttons show child 0.
        for (int mode = 1; mode <= 3; ++mode) {
            SceneNode* button = menu.modeBtns[mode].get();
            const bool chosen = mode == c.mode;
            EXPECT_EQ(button->child(0)->active_self(), !chosen);
            EXPECT_EQ(button->child(1)->active_self(), chosen);
        }
    }
    EXPECT_FALSE(menu.mode_selection_panel->active_self());  // neither shown nor hidden
}

TEST_F(MainMenuTest, Level4OfTheRampListSetsTheLevelAndTheModeAndLoadsTheRace) {
    prefs.set_int(keys::language_selected, 1);
    main_menu_1& menu = open_menu();
    menu.mission_selection(2);
    SceneNode* button = engine.create_node("level_button");
    // The press takes its level from the LevelUnlockHandler on the node, so a plain node with
    // levelNo 4 is enough to act as a list entry.
    button->add_script<LevelUnlockHandler>()->levelNo = 4;
    menu.level_btn_pressed(button);
    EXPECT_EQ(run_state().level_no, 4);
    EXPECT_EQ(game_data::get_Instance()->mode_is, 2);
    // No frame runs between the press and these checks: the list closes and the loading node
    // appears within the call.
    EXPECT_FALSE(shown("ramp_level_selection_panel"));
    EXPECT_TRUE(shown("loading_obj"));

    // A button without a level number starts nothing.
    run_state().level_no = 0;
    menu.level_btn_pressed(engine.create_node("bare_button"));
    menu.level_btn_pressed(nullptr);
    EXPECT_EQ(run_state().level_no, 0);
}

TEST_F(MainMenuTest, TheMuteSwitchesWriteYesForOffAndTheirLookSetsTheVolume) {
    prefs.set_int(keys::language_selected, 1);
    prefs.set_string(keys::music_switch, "yes");  // off from an earlier run
    main_menu_1& menu = open_menu();
    menu.setting_btn_pressed();
    SceneNode* music = engine.find_by_name("music_switch");
    SceneNode* sound = engine.find_by_name("sound_switch");
    ASSERT_TRUE(music && sound);

    // The menu's flag starts false: the first press writes "yes" again.
    menu.music_clicked(music);
    EXPECT_EQ(prefs.get_string(keys::music_switch), "yes");
    EXPECT_FLOAT_EQ(prefs.get_float(keys::music_value), 0.0f);
    EXPECT_TRUE(run_state().isMusicMute);
    // The second press flips the three values together: "no", 1.0 and not muted, against "yes",
    // 0.0 and muted before.
    menu.music_clicked(music);
    EXPECT_EQ(prefs.get_string(keys::music_switch), "no");
    EXPECT_FLOAT_EQ(prefs.get_float(keys::music_value), 1.0f);
    EXPECT_FALSE(run_state().isMusicMute);

    // Sound on after the slider stood at 0.2 is full volume.
    prefs.set_float(keys::sound_value, 0.2f);
    menu.sound_clicked(sound);
    EXPECT_EQ(prefs.get_string(keys::sound_switch), "yes");
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sound_value), 0.0f);
    menu.sound_clicked(sound);
    EXPECT_EQ(prefs.get_string(keys::sound_switch), "no");
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sound_value), 1.0f);
    // These flags live in run_state(), so they would otherwise carry over into later tests.
    run_state().isMusicMute = run_state().isSoundMute = false;
}

TEST_F(MainMenuTest, TheGiftAdds500EachTimeAndStopsTimeUntilClosed) {
    prefs.set_int(keys::language_selected, 1);
    main_menu_1& menu = open_menu();
    const int before = prefs.get_int(keys::total_coins);
    menu.notification_reward();
    EXPECT_EQ(prefs.get_int(keys::total_coins), before + 500);
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_TRUE(shown("notification_panel"));
    menu.notification_reward();
    EXPECT_EQ(prefs.get_int(keys::total_coins), before + 1000);
    menu.close_notification_reward();
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(shown("notification_panel"));
}

// The menu tells and others listen: the gift's coins show at once on the header's display, and the
// settings and exit buttons reach the ad host kept from the start-up.
TEST_F(MainMenuTest, TheGiftShowsOnTheCoinDisplayAndTheButtonsReachTheAdHost) {
    SceneNode* host = engine.create_node("ads_host");
    host->set_tag("ads_obj");
    auto* ads = host->add_script<AdManager>();
    // Must come before open_menu(), whose scene load would otherwise take the host away; the
    // menu's buttons reach it in the new scene.
    engine.keep_across_scenes(host);
    prefs.set_int(keys::language_selected, 1);
    prefs.set_int(keys::total_coins, 40);
    main_menu_1& menu = open_menu();
    // Looks the text up afresh on each call and runs no frame, so "540" straight after the gift
    // (40 + 500) shows that the display was told of the change.
    auto coins_shown = [&] { return engine.find_by_name("coins_value")->get_script<Text>()->text; };
    EXPECT_EQ(coins_shown(), "40");
    menu.notification_reward();
    EXPECT_EQ(coins_shown(), "540");
    menu.close_notification_reward();

    EXPECT_TRUE(ads->requests.empty());
    menu.setting_btn_pressed();
    menu.exit();
    // Stops the test on a wrong count, since the lines below index both entries. They stand in
    // press order, settings before exit.
    ASSERT_EQ(ads->requests.size(), 2u);
    EXPECT_EQ(ads->requests[0].kind, static_cast<int>(INTERSTITIALTYPE::SettingsInterstitial));
    EXPECT_EQ(ads->requests[1].kind, static_cast<int>(INTERSTITIALTYPE::ExitInterstitial));
    EXPECT_TRUE(ads->requests[0].date_check && ads->requests[1].date_check);
}

TEST_F(MainMenuTest, ControlTypesTickOneAndAStoredNumberOutsideTheChoicesTicksNone) {
    prefs.set_int(keys::language_selected, 1);
    // 9 lies outside the four ticks, numbered 0 to 3; the panel must still open, with none of them
    // marked.
    prefs.set_int(keys::control_type, 9);
    main_menu_1& menu = open_menu();
    menu.setting_btn_pressed();
    menu.Open_Car_controls_Panel();
    for (int type = 0; type < 4; ++type)
        EXPECT_FALSE(menu.control_Ticks[type]->active_self());
    menu.controlsInSettings(3);
    EXPECT_EQ(prefs.get_int(keys::control_type), 3);
    EXPECT_EQ(run_state().car_control_type, 3);
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(menu.control_Ticks[type]->active_self(), type == 3);
    run_state().car_control_type = 0;
}

TEST_F(MainMenuTest, QuitAsksThePlatformToEndAndTheStoreRemembersWhereItWasOpened) {
    prefs.set_int(keys::language_selected, 1);
    main_menu_1& menu = open_menu();
    menu.store_open();
    EXPECT_TRUE(shown("store_panel"));
    EXPECT_FALSE(shown("main_menu_panel"));
    // Back is sent by name to the node tagged "store", which then brings back the panel it was
    // opened from, here the main one.
    send_message(engine.find_with_tag("store"), "back_pressed");
    EXPECT_TRUE(shown("main_menu_panel"));

    // exit() puts up the question, and the request to the platform comes with quit(). The fake
    // platform records it, so the test process goes on.
    menu.exit();
    EXPECT_TRUE(shown("exitPanel"));
    EXPECT_FALSE(platform.quit_requested());
    menu.quit();
    EXPECT_TRUE(platform.quit_requested());
}

}  // namespace
}  // namespace vk
