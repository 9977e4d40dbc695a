// The race's sound: the saved volumes it plays at, its events' sounds, the button sounds, and the
// silence of a pause.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/car_engine_sound.h"
#include "race/game_manager.h"
#include "race/play_btn_sound.h"
#include "race/saved_volumes.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/engine/audio/recording_output.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// Checks the race's sound without playing any, by reading clip names from a recorder and the
// volume and mute of audio sources. The first test calls follow_saved_volumes directly on small
// in-memory stores. The others share a fixture that installs the recorder and named clips before a
// race is loaded, then drive, press or pause and look at the result. Saved volumes and the run
// state are the shared inputs, so most tests write their preferences before load_race.
TEST(SavedVolumes, FollowTheKeysAndKeepTheRunWideValueForBadOnes) {
    struct Case {
        const char* what;
        std::optional<PrefValue> saved;
        float heard;
    };
    // Numbers are held to the range 0 to 1, so 7.5 is heard as 1 and -3 as 0, and a whole number
    // counts as a float. NaN, text and a missing key leave the run-wide value alone.
    const Case cases[] = {
        {"a saved volume", PrefValue(0.2f), 0.2f},
        {"silence", PrefValue(0.0f), 0.0f},
        {"a whole number", PrefValue(1), 1.0f},
        {"above the top", PrefValue(7.5f), 1.0f},
        {"below silence", PrefValue(-3.0f), 0.0f},
        {"not a number", PrefValue(std::nanf("")), 0.7f},
        {"a text", PrefValue(std::string("loud")), 0.7f},
        {"missing", std::nullopt, 0.7f},
    };
    Engine engine;
    for (const Case& c : cases) {
        // A new store for each case, so "missing" really finds no key left by the case before it.
        MemoryPrefStore prefs;
        if (c.saved) {
            prefs.write(keys::sound_value, *c.saved);
            prefs.write(keys::music_value, *c.saved);
        }
        // No usable case yields 0.7, so finding it afterwards means the saved value was passed
        // over.
        run_state().sound_volume = 0.7f;
        run_state().music_volume = 0.7f;
        follow_saved_volumes(prefs);
        EXPECT_FLOAT_EQ(run_state().sound_volume, c.heard) << c.what;
        EXPECT_FLOAT_EQ(run_state().music_volume, c.heard) << c.what;
    }
}

struct RaceAudioTest : RaceFixture {
    RaceAudioTest() {
        set_audio_output(&output);
        RaceSounds& sounds = content.sounds;
        sounds.music = make_audio_clip("music_race", 30.0f);
        sounds.three = make_audio_clip("three", 0.5f);
        sounds.engine_loop = make_audio_clip("engine_loop", 1.0f);
        // The strings are what plays_of counts, and some differ from their field: win is recorded
        // as "mission_accomplished" and fail as "generic_mission_fail".
        for (auto [clip, name] : std::initializer_list<std::pair<AudioClipPtr*, const char*>>{
                 {&sounds.checkpoint, "checkpoint"},
                 {&sounds.air_time, "air_time"},
                 {&sounds.landing, "landing"},
                 {&sounds.booster, "booster"},
                 {&sounds.win, "mission_accomplished"},
                 {&sounds.fail, "generic_mission_fail"},
                 {&sounds.click, "click"},
                 {&sounds.pause, "pause"},
                 {&sounds.start_game, "start_game"},
             })
            *clip = make_audio_clip(name, 0.4f);
        // The builder captures the fixture and takes engine_loop from its content when it runs, so
        // that clip has to be made above.
        content.players[1] = race_car_template("car_1", [this](SceneNode& root) {
            build_car(root, CarHandling{});
            root.add_script<car_engine_sound>()->hum = content.sounds.engine_loop;
        });
    }

