// The race clock counts driving time: from GO, not from the scene's start, so waiting on the start
// button or the countdown costs no star and no best time. Pauses stop it, a revive keeps it going,
// and between a pink and a blue gate it runs fast (a pause there too) with its factor shown beside
// the timer.
#include <gtest/gtest.h>

#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/level_scripts.h"
#include "race/ramp_sensors.h"
#include "state/level_records.h"
#include "state/race_time_text.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

struct RaceClockTest : RaceFixture {
    void press_gas() {
        SceneNode* canvas = engine.find_with_tag(ControlCanvas::kTag);
        ASSERT_NE(canvas, nullptr);
        canvas->get_script<ControlCanvas>()->button("gas")->set_pressed(true);
    }

    // Full throttle down the straight to the finish; the game time at GO and at the race's end.
    std::pair<double, double> race_to_the_finish(double wait_on_start) {
        load_race(1);
        wait_real(wait_on_start);
        start_race();
        const double go = engine.time().game_time;
        EXPECT_EQ(gui()->timerText->text, "0:00");
        press_gas();
        for (int guard = 0; guard < 60 * 40 && !gui()->is_game_ended; ++guard)
            frames(1);
        EXPECT_TRUE(gui()->game_status);
        return {go, engine.time().game_time};
    }

    // The car's sensor meets a gate of that tag.
    void enter_zone(const char* tag) {
        SceneNode* zone = engine.create_node(std::string(tag) + "_gate");
        zone->set_tag(tag);
        ramp_sensor()->on_trigger_enter(*zone);
    }

    checkRamp* ramp_sensor() {
        SceneNode* car = engine.find_with_tag("car");
        return car ? car->get_script_in_children<checkRamp>(true) : nullptr;
    }
};

TEST_F(RaceClockTest, TenSecondsOnTheStartButtonCostNoStarAndNoBestTime) {
    const auto [go, end] = race_to_the_finish(0.0);
    const double driven = gui()->race_seconds();
    EXPECT_NEAR(driven, end - go, 0.05);
    const double best = *saved_best_time(prefs, 1, 1);

    // The same run after ten seconds on PRESS ENTER, against par times just above it.
    run_state().reset();
    load_race(1);
    auto* level = engine.find_with_tag("Car_Level")->get_script<Vehicle_LevelScript>();
    level->par_three_stars = static_cast<float>(driven) + 0.5f;
    level->par_two_stars = static_cast<float>(driven) + 5.0f;
    prefs.remove(best_time_key(1, 1));
    prefs.set_string(keys::stars_value1, std::string(61, '0'));
    const auto [late_go, late_end] = race_to_the_finish(10.0);
    EXPECT_GT(late_go, 10.0 + game_starter::kFlagSeconds) << "the wait was spent before GO";
    EXPECT_NEAR(gui()->race_seconds(), driven, 0.05);
    EXPECT_NEAR(*saved_best_time(prefs, 1, 1), best, 0.05);
    EXPECT_EQ(saved_stars(prefs, 1, 1), 3);
    EXPECT_EQ(gui()->timeTaken->text, lap_time_text(gui()->race_seconds()));
}

TEST_F(RaceClockTest, PausesStopTheClockAndARevivedCarDrivesOnAgainstIt) {
    prefs.set_int(keys::total_coins, 500);
    load_race(1);
    start_race();
    wait_game(7.4);
    EXPECT_EQ(gui()->timerText->text, "0:07");

    gui()->paused_btn_pressed();
    wait_real(5.0);
    EXPECT_EQ(gui()->timerText->text, "0:07");
    gui()->resume_pressed();

    SceneNode* car = engine.find_with_tag("car");
    car->set_position(car->position() + glm::vec3(40, 2, 0));  // off the road
    for (int guard = 0; guard < 600 && !run_state().is_Waiting; ++guard)
        frames(1);
    ASSERT_TRUE(run_state().is_Waiting);
    const double at_fall = gui()->race_seconds();
    gui()->Give_The_Life(false);
    wait_game(1.0);
    EXPECT_NEAR(gui()->race_seconds(), at_fall + 1.0, 0.05) << "the revive's GO keeps the clock";
}

TEST_F(RaceClockTest, BetweenAPinkAndABlueGateTheClockRunsFastAndSaysBy) {
    load_race(1);
    EXPECT_FALSE(shown("fast_clock_pill"));
    start_race();
    ASSERT_NE(ramp_sensor(), nullptr);
    frames(1);
    EXPECT_FALSE(shown("fast_clock_pill"));

    enter_zone("time2");
    frames(1);
    EXPECT_TRUE(shown("fast_clock_pill"));
    EXPECT_EQ(gui()->fast_clock_text->text, "\u00D71.8");
    const double before = gui()->race_seconds();
    wait_real(1.0);
    EXPECT_NEAR(gui()->race_seconds() - before, 1.8, 0.05) << "a real second counts 1.8";

    // A pause stops the clock and hides the mark; the resume gives the fast clock back.
    gui()->paused_btn_pressed();
    frames(1);
    EXPECT_FALSE(shown("fast_clock_pill"));
    const double paused = gui()->race_seconds();
    wait_real(1.0);
    EXPECT_EQ(gui()->race_seconds(), paused);
    gui()->resume_pressed();
    frames(1);
    EXPECT_TRUE(shown("fast_clock_pill"));
    EXPECT_EQ(engine.time_scale(), checkRamp::kFastZoneScale);

    enter_zone("time1");
    frames(1);
    EXPECT_FALSE(shown("fast_clock_pill"));

    // Into the pink gate again, then the finish: its slow motion hides the mark.
    enter_zone("time2");
    frames(1);
    ASSERT_TRUE(shown("fast_clock_pill"));
    press_gas();
    for (int guard = 0; guard < 60 * 40 && engine.time_scale() > 1.0f; ++guard)
        frames(1);
    frames(1);
    EXPECT_LT(engine.time_scale(), 1.0f);
    EXPECT_FALSE(shown("fast_clock_pill"));
}

}  // namespace
}  // namespace vk
