// How a race ends: the finish in slow motion, one outcome only, the coins and the unlock, the fall
// with its revive offer, paid revives, the offer running out, pausing.
#include <gtest/gtest.h>

#include <limits>

#include "economy/store.h"
#include "engine/log.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/car_status.h"
#include "race/game_manager.h"
#include "race/level_scripts.h"
#include "state/level_records.h"
#include "state/race_time_text.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// Counts the jingles the outcome asks for.
class jingle_recorder : public Script {
public:
    // Ties the two message names to the counters. The names must match what the outcome sends, or
    // the counts stay at 0 and the tests that expect a jingle fail.
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "jingle_recorder", {handler<&jingle_recorder::won>("play_mission_accomplished"),
                                handler<&jingle_recorder::lost>("play_generic_mission_fail")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void won() { ++wins; }
    void lost() { ++losses; }
    int wins = 0;
    int losses = 0;
};

// Adds the steps that outcome tests share on top of the race fixture. Both driving helpers assert
// inside themselves, so a failure there is recorded but does not stop the calling test.
struct RaceOutcomeTest : RaceFixture {
    // Puts all three lists at the same level, so that a win written to the wrong list shows up as
    // a changed value.
    void unlock_all_lists_to(int level) {
        prefs.set_int(keys::levels_unlocked, level);
        prefs.set_int(keys::levels_rampmode_unlocked, level);
        prefs.set_int(keys::levels_promode_unlocked, level);
    }

    // Returns null when no control canvas is found, so a test has to load a race before it asks
    // for a button.
    ControlButton* control(const char* name) {
        SceneNode* canvas = engine.find_with_tag(ControlCanvas::kTag);
        return canvas ? canvas->get_script<ControlCanvas>()->button(name) : nullptr;
    }

    // Full throttle down the straight until the race is decided.
    void drive_to_the_finish() {
        ASSERT_NE(control("gas"), nullptr);
        control("gas")->set_pressed(true);
        // At most 2400 frames, 40 s, so that a car that never arrives fails the assertion below
        // instead of hanging the test. The pedal stays pressed afterwards.
        for (int guard = 0; guard < 60 * 40 && !gui()->is_game_ended; ++guard)
            frames(1);
        ASSERT_TRUE(gui()->is_game_ended);
    }

    // Drops the car beside the road, into the lose zone, and waits for the revive offer.
    void fall_off() {
        SceneNode* car = engine.find_with_tag("car");
        ASSERT_NE(car, nullptr);
        // The road is 14 wide, so 40 to the side is well clear of it. The car then falls by itself
        // until the lose zone below sets is_Waiting.
        car->set_position(car->position() + glm::vec3(40, 2, 0));
        for (int guard = 0; guard < 600 && !run_state().is_Waiting; ++guard)
            frames(1);
        ASSERT_TRUE(run_state().is_Waiting);
    }
};

TEST_F(RaceOutcomeTest, FirstWinOfTheNewestLevelPaysAndUnlocksTheNextOfThatListOnly) {
    unlock_all_lists_to(1);
    prefs.set_int(keys::total_coins, 100);
    // Level 1 of mode 2, the list whose progress is kept under levels_rampmode_unlocked.
    load_race(1, 2);
    start_race();
    drive_to_the_finish();

    EXPECT_TRUE(gui()->game_status);
    EXPECT_TRUE(shown("level_success_panel"));
    EXPECT_FALSE(shown("level_fail_panel"));
    // The first win pays an amount from 250 to 349, so the balance below is checked against what
    // this race paid, not against a fixed sum.
    EXPECT_GE(gui()->level_coins, 250);
    EXPECT_LE(gui()->level_coins, 349);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 100 + gui()->level_coins);
    EXPECT_EQ(prefs.get_int(keys::levels_rampmode_unlocked), 2);
    EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 1);
    EXPECT_EQ(prefs.get_int(keys::levels_promode_unlocked), 1);
    EXPECT_EQ(prefs.get_int(keys::playing_first_time), 0);
    EXPECT_EQ(prefs.get_int(keys::special_offer_level_counter), 2);
    // The finish slowed the game down; by the time the race is decided the scale must be back at
    // 1.
    EXPECT_EQ(engine.time_scale(), 1.0f);
    // The car is gone only after one more frame.
    frames(1);
    EXPECT_EQ(engine.find_with_tag("car"), nullptr);
    EXPECT_EQ(gui()->game_end_total_coins->text, std::to_string(gui()->level_coins));
    EXPECT_NE(gui()->timeTaken->text, "0:00.0");
}