    AudioSource* source_of(const char* node_name) {
        SceneNode* node = engine.find_by_name(node_name);
        return node ? node->get_script<AudioSource>() : nullptr;
    }
    // Looks the tagged car up afresh on each call, so it follows a change of car. It needs a
    // loaded race, as a missing car is not checked for.
    AudioSource* engine_note() { return engine.find_with_tag("car")->get_script<AudioSource>(); }
    AudioSource* effects() { return source_of("interactive_sound"); }
    ControlButton* gas() {
        return engine.find_with_tag(ControlCanvas::kTag)
            ->get_script<ControlCanvas>()
            ->button("gas");
    }
    // The recorder is a member and is destroyed right after this body, while the engine in the
    // base class lives a little longer. Clearing the output here keeps it from pointing at a dead
    // recorder.
    ~RaceAudioTest() override { set_audio_output(nullptr); }

    RecordingOutput output;
};

TEST_F(RaceAudioTest, ACheckpointAndTheWinPlayTheirSoundsOnceAndNoLandingWithoutAFlight) {
    prefs.set_float(keys::sound_value, 1.0f);
    load_race(1);
    start_race();
    gas()->set_pressed(true);
    // The guard caps the drive at 2400 frames, so a car that never finishes fails the assertion
    // below instead of hanging the test.
    for (int guard = 0; guard < 60 * 40 && !gui()->is_game_ended; ++guard)
        frames(1);
    ASSERT_TRUE(gui()->is_game_ended);
    EXPECT_EQ(output.plays_of("checkpoint"), 1);
    EXPECT_EQ(output.plays_of("mission_accomplished"), 1);
    EXPECT_EQ(output.plays_of("generic_mission_fail"), 0);
    EXPECT_EQ(output.plays_of("landing"), 0);  // the car's drop at the start is no landing
}

TEST_F(RaceAudioTest, AFallEndsWithTheFailJingle) {
    prefs.set_float(keys::sound_value, 1.0f);
    load_race(1);
    start_race();
    gui()->node().get_script<GameManager>()->player_dead();
    frames(1);
    EXPECT_EQ(output.plays_of("generic_mission_fail"), 1);
    EXPECT_EQ(output.plays_of("mission_accomplished"), 0);
}

TEST_F(RaceAudioTest, AScoredFlightLandsWithAThump) {
    prefs.set_float(keys::sound_value, 1.0f);
    load_race(1);
    start_race();
    wait_game(3.0);
    SceneNode* car = engine.find_with_tag("car");
    car->set_position({0, 6.0f, 20});
    car->set_euler_angles({0, 0, 0});
    // Dividing by 3.6 turns 56 km/h into about 15.6 m/s, along z, with the car level and 6 units
    // up.
    car->get_script<RigidBody>()->set_velocity({0, 0, 56.0f / 3.6f});
    for (int guard = 0; guard < 240 && output.plays_of("landing") == 0; ++guard)
        frames(1);
    EXPECT_EQ(output.plays_of("landing"), 1);
    // Sixty more frames show that settling after the touchdown does not count as another landing.
    frames(60);
    EXPECT_EQ(output.plays_of("landing"), 1);
}

TEST_F(RaceAudioTest, WithTheSoundOffTheEventsAreSilentAndTheEffectsSourceIsMuted) {
    prefs.set_float(keys::sound_value, 0.0f);
    load_race(1);
    start_race();
    gas()->set_pressed(true);
    for (int guard = 0; guard < 60 * 40 && !gui()->is_game_ended; ++guard)
        frames(1);
    EXPECT_EQ(output.plays_of("checkpoint"), 0);
    EXPECT_EQ(output.plays_of("mission_accomplished"), 0);
    EXPECT_TRUE(effects()->mute());
}

TEST_F(RaceAudioTest, TheRaceFollowsAVolumeChangedWhileItRuns) {
    prefs.set_float(keys::music_value, 1.0f);
    load_race(1);
    frames(2);
    AudioSource* music = source_of("race_music");
    // Written to the store in mid-race; a single frame must carry it to both the source and the
    // run state.
    prefs.set_float(keys::music_value, 0.3f);
    frames(1);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(run_state().music_volume, 0.3f);
    gui()->music_clicked(nullptr);  // the pause panel's switch: off
    frames(1);
    EXPECT_TRUE(music->mute());
    // The same call again unmutes, so it is a toggle and not a plain "off".
    gui()->music_clicked(nullptr);
    frames(1);
    EXPECT_FALSE(music->mute());
}

