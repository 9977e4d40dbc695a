// AudioSource: what reaches the audio output, how long sounds last in real time, one-shots, mute,
// the listener, and bad values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/engine/audio/recording_output.h"

namespace vk {
namespace {

// Drives an AudioSource through an Engine with fixed steps and checks what arrives at a recording
// audio output. The members build the engine, one node with a source and two clips, then SetUp
// installs the recorder and resets the listener and the log, which are shared by the whole
// process. A test sets values on the source, steps frames of real time, and reads back both the
// source's own state and the recorded play, update and stop calls. TearDown must take the recorder
// out again, because the global output points at a fixture member.
struct AudioSourceTest : ::testing::Test {
    RecordingOutput output;
    Engine engine{{.fixed_step = true}};
    SceneNode* node = engine.create_node("interactive_sound");
    AudioSource* source = node->add_script<AudioSource>();
    AudioClipPtr one_second = make_audio_clip("go_go", 1.0f, "sounds/go_go.wav");
    AudioClipPtr half_second = make_audio_clip("btn_click", 0.5f);

    void SetUp() override {
        set_audio_output(&output);
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        // Some tests count log lines, so whatever was logged while the members were built has to
        // go too.
        Log::clear();
    }
    void TearDown() override {
        // The engine member is destroyed after this runs, so any voice it stops on its way out no
        // longer reaches the recorder.
        set_audio_output(nullptr);
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    // Frames of a quarter second until `seconds` of real time have passed.
    void run_real(float seconds) {
        // The small margin keeps rounding from adding a frame: 0.75 gives t = 0, 0.25 and 0.5, so
        // three frames. A time that is not a multiple of a quarter second is rounded up.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f)
            engine.step_frame(0.25);
    }
};

TEST_F(AudioSourceTest, PlayDescribesTheVoiceToTheOutput) {
    node->set_position({1.0f, 2.0f, 3.0f});
    source->clip = one_second;
    source->set_volume(0.5f);
    source->set_pitch(1.5f);
    source->set_loop(true);
    source->play();
    // The setters before play() sent nothing; the values they stored travel with this one call.
    ASSERT_EQ(output.calls.size(), 1u);
    const RecordingOutput::Call call = output.last();  // a copy: more calls follow
    EXPECT_EQ(call.kind, "play");
    EXPECT_EQ(call.clip, "go_go");
    EXPECT_EQ(call.settings.volume, 0.5f);
    EXPECT_EQ(call.settings.pitch, 1.5f);
    EXPECT_TRUE(call.settings.loop);
    EXPECT_FALSE(call.settings.paused);
    EXPECT_EQ(call.settings.position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(source->is_playing());
    EXPECT_TRUE(source->is_clip_playing());

    // Playing again starts over on a new voice.
    source->play();
    // The old voice is stopped before the new one starts, and the new one gets a different id, so
    // a late call for the old id could not be mistaken for the new sound.
    EXPECT_EQ(output.calls[1].kind, "stop");
    EXPECT_EQ(output.calls[1].voice, call.voice);
    EXPECT_EQ(output.calls[2].kind, "play");
    EXPECT_NE(output.calls[2].voice, call.voice);
}

// One row of the timing table. The expected end is the clip's length over the pitch, so one second
// at pitch 2 ends after 0.5 s; time_scale has no part in it.
struct LengthCase {
    const char* what;
    float pitch;
    float time_scale;
    float ends_after;  // real seconds
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOverPitchInRealTime) {
    const LengthCase cases[] = {
        {"normal", 1.0f, 1.0f, 1.0f},
        {"double pitch", 2.0f, 1.0f, 0.5f},
        {"game paused", 1.0f, 0.0f, 1.0f},
        {"slow motion", 1.0f, 0.2f, 1.0f},
    };
    source->clip = one_second;
    for (const LengthCase& c : cases) {
        engine.set_time_scale(c.time_scale);
        source->set_pitch(c.pitch);
        source->play();
        // Drops the play call, so that the count of stops below covers just the end of this row's
        // clip.
        output.calls.clear();
        // Stops one frame short of the end. For double pitch that is 0.5 - 0.25, a single frame,
        // after which the clip must still be playing; the next frame must end it.
        run_real(c.ends_after - 0.25f);
        EXPECT_TRUE(source->is_playing()) << c.what;
        engine.step_frame(0.25);
        EXPECT_FALSE(source->is_playing()) << c.what;
        ASSERT_EQ(output.count("stop"), 1) << c.what;
    }
}

// Plays its source's clip from inside a frame, before the source's own every_frame has run.
class StartsInAFrame : public Script {
public:
    void every_frame() override {
        // Plays once: the flag is set on the first frame whether or not a source was given.
        if (source && !started) source->play();
        started = true;
    }
    AudioSource* source = nullptr;
    bool started = false;
};

TEST_F(AudioSourceTest, SoundStartedInsideAFrameIsTimedFromTheNextOne) {
    SceneNode* speaker = engine.create_node("countdown");
    // The starter is added before the AudioSource, so its every_frame comes first and the source's
    // own update runs later in the same frame. Were that frame counted, the one-second clip would
    // end a quarter second early.
    auto* starter = speaker->add_script<StartsInAFrame>();
    starter->source = speaker->add_script<AudioSource>(one_second);
    engine.step_frame(0.25);  // plays here; this frame does not count
    // Three counted frames bring the clip to 0.75 s, and the fourth one below ends it.
    run_real(0.75f);
    EXPECT_TRUE(starter->source->is_playing());
    engine.step_frame(0.25);
    EXPECT_FALSE(starter->source->is_playing());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingOnOneVoice) {
    source->clip = one_second;
    source->set_loop(true);
    source->play();
    run_real(2.75f);
    EXPECT_TRUE(source->is_playing());
    // 2.75 s of a one-second loop is two full passes plus 0.75 s. The time wraps inside the
    // source, and the output sees neither a stop nor a second play.
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    EXPECT_EQ(output.count("play"), 1);
    EXPECT_EQ(output.count("stop"), 0);

    // Turning the loop off lets the current pass finish.
    source->set_loop(false);
    // The pass stood at 0.75 s, so one quarter-second frame completes it.
    engine.step_frame(0.25);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, EngineSoundPitchUpdatesTheVoiceWithoutRestarting) {
    source->clip = one_second;
    source->set_loop(true);
    source->play();
    const VoiceId voice = output.last().voice;
    for (int frame = 1; frame <= 10; ++frame) {
        // Runs from 0.6 on the first frame to 1.5 on the tenth, a new value every time, which is
        // why ten updates are expected. Ten frames of a sixtieth are too short to finish the clip.
        source->set_pitch(0.5f + 0.1f * static_cast<float>(frame));
        engine.step_frame(1.0 / 60.0);
    }
    EXPECT_EQ(output.count("play"), 1);
    EXPECT_EQ(output.count("stop"), 0);
    EXPECT_EQ(output.count("update"), 10);
    EXPECT_EQ(output.last().voice, voice);
    EXPECT_FLOAT_EQ(output.last().settings.pitch, 1.5f);

    // Nothing changed: nothing sent.
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(output.count("update"), 10);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirOwnVolume) {
    source->set_volume(0.8f);
    source->play_one_shot(one_second, 0.5f);
    source->play_one_shot(half_second);
    source->play_one_shot(half_second, 7.0f);  // the scale is at most 1
    ASSERT_EQ(output.count("play"), 3);
    // A one-shot's volume is the source's volume times its scale: 0.8 * 0.5 = 0.4. The scale of 7
    // is cut to 1, which leaves 0.8.
    EXPECT_FLOAT_EQ(output.calls[0].settings.volume, 0.4f);
    EXPECT_FLOAT_EQ(output.calls[1].settings.volume, 0.8f);
    EXPECT_FLOAT_EQ(output.calls[2].settings.volume, 0.8f);
    EXPECT_FALSE(output.calls[0].settings.loop);
    EXPECT_EQ(source->one_shot_count(), 3u);

    // One-shots count as playing, so "only when not playing" checks wait for them.
    EXPECT_TRUE(source->is_playing());
    EXPECT_FALSE(source->is_clip_playing());
    // Both half-second clips end here and send their stops; the one-second clip is the one left.
    run_real(0.5f);
    EXPECT_EQ(source->one_shot_count(), 1u);
    EXPECT_EQ(output.count("stop"), 2);
    run_real(0.5f);
    EXPECT_FALSE(source->is_playing());

    // A one-shot does not touch the main clip.
    source->clip = one_second;
    source->play();
    source->play_one_shot(half_second);
    // The one-shot ends at 0.5 s while the main clip, started at the same moment, is halfway
    // through and keeps its own time.
    run_real(0.5f);
    EXPECT_TRUE(source->is_clip_playing());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndStopEndsEverything) {
    source->clip = one_second;
    source->set_mute(true);
    // Mute does not hold back the play calls: the voices start at volume 0 and their clocks run,
    // so unmuting can bring them in partway.
    source->play();
    source->play_one_shot(half_second);
    EXPECT_EQ(output.calls[0].settings.volume, 0.0f);
    EXPECT_EQ(output.calls[1].settings.volume, 0.0f);
    EXPECT_TRUE(source->is_playing());

    source->set_mute(false);
    // Unmuting sends its updates at once, one for each of the two voices, without waiting for a
    // frame.
    EXPECT_EQ(output.count("update"), 2);
    EXPECT_EQ(output.last().settings.volume, 1.0f);

    source->stop();
    // One stop for the main clip and one for the one-shot. The second stop() below finds no voices
    // and sends nothing.
    EXPECT_EQ(output.count("stop"), 2);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->one_shot_count(), 0u);
    source->stop();  // stopping twice is harmless
    EXPECT_EQ(output.count("stop"), 2);
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseReachEveryVoice) {
    AudioListener::volume = 0.5f;
    source->set_volume(0.8f);
    source->clip = one_second;
    source->play();
    // The listener's volume multiplies the source's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(output.last().settings.volume, 0.4f);

    AudioListener::volume = 1.0f;
    // The listener's volume is a plain static, so assigning it notifies no one; the source picks
    // up the change when the frame runs.
    engine.step_frame(0.25);
    EXPECT_EQ(output.last().kind, "update");
    EXPECT_FLOAT_EQ(output.last().settings.volume, 0.8f);

    // The listener's pause holds the clock; the clip still counts as playing.
    AudioListener::pause = true;
    run_real(2.0f);
    EXPECT_TRUE(output.last().settings.paused);
    EXPECT_TRUE(source->is_playing());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    AudioListener::pause = false;
    // The clip was held at 0.25 s through two paused seconds, so 0.75 s more completes it.
    run_real(0.75f);
    EXPECT_FALSE(source->is_playing());

    struct ListenerCase {
        float listener;
        float heard;
    };
    // The listener's volume is limited to 0..1 before it is multiplied in: 2 counts as 1 and gives
    // 0.8, while -1 and NaN both give silence.
    for (const ListenerCase c :
         {ListenerCase{2.0f, 0.8f}, ListenerCase{-1.0f, 0.0f}, ListenerCase{std::nanf(""), 0.0f}}) {
        AudioListener::volume = c.listener;
        source->play();
        EXPECT_FLOAT_EQ(output.last().settings.volume, c.heard) << c.listener;
    }
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsPlaceUntilUnpaused) {
    source->clip = one_second;
    source->play();
    engine.step_frame(0.25);
    source->pause();
    EXPECT_TRUE(output.last().settings.paused);
    // Unlike the listener's pause, a pause on the source itself makes is_playing() false. Both the
    // pause and the unpause reach the output without a frame in between.
    EXPECT_FALSE(source->is_playing());
    run_real(2.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->unpause();
    EXPECT_FALSE(output.last().settings.paused);
    run_real(0.75f);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, TurningTheSourceOffStopsItAndRefusesToPlay) {
    source->clip = one_second;
    source->play();
    source->play_one_shot(half_second);
    node->set_active(false);  // what the pause silence does to the audio nodes
    // Switching the node off stops the main clip and the one-shot immediately, with no frame
    // needed.
    EXPECT_EQ(output.count("stop"), 2);
    EXPECT_FALSE(source->is_playing());

    source->play();
    source->play_one_shot(half_second);
    // Still the two plays from before: a source that is off starts neither kind of sound, and logs
    // the refusal.
    EXPECT_EQ(output.count("play"), 2);
    EXPECT_TRUE(Log::contains("AudioSource on 'interactive_sound' is off: cannot play 'go_go'"));

    node->set_active(true);
    source->clip = nullptr;
    source->play();
    source->play_one_shot(nullptr);
    EXPECT_EQ(output.count("play"), 2);
    EXPECT_TRUE(Log::contains("AudioSource on 'interactive_sound': play without a clip"));
}

TEST_F(AudioSourceTest, PlayOnActivateStartsTheClipEachTimeTheNodeComesOn) {
    SceneNode* music = engine.create_node("ingame_music");
    AudioSource* track = music->add_script<AudioSource>();
    track->clip = one_second;  // set after the source was added, as scene builders do
    track->play_on_activate = true;
    track->set_loop(true);
    // The node was already active when the script was added, before the clip and the flag were
    // set. The start therefore waits for the first frame, by which time both are in place.
    EXPECT_EQ(output.count("play"), 0);
    engine.step_frame(0.25);
    EXPECT_TRUE(track->is_playing());
    EXPECT_EQ(output.count("play"), 1);

    music->set_active(false);
    music->set_active(true);
    EXPECT_TRUE(track->is_playing());
    // Later activations play straight away, with no frame stepped, and from the beginning of the
    // clip.
    EXPECT_EQ(output.count("play"), 2);
    EXPECT_EQ(track->time(), 0.0f);
}

TEST_F(AudioSourceTest, BadValuesGetSafeDefaults) {
    source->set_volume(3.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->set_volume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
    source->set_volume(0.3f);
    source->set_volume(std::nanf(""));
    // NaN has no nearest limit to be cut to, so the old value stays. Volume is held to 0..1 and
    // pitch to 0..3.
    EXPECT_EQ(source->volume(), 0.3f);
    source->set_pitch(-2.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    source->set_pitch(100.0f);
    EXPECT_EQ(source->pitch(), 3.0f);
    source->set_pitch(std::nanf(""));
    EXPECT_EQ(source->pitch(), 3.0f);
    EXPECT_EQ(Log::lines().size(), 2u);

    // A broken sound file's length: the clip ends at once rather than never.
    Log::clear();
    source->clip = make_audio_clip("broken", std::nanf(""));
    // The length is corrected when the clip is made, with one log line, so the source never has to
    // time a NaN.
    EXPECT_EQ(source->clip->length, 0.0f);
    EXPECT_EQ(Log::lines().size(), 1u);
    source->set_pitch(1.0f);
    source->play();
    engine.step_frame(0.25);
    EXPECT_FALSE(source->is_playing());

    // A NaN one-shot scale is silence, not a NaN volume for the mixer.
    source->play_one_shot(half_second, std::nanf(""));
    EXPECT_EQ(output.last().settings.volume, 0.0f);
}

TEST(AudioOutput, DefaultOutputIsSilentAndSafe) {
    // This test has no fixture, so it clears the output itself. With none set, play() must still
    // work and the source must still time the clip: a one-second step ends the half-second sound.
    set_audio_output(nullptr);
    Engine engine({.fixed_step = true});
    AudioSource* source =
        engine.create_node("speaker")->add_script<AudioSource>(make_audio_clip("three", 0.5f));
    source->play();
    engine.step_frame(1.0);
    EXPECT_FALSE(source->is_playing());
}

}  // namespace
}  // namespace vk