// A win writes its stars and keeps its time, both only ever better, and the complete panel shows
// them, with the badge when the time is a new best.
TEST_F(RaceOutcomeTest, AWinKeepsItsStarsAndBestTimeAndThePanelShowsThem) {
    struct Run {
        float par_three, par_two;  // 0: the level has none
        int stars_saved;
    };
    unlock_all_lists_to(3);
    prefs.set_string(keys::stars_value2, "0");      // damaged: too short
    prefs.set_float(best_time_key(2, 1), 1000.0f);  // a slow best to beat
    // Par times of 1 and 2 seconds are out of reach on a road of 120 units, so the first run earns
    // one star. A par of 0 asks for nothing and gives three. The last run earns one again, but the
    // saved three must stay.
    for (const Run run : {Run{1, 2, 1}, Run{0, 0, 3}, Run{1, 2, 3}}) {
        // Read before each run, as the bar this run has to beat. It holds a value from the start
        // because a best of 1000 was stored above.
        const double before = *saved_best_time(prefs, 2, 1);
        load_race(1, 2);
        // The level is built anew by each load, so the par times are set after loading and before
        // the race can end.
        auto* level = engine.find_with_tag("Car_Level")->get_script<Vehicle_LevelScript>();
        level->par_three_stars = run.par_three;
        level->par_two_stars = run.par_two;
        start_race();
        drive_to_the_finish();
        ASSERT_TRUE(gui()->game_status);
        EXPECT_EQ(saved_stars(prefs, 2, 1), run.stars_saved);
        // The first win already replaces the damaged one-character text with a full record of 61
        // characters.
        EXPECT_EQ(prefs.get_string(keys::stars_value2).size(), 61u);
        // What this run earned, which may be less than what is saved: in the third run the panel
        // shows one star while the record keeps three.
        const int earned = run.par_three > 0 ? 1 : 3;
        EXPECT_EQ(gui()->level_stars_text->text, star_marks(earned));

        const double best = *saved_best_time(prefs, 2, 1);
        EXPECT_LE(best, before) << "a best time never gets worse";
        EXPECT_LT(best, 100.0);
        EXPECT_EQ(gui()->best_time_text->text, lap_time_text(best));
        // Later runs may or may not beat the earlier time, so the badge is compared with what
        // happened instead of being expected in every run.
        EXPECT_EQ(shown("new_best_badge"), best < before);
        if (best < before) {
            EXPECT_EQ(gui()->timeTaken->text, lap_time_text(best));
        }
    }
    EXPECT_EQ(saved_stars(prefs, 1, 1), 0) << "only the list played";
}

TEST_F(RaceOutcomeTest, FinishRunsInSlowMotionAndEndsTheRaceATenthOfAGameSecondLater) {
    load_race(1);
    start_race();
    SceneNode* sound = engine.find_with_tag("interactive_sound");
    ASSERT_NE(sound, nullptr);
    // Added to the node that receives the sound messages, so the recorder hears them along with
    // whatever else is there.
    auto* jingles = sound->add_script<jingle_recorder>();

    control("gas")->set_pressed(true);
    auto* outcome = engine.find_with_tag("ingamegui")->get_script<GameManager>();
    // Stops on the first frame with a changed scale, which is the moment the finish is touched.
    // The real-time waits below count from there.
    for (int guard = 0; guard < 60 * 40 && engine.time_scale() == 1.0f; ++guard)
        frames(1);
    EXPECT_FLOAT_EQ(engine.time_scale(), 0.2f);
    EXPECT_FALSE(outcome->game_end_called);

    // 0.2 s of game time at 0.2 is a second of real time.
    wait_real(0.9);
    EXPECT_FALSE(outcome->game_end_called);
    // Brings the wait to 1.05 s, just past the full second, so the end is pinned between 0.9 and
    // 1.05 s.
    wait_real(0.15);
    EXPECT_TRUE(outcome->game_end_called);
    EXPECT_EQ(jingles->wins, 1);
    EXPECT_FALSE(gui()->is_game_ended);
    // The outcome is called first and the panel follows a tenth of a game second later, which is
    // why is_game_ended was still false above.
    wait_game(0.1);
    frames(1);
    EXPECT_TRUE(gui()->is_game_ended);
}