TEST_F(RaceAudioTest, ThePauseButtonsPlayTheirSoundsOnTheMainCameraNode) {
    prefs.set_float(keys::sound_value, 1.0f);
    load_race(1);
    start_race();
    SceneNode* camera = Camera::main_node();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->get_script<play_btn_Sound>(), nullptr);
    gui()->paused_btn_pressed();
    // No frame has run since the press, so the clip has to start inside the call itself.
    EXPECT_EQ(output.played().back(), "pause");
    EXPECT_FALSE(camera->get_script<AudioSource>()->mute());  // the pause leaves the buttons heard
    frames(3);
    gui()->resume_pressed();
    EXPECT_EQ(output.played().back(), "click");
}

TEST_F(RaceAudioTest, TheRacePlaysAtTheSavedVolumesOfAnEarlierRun) {
    prefs.set_float(keys::music_value, 0.2f);
    prefs.set_float(keys::sound_value, 0.2f);
    load_race(1);
    frames(2);
    AudioSource* music = source_of("race_music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->is_clip_playing());
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    EXPECT_FLOAT_EQ(run_state().sound_volume, 0.2f);
    frames(60);
    // The note plays at twice the saved volume times kVolume: for 0.2 that is 0.4 of kVolume.
    EXPECT_FLOAT_EQ(engine_note()->volume(), car_engine_sound::kVolume * 0.2f * 2.0f);
}

TEST_F(RaceAudioTest, PauseMutesTheRaceSoundsAndResumeGivesEachItsOwnMuteBack) {
    load_race(1);
    starter()->start_the_game();
    wait_real(2.0);  // the count has begun
    AudioSource* music = source_of("race_music");
    AudioSource* countdown = source_of("level_start_countdown_text");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(countdown, nullptr);
    // Pause, then resume: each sound comes back as it was, here the engine note muted for its own
    // reasons.
    struct Case {
        const char* what;
        bool earlier_pause;  // a resume with no pause before it changes nothing
        bool pressed_twice;  // pause pressed again while paused
    };
    // All three cases run in one race, so each resume must leave the sounds fit for the next case.
    for (const Case c : {Case{"once", false, false}, Case{"twice", false, true},
                         Case{"after a lone resume", true, false}}) {
        engine_note()->set_mute(true);
        if (c.earlier_pause) gui()->resume_pressed();
        EXPECT_TRUE(engine_note()->mute()) << c.what;
        gui()->paused_btn_pressed();
        // If the second press recorded the mutes again, it would store the paused state as the
        // sounds' own, and the resume would leave the music muted.
        if (c.pressed_twice) gui()->paused_btn_pressed();
        EXPECT_TRUE(music->mute()) << c.what;
        EXPECT_TRUE(countdown->mute()) << c.what;
        EXPECT_TRUE(effects()->mute()) << c.what;
        frames(3);  // the keepers run while paused and must not undo the pause
        EXPECT_TRUE(music->mute()) << c.what;
        EXPECT_TRUE(effects()->mute()) << c.what;
        gui()->resume_pressed();
        EXPECT_FALSE(music->mute()) << c.what;
        EXPECT_FALSE(countdown->mute()) << c.what;
        EXPECT_FALSE(effects()->mute()) << c.what;
        EXPECT_TRUE(engine_note()->mute()) << c.what;
        // The pause mutes the music but does not stop its clip.
        EXPECT_TRUE(music->is_clip_playing()) << c.what;
    }
}

TEST_F(RaceAudioTest, ARevivedCarsEngineNoteIsSilencedToo) {
    prefs.set_int(keys::total_coins, 500);
    load_race(1);
    start_race();
    gui()->get_Paid_Life();
    frames(1);
    gui()->Give_The_Life(false);
    frames(2);
    gui()->paused_btn_pressed();
    // The car is looked up after the revive, so the pause must reach whichever car carries the tag
    // now.
    EXPECT_TRUE(engine_note()->mute());
    gui()->resume_pressed();
    // Nothing muted this note before the pause, so here the resume must make it heard again.
    EXPECT_FALSE(engine_note()->mute());
}

}  // namespace
}  // namespace vk
