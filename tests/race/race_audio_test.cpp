// The race's sound: the saved volumes it plays at, and the silence of a pause.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "race/game_manager.h"
#include "race/saved_volumes.h"
#include "scenes/car_engine_sound.h"
#include "state/saved_keys.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

TEST(SavedVolumes, FollowTheKeysAndKeepTheRunWideValueForBadOnes) {
    struct Case {
        const char* what;
        std::optional<PrefValue> saved;
        float heard;
    };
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
    for (const Case& c : cases) {
        MemoryPrefStore prefs;
        if (c.saved) {
            prefs.write(keys::sound_value, *c.saved);
            prefs.write(keys::music_value, *c.saved);
        }
        GameManager1::sound_volume = 0.7f;
        GameManager1::music_volume = 0.7f;
        follow_saved_volumes(prefs);
        EXPECT_FLOAT_EQ(GameManager1::sound_volume, c.heard) << c.what;
        EXPECT_FLOAT_EQ(GameManager1::music_volume, c.heard) << c.what;
    }
    GameManager1::sound_volume = 0.5f;
    GameManager1::music_volume = 0.5f;
}

struct RaceAudioTest : RaceFixture {
    RaceAudioTest() {
        content.sounds.music = make_audio_clip("music_race", 30.0f);
        content.sounds.three = make_audio_clip("three", 0.5f);
        content.sounds.engine_loop = make_audio_clip("engine_loop", 1.0f);
        content.players[1] = race_car_template("car_1", [this](SceneNode& root) {
            build_car(root, CarHandling{});
            root.add_script<car_engine_sound>()->hum = content.sounds.engine_loop;
        });
    }

    AudioSource* source_of(const char* node_name) {
        SceneNode* node = engine.find_by_name(node_name);
        return node ? node->get_script<AudioSource>() : nullptr;
    }
    AudioSource* engine_note() { return engine.find_with_tag("car")->get_script<AudioSource>(); }
};

TEST_F(RaceAudioTest, TheRacePlaysAtTheSavedVolumesOfAnEarlierRun) {
    prefs.set_float(keys::music_value, 0.2f);
    prefs.set_float(keys::sound_value, 0.2f);
    load_race(1);
    frames(2);
    AudioSource* music = source_of("race_music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->is_clip_playing());
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.2f);
    frames(60);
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
    for (const Case c : {Case{"once", false, false}, Case{"twice", false, true},
                         Case{"after a lone resume", true, false}}) {
        engine_note()->set_mute(true);
        if (c.earlier_pause) gui()->resume_pressed();
        EXPECT_TRUE(engine_note()->mute()) << c.what;
        gui()->paused_btn_pressed();
        if (c.pressed_twice) gui()->paused_btn_pressed();
        EXPECT_TRUE(music->mute()) << c.what;
        EXPECT_TRUE(countdown->mute()) << c.what;
        gui()->resume_pressed();
        EXPECT_FALSE(music->mute()) << c.what;
        EXPECT_FALSE(countdown->mute()) << c.what;
        EXPECT_TRUE(engine_note()->mute()) << c.what;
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
    EXPECT_TRUE(engine_note()->mute());
    gui()->resume_pressed();
    EXPECT_FALSE(engine_note()->mute());
}

}  // namespace
}  // namespace vk