// A win and a loss are reported in the same frame. The loss must not play its jingle, change the
// status or swap the panel.
TEST_F(RaceOutcomeTest, OnlyTheFirstOutcomeCounts) {
    load_race(1);
    SceneNode* sound = engine.find_with_tag("interactive_sound");
    ASSERT_NE(sound, nullptr);
    auto* jingles = sound->add_script<jingle_recorder>();
    auto* outcome = engine.find_with_tag("ingamegui")->get_script<GameManager>();

    outcome->player_won();
    outcome->player_dead();
    wait_game(0.5);
    EXPECT_TRUE(gui()->game_status);
    EXPECT_EQ(jingles->wins, 1);
    EXPECT_EQ(jingles->losses, 0);
    EXPECT_TRUE(shown("level_success_panel"));

    const int coins = prefs.get_int(keys::total_coins);
    // Goes straight to the GUI, past the GameManager, so it is the GUI's own check for a second
    // ending that is tested here.
    gui()->game_is_ended(false);  // a late second message changes nothing
    EXPECT_TRUE(gui()->game_status);
    EXPECT_EQ(prefs.get_int(keys::total_coins), coins);
}

TEST_F(RaceOutcomeTest, ReplayOfAnOlderLevelPaysTwentyFive) {
    unlock_all_lists_to(5);
    prefs.set_int(keys::total_coins, 40);
    load_race(2, 1);
    // Ends the race directly without driving. Level 2 with five levels open is a replay: 40 + 25 =
    // 65 coins, and the unlock stays at 5.
    gui()->game_is_ended(true);
    EXPECT_EQ(gui()->level_coins, 25);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 65);
    EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 5);
}

TEST_F(RaceOutcomeTest, WinBeyondTheNewestLevelUnlocksOneMore) {
    unlock_all_lists_to(1);
    load_race(2, 3);  // level 2 of the pro list while only level 1 is open
    gui()->game_is_ended(true);
    // The stored value goes up by one, from 1 to 2. It does not jump to 3, the level after the one
    // that was won.
    EXPECT_EQ(prefs.get_int(keys::levels_promode_unlocked), 2);
}

TEST_F(RaceOutcomeTest, AWinOfLevelOneOverAStoredUnlockBelowOneOpensLevelTwo) {
    // Adding one to the stored value would give -6 and leave the list shut. The value has to count
    // as 1 first, which makes the win a first win and gives 2.
    unlock_all_lists_to(-7);
    load_race(1, 1);
    gui()->game_is_ended(true);
    EXPECT_GE(gui()->level_coins, 250);  // the first win's pay, not a replay's
    EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 2);
}

TEST_F(RaceOutcomeTest, TheRacesEndFlushesItsSavesIntoTheProgressFile) {
    struct CountingStore : MemoryPrefStore {
        void flush() override { ++flushes; }
        int flushes = 0;
    } store;
    // Swapped in before anything is saved or loaded, so that the whole race works on the counting
    // store.
    engine.services().prefs = &store;
    unlock_all_lists_to(1);
    load_race(1, 1);
    // Taken after loading, so flushes made while the scene was set up do not count.
    const int before = store.flushes;
    gui()->game_is_ended(true);
    gui()->game_is_ended(false);  // only the first outcome counts, and flushes
    EXPECT_EQ(store.flushes, before + 1);
    // The counting store is a local that dies with this test body, before the engine does, so the
    // engine gets the fixture's store back first.
    engine.services().prefs = &prefs;
}

TEST_F(RaceOutcomeTest, DoubleCoinsAndShareBonus) {
    prefs.set_int(keys::total_coins, 0);
    prefs.set_int(keys::levels_unlocked, 1);
    load_race(1);
    gui()->game_is_ended(true);
    const int award = gui()->level_coins;
    gui()->reward_video_add_coins();
    // The reward adds twice the award on top of the award already paid. An award of 300 gives 300,
    // then 900, and 1000 after the share bonus.
    EXPECT_EQ(prefs.get_int(keys::total_coins), 3 * award);
    EXPECT_EQ(gui()->double_coins_text->text, std::to_string(2 * award));
    EXPECT_TRUE(shown("doubled_panel"));
    gui()->share_add_coins();
    EXPECT_EQ(prefs.get_int(keys::total_coins), 3 * award + 100);
}

