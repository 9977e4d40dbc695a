// The race's panels on top of each other: the pause panel over the revive offer, and the keys
// going to the top-most panel only.
#include <gtest/gtest.h>

#include "engine/input/input_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_raycast.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct RacePanelsTest : RaceFixture {
    void tap(Key key) {
        InputService& input = input_service();
        input.key_down(key);
        frames(1);
        input.key_up(key);
        frames(1);
    }

    Button* pause_button(const char* name) {
        SceneNode* node = engine.find_by_name("pause_panel")->find(std::string("card/") + name);
        return node ? node->get_script<Button>() : nullptr;
    }

    void open_revive_offer() {
        load_race(1);
        start_race();
        gui()->get_Paid_Life();
        frames(1);
        ASSERT_TRUE(shown("get_A_Life"));
    }
};

TEST_F(RacePanelsTest, ThePauseOverTheReviveOfferTakesThePointer) {
    open_revive_offer();
    gui()->paused_btn_pressed();
    for (const char* name : {"restart_button", "home_button", "music_button", "sound_button"}) {
        Button* button = pause_button(name);
        ASSERT_NE(button, nullptr) << name;
        const UiHit hit = ui_raycast(engine, ui_screen_rect_of(button->node()).center());
        EXPECT_EQ(hit.button, button) << name;
    }
    std::string why_not;
    EXPECT_TRUE(click_through_ui(engine, *pause_button("resume_button"), &why_not)) << why_not;
    EXPECT_FALSE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 1.0f);
}

TEST_F(RacePanelsTest, TheTopMostPanelTakesEnterAndEscape) {
    prefs.set_int(keys::total_coins, 100);
    open_revive_offer();

    tap(Key::Enter);  // the offer's revive, short of coins
    EXPECT_TRUE(shown("not_enough_coins_panel"));
    tap(Key::Enter);  // the notice's OK, not the revive behind it again
    EXPECT_FALSE(shown("not_enough_coins_panel"));
    EXPECT_TRUE(run_state().is_Waiting);

    tap(Key::Enter);
    ASSERT_TRUE(shown("not_enough_coins_panel"));
    tap(Key::Escape);  // closes the notice; the pause behind stays shut
    EXPECT_FALSE(shown("not_enough_coins_panel"));
    EXPECT_FALSE(shown("pause_panel"));
    EXPECT_TRUE(shown("get_A_Life"));

    tap(Key::Escape);  // on the offer itself Esc pauses, and the pause panel is on top
    EXPECT_TRUE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    tap(Key::R);  // the reset behind the pause hears nothing
    EXPECT_TRUE(gui()->ResetCarPosBtn->interactable);
    tap(Key::Enter);  // resume
    EXPECT_FALSE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_TRUE(shown("get_A_Life"));
    EXPECT_EQ(prefs.get_int(keys::total_coins), 100);
}

TEST_F(RacePanelsTest, TheResultPanelsGoOnWithEnterAndHomeWithEscape) {
    prefs.set_int(keys::levels_unlocked, 1);
    load_race(1);
    start_race();
    gui()->game_is_ended(false);
    ASSERT_TRUE(shown("level_fail_panel"));
    tap(Key::Escape);  // home, not the pause
    EXPECT_FALSE(shown("pause_panel"));
    EXPECT_TRUE(shown("loading_obj"));
    tap(Key::Enter);  // the loading screen takes no key: the restart behind it stays unpressed
    EXPECT_FALSE(run_state().is_level_restart);
}

}  // namespace
}  // namespace vk
