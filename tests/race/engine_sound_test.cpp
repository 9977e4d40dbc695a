// The engine note: its pitch across the speeds, and silence while the engine is off or the game
// is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "race/car_engine_sound.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// The curve is checked at both ends, then outside them: 900 stays at the top pitch, -40 sounds
// like 40, and a NaN speed falls back to idle rather than giving a NaN pitch.
TEST(CarEngineSound, PitchRisesWithSpeedBetweenIdleAndTop) {
    EXPECT_FLOAT_EQ(car_engine_sound::pitch_at(0), car_engine_sound::kIdlePitch);
    EXPECT_FLOAT_EQ(car_engine_sound::pitch_at(car_engine_sound::kTopSpeed),
                    car_engine_sound::kTopPitch);
    EXPECT_FLOAT_EQ(car_engine_sound::pitch_at(900), car_engine_sound::kTopPitch);
    EXPECT_FLOAT_EQ(car_engine_sound::pitch_at(-40), car_engine_sound::pitch_at(40));
    EXPECT_FLOAT_EQ(car_engine_sound::pitch_at(std::nanf("")), car_engine_sound::kIdlePitch);
    EXPECT_LT(car_engine_sound::pitch_at(50), car_engine_sound::pitch_at(100));
}

// Car 1 is replaced by one carrying the sound script. This has to happen in the constructor,
// before load_race builds a car from the template.
struct EngineSoundRace : RaceFixture {
    EngineSoundRace() {
        content.sounds.engine_loop = make_audio_clip("engine_loop", 1.0f);
        content.players[1] = race_car_template("car_1", [this](SceneNode& root) {
            build_car(root, CarHandling{});
            root.add_script<car_engine_sound>()->hum = content.sounds.engine_loop;
        });
    }
};

TEST_F(EngineSoundRace, PlaysWhileTheEngineRunsAndFollowsTheSpeed) {
    load_race(1);
    frames(60);  // the engine has started
    auto* source = engine.find_with_tag("car")->get_script<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_clip_playing());
    // The race has not begun and the car is not being driven, so the pitch sits near idle.
    EXPECT_NEAR(source->pitch(), car_engine_sound::kIdlePitch, 0.05f);

    start_race();
    engine.find_with_tag(ControlCanvas::kTag)
        ->get_script<ControlCanvas>()
        ->button("gas")
        ->set_pressed(true);
    // The gas button stays pressed for these four seconds, which gives the speed time to lift the
    // pitch well clear of idle.
    wait_game(4.0);
    EXPECT_GT(source->pitch(), car_engine_sound::kIdlePitch + 0.3f);

    engine.set_time_scale(0.0f);  // paused
    // Frames still run at time scale 0, so the script can see the pause and silence its source.
    frames(2);
    EXPECT_FALSE(source->is_clip_playing());
}

}  // namespace
}  // namespace vk