TEST_F(RaceOutcomeTest, ShareBonusPaysOncePerLevelEndAndItsButtonGoes) {
    prefs.set_int(keys::total_coins, 0);
    load_race(1);
    gui()->share_add_coins();  // the race has not ended: nothing to share yet
    EXPECT_EQ(prefs.get_int(keys::total_coins), 0);

    gui()->game_is_ended(true);
    const int paid = prefs.get_int(keys::total_coins);
    Button* share = engine.find_by_name("share_button")->get_script<Button>();
    // The click pays the bonus and hides the button. The direct calls after it stand for presses
    // that still get through, and none of them may pay again.
    share->click();
    EXPECT_FALSE(shown("share_button"));
    for (int press = 0; press < 4; ++press)
        gui()->share_add_coins();
    EXPECT_EQ(prefs.get_int(keys::total_coins), paid + 100);
}

// A balance or counter already at the int limit stays there rather than wrapping negative.
TEST_F(RaceOutcomeTest, CoinsAndCountersStopAtTheIntLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The level played is always level 1, so unlocked decides the kind of win: 1 makes it a first
    // win, 5 a replay.
    struct Case {
        const char* name;
        int unlocked;
        bool double_and_share;
    };
    const Case cases[] = {
        {"first win", 1, false},
        {"replay", 5, false},
        {"doubled and shared", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlock_all_lists_to(c.unlocked);
        // Starts at the limit itself, so that even the smallest payment would overflow if it were
        // simply added.
        prefs.set_int(keys::total_coins, kMax);
        prefs.set_int(keys::special_offer_level_counter, kMax);
        load_race(1);
        gui()->game_is_ended(true);
        if (c.double_and_share) {
            gui()->reward_video_add_coins();
            gui()->share_add_coins();
        }
        EXPECT_EQ(prefs.get_int(keys::total_coins), kMax);
        EXPECT_EQ(prefs.get_int(keys::special_offer_level_counter), kMax);
        // The GUI keeps a total of its own, which must stop at the limit like the stored one.
        EXPECT_EQ(gui()->total_coins, kMax);
    }
}

TEST_F(RaceOutcomeTest, LossFreezesTheSceneBehindTheFailPanel) {
    prefs.set_int(keys::total_coins, 70);
    prefs.set_int(keys::levels_unlocked, 1);
    load_race(1);
    start_race();
    engine.find_with_tag("ingamegui")->get_script<GameManager>()->player_dead();
    // The loss sets the time scale to 0 during this wait, which then returns after sixty frames
    // without game time.
    wait_game(0.2);
    EXPECT_TRUE(shown("level_fail_panel"));
    EXPECT_FALSE(shown("level_success_panel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 70);
    EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 1);
    // The counter moves on a loss too, to the same 2 as after a win.
    EXPECT_EQ(prefs.get_int(keys::special_offer_level_counter), 2);
}

TEST_F(RaceOutcomeTest, FallOpensTheReviveOfferOnceAndCoinsBringANewCarAtTheLastCheckpoint) {
    prefs.set_int(keys::total_coins, 500);
    load_race(1);
    start_race();
    // The car has not passed a checkpoint yet, so this is the place it started from and the place
    // where the new car must appear.
    SceneNode* start = starter()->recentCheckPoint.get();
    fall_off();
    EXPECT_TRUE(shown("get_A_Life"));
    frames(2);
    EXPECT_EQ(engine.find_with_tag("car"), nullptr);

    gui()->Give_The_Life(false);
    // A revive costs 500 coins, here the whole balance. Passing false takes the way that pays with
    // coins.
    EXPECT_EQ(prefs.get_int(keys::total_coins), 0);
    EXPECT_FALSE(run_state().is_Waiting);
    EXPECT_FALSE(shown("get_A_Life"));
    frames(1);
    VehicleController* car = player_car();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(glm::length(car->node().position() - start->position()), 0.0f, 1.0f);
    EXPECT_TRUE(run_state().is_Race_Begin);
    // The race is still running, so the new car may drive at once, with no second countdown
    // holding its brake.
    EXPECT_EQ(car->handbrake_input, 0.0f);

    // The controls come back a second later, the flag goes a second after that.
    EXPECT_FALSE(shown("control_canvas"));
    EXPECT_TRUE(shown("racing_Flag"));
    // Slightly more than a second, so the controls are back while the flag still has most of its
    // second second to go.
    wait_game(1.05);
    EXPECT_TRUE(shown("control_canvas"));
    EXPECT_TRUE(shown("racing_Flag"));
    wait_game(1.0);
    EXPECT_FALSE(shown("racing_Flag"));
    EXPECT_FALSE(car->node().get_script<CarStatus>()->_Once);
}

// A revived car that falls again before its wheels' rest positions are taken: the recording goes
// with the car (the sanitizer build reads freed memory when it outlives it).
TEST_F(RaceOutcomeTest, FallReviveAndFallAgainWithinTwoSecondsDropsTheWheelRecording) {
    prefs.set_int(keys::total_coins, 1000);
    load_race(1);
    start_race();
    fall_off();
    frames(1);
    gui()->Give_The_Life(false);
    ASSERT_FALSE(run_state().is_Waiting);
    SceneNode* revived = engine.find_with_tag("car");
    ASSERT_NE(revived, nullptr);
    auto* status = revived->get_script<CarStatus>();
    // The routine is registered under the car's own script, so destroying the car ends it too.
    EXPECT_GE(engine.scheduler().routine_count(status), 1u);  // the recording is the car's own

    frames(1);
    // -15 is the middle height of the lose zone, so the car is inside it at once and falls again
    // long before two seconds are over.
    revived->set_position({40, -15, 30});  // straight into the lose zone
    for (int guard = 0; guard < 30 && !run_state().is_Waiting; ++guard)
        frames(1);
    ASSERT_TRUE(run_state().is_Waiting);
    frames(1);
    EXPECT_EQ(engine.find_with_tag("car"), nullptr);
    // A recording that had outlived its car would wake up within this time. The offer itself lasts
    // five seconds, so it must still be open afterwards.
    wait_game(2.5);  // past the recording's two seconds
    EXPECT_TRUE(shown("get_A_Life"));
}

TEST_F(RaceOutcomeTest, ShortOfCoinsTheOfferWaitsUntilTheNoticeIsClosed) {
    // One coin short of the price of 500.
    prefs.set_int(keys::total_coins, 499);
    load_race(1);
    start_race();
    fall_off();
    wait_game(1.0);
    gui()->Give_The_Life(false);
    EXPECT_EQ(prefs.get_int(keys::total_coins), 499);
    EXPECT_TRUE(shown("not_enough_coins_panel"));
    EXPECT_TRUE(shown("get_A_Life"));
    // The bar is compared with this value twice: it must stand still while the notice is open and
    // go on falling once the notice is closed.
    const float paused_at = gui()->life_Content->fill_amount();
    wait_game(2.0);
    EXPECT_FLOAT_EQ(gui()->life_Content->fill_amount(), paused_at);

    SceneNode* ok = engine.find_by_name("not_enough_coins_panel")->find("card/ok_button");
    ASSERT_NE(ok, nullptr);
    ok->get_script<Button>()->click();
    EXPECT_FALSE(shown("not_enough_coins_panel"));
    EXPECT_TRUE(run_state().is_Waiting);
    frames(2);
    EXPECT_LT(gui()->life_Content->fill_amount(), paused_at);
}

TEST_F(RaceOutcomeTest, EveryReviveOfferShowsItsSecondsRing) {
    prefs.set_int(keys::total_coins, 0);
    load_race(1);
    start_race();
    fall_off();
    EXPECT_TRUE(shown("revive_timer"));
    // The notice this opens holds the offer back, so the race is not lost while the five-second
    // ring runs down and hides.
    gui()->Give_The_Life(false);  // short of coins: the offer waits while the ring runs out
    wait_real(5.5);
    EXPECT_FALSE(shown("revive_timer"));
    prefs.set_int(keys::total_coins, 500);
    // Now the coins are there, and the same call revives the car although the ring has already
    // gone.
    gui()->Give_The_Life(false);
    frames(2);

    fall_off();
    EXPECT_TRUE(shown("revive_timer"));
    frames(2);
    // The second offer counts from 5 again instead of going on from the run-out ring of the first.
    EXPECT_EQ(engine.find_by_name("revive_seconds")->get_script<Text>()->text, "5");
}

TEST_F(RaceOutcomeTest, ReviveOfferRunningOutLosesTheRace) {
    prefs.set_int(keys::levels_unlocked, 1);
    load_race(1);
    start_race();
    fall_off();
    // 4.9 s is just inside the five seconds of the offer; the 0.3 s added below go past its end.
    wait_game(4.9);
    EXPECT_TRUE(shown("get_A_Life"));
    EXPECT_FALSE(gui()->is_game_ended);
    wait_game(0.3);
    EXPECT_FALSE(shown("get_A_Life"));
    EXPECT_TRUE(gui()->is_game_ended);
    EXPECT_FALSE(gui()->game_status);
    EXPECT_TRUE(shown("level_fail_panel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 1);
}

// "No thanks" on the offer loses the race at once, the same way as the ring running out: one
// outcome, the fail panel, nothing paid or unlocked. It works as well after a pause and resume
// stopped the ring for good, the case where the player had no other way out.
TEST_F(RaceOutcomeTest, NoThanksOnTheReviveOfferLosesTheRaceOnce) {
    // Each pass loads the race afresh and sets the balance and the unlock again, so the second
    // does not depend on the first.
    for (const bool paused_first : {false, true}) {
        prefs.set_int(keys::levels_unlocked, 1);
        prefs.set_int(keys::total_coins, 700);
        load_race(1);
        start_race();
        fall_off();
        wait_game(1.0);
        if (paused_first) {
            gui()->paused_btn_pressed();
            gui()->resume_pressed();
        }
        SceneNode* no_thanks = engine.find_by_name("no_thanks_button");
        ASSERT_NE(no_thanks, nullptr);
        ASSERT_TRUE(no_thanks->active_in_hierarchy());
        no_thanks->get_script<Button>()->click();
        EXPECT_FALSE(shown("get_A_Life")) << paused_first;
        EXPECT_FALSE(run_state().is_Waiting);
        // Waits in real time because the loss sets the time scale to 0 and game time stops.
        wait_real(0.5);
        EXPECT_TRUE(gui()->is_game_ended) << paused_first;
        EXPECT_FALSE(gui()->game_status);
        EXPECT_TRUE(shown("level_fail_panel"));

        // The ring's five seconds pass too: still the one loss, still on the fail panel.
        engine.set_time_scale(1.0f);
        // Needs the scale put back to 1 just above; at 0 the wait would give up after sixty frames
        // and the five seconds would never pass.
        wait_game(5.0);
        EXPECT_TRUE(shown("level_fail_panel"));
        EXPECT_FALSE(shown("level_success_panel"));
        EXPECT_FALSE(gui()->game_status);
        EXPECT_EQ(prefs.get_int(keys::total_coins), 700);
        EXPECT_EQ(prefs.get_int(keys::levels_unlocked), 1);
    }
}

// Once the car is revived the offer's button is gone with it; a stray call changes nothing.
TEST_F(RaceOutcomeTest, NoThanksAfterARevivedCarDoesNothing) {
    prefs.set_int(keys::total_coins, 500);
    load_race(1);
    start_race();
    fall_off();
    gui()->Give_The_Life(false);
    frames(2);
    gui()->no_thanks_pressed();
    wait_real(0.5);
    EXPECT_FALSE(gui()->is_game_ended);
    EXPECT_NE(engine.find_with_tag("car"), nullptr);
}

TEST_F(RaceOutcomeTest, PauseFreezesTheReviveBarAndResumeEndsTheWait) {
    load_race(1);
    start_race();
    fall_off();
    wait_game(1.0);
    gui()->paused_btn_pressed();
    EXPECT_TRUE(shown("pause_panel"));
    EXPECT_EQ(engine.time_scale(), 0.0f);
    const float bar = gui()->life_Content->fill_amount();
    // Counts frames, since no game time passes while the game is paused.
    frames(120);
    EXPECT_FLOAT_EQ(gui()->life_Content->fill_amount(), bar);
    gui()->resume_pressed();
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(shown("pause_panel"));
    // Longer than the five seconds of the offer: after a resume the bar stays where it was and the
    // race is not lost by waiting.
    wait_game(6.0);
    EXPECT_FLOAT_EQ(gui()->life_Content->fill_amount(), bar);
    EXPECT_FALSE(gui()->is_game_ended);
}

TEST_F(RaceOutcomeTest, WinThenFallCountsOnlyTheWin) {
    load_race(1);
    start_race();
    auto* status = engine.find_with_tag("car")->get_script<CarStatus>();
    SceneNode* win = engine.find_with_tag("win");
    SceneNode* lose = engine.find_with_tag("lose");
    // Called by hand so that the win and both falls come in one frame, with no physics step
    // between them.
    status->on_trigger_enter(*win);
    status->on_trigger_enter(*lose);
    status->on_trigger_enter(*lose);
    EXPECT_FALSE(run_state().is_Waiting);
    EXPECT_FALSE(shown("get_A_Life"));
    // The finish takes one real second, and the last tenth of a game second takes half a second
    // more if it still runs at 0.2, so two seconds are enough.
    wait_real(2.0);
    EXPECT_TRUE(gui()->game_status);
}

}  // namespace
}  // namespace vk
