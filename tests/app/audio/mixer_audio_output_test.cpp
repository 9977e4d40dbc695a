// The real mixer on SDL's dummy audio driver, so machines without a sound card run it too:
// opening, one-shots that end, loops that do not, volume and mute, pause, missing files, the
// channel policy when every channel is busy, and the pitch effect on a playing voice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/audio/mixer_audio_output.h"
#include "engine/log.h"
#include "scenes/content/sound_library.h"
#include "tools/make_sounds/sound_recipes.h"

namespace vk {
namespace {

using namespace std::chrono_literals;

// Polls until `done` holds; the dummy driver plays in real time, so sounds take their length.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

int warnings() {
    int count = 0;
    for (const LogLine& line : Log::lines())
        count += line.level == LogLevel::Warning;
    return count;
}

struct MixerAudioOutputTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vk_mixer_" + std::to_string(getpid()));
    std::unique_ptr<MixerAudioOutput> output;
    VoiceId next_voice = 1;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(dir);
        Log::clear();
        std::string why_not;
        output = open_mixer_audio_output(&why_not);
        ASSERT_TRUE(output) << why_not;
    }
    void TearDown() override {
        output.reset();
        std::filesystem::remove_all(dir);
    }

    // A sine tone of `seconds`, written as a WAV file the mixer can load.
    AudioClip tone(const std::string& name, float seconds) {
        std::vector<int16_t> samples(static_cast<size_t>(seconds * sounds::kSoundRate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
        const auto bytes = sounds::encode_wav(samples, sounds::kSoundRate);
        const std::filesystem::path file = dir / (name + ".wav");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return AudioClip{name, seconds, file.string()};
    }

    VoiceId play(const AudioClip& clip, VoiceSettings settings = {}) {
        const VoiceId voice = next_voice++;
        output->play_voice(voice, clip, settings);
        return voice;
    }
    static VoiceSettings looping() { return {.loop = true}; }
};

TEST_F(MixerAudioOutputTest, OpensOnceAndUnplugsItselfWhenClosed) {
    EXPECT_GT(output->device_rate(), 0);
    EXPECT_GE(output->device_channels(), 1);

    std::string why_not;
    EXPECT_FALSE(open_mixer_audio_output(&why_not));
    EXPECT_EQ(why_not, "the mixer is already open");

    set_audio_output(output.get());
    output.reset();
    EXPECT_EQ(dynamic_cast<MixerAudioOutput*>(&audio_output()), nullptr);  // silence again

    output = open_mixer_audio_output(&why_not);
    EXPECT_TRUE(output) << why_not;
}

TEST(MixerAudioOutputOpen, NoAudioDeviceGivesAReasonAndNoOutput) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string why_not;
    EXPECT_FALSE(open_mixer_audio_output(&why_not));
    EXPECT_NE(why_not.find("no audio"), std::string::npos) << why_not;
    EXPECT_FALSE(open_mixer_audio_output(nullptr));  // a caller that does not ask why

    // Nothing is left half open: with a device the next try works.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(open_mixer_audio_output(&why_not)) << why_not;
}

TEST_F(MixerAudioOutputTest, OneShotIsStoppedAfterItsLength) {
    const AudioClip short_tone = tone("short", 0.15f);
    const auto started = std::chrono::steady_clock::now();
    const VoiceId voice = play(short_tone);
    EXPECT_TRUE(output->is_voice_playing(voice));
    ASSERT_TRUE(eventually([&] { return !output->is_voice_playing(voice); }));
    // Never early: the dummy device takes as long as a sound card would (or longer, when busy).
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
}

TEST_F(MixerAudioOutputTest, LoopPlaysUntilStopped) {
    const VoiceId voice = play(tone("hum", 0.05f), looping());
    std::this_thread::sleep_for(300ms);  // six times round
    EXPECT_TRUE(output->is_voice_playing(voice));
    ASSERT_TRUE(output->voice_state(voice));
    EXPECT_TRUE(output->voice_state(voice)->loop);

    output->stop_voice(voice);
    EXPECT_FALSE(output->is_voice_playing(voice));
    EXPECT_FALSE(output->voice_state(voice));
    output->stop_voice(voice);  // the model may stop a voice twice
}

TEST_F(MixerAudioOutputTest, VolumeMuteAndPauseReachTheChannel) {
    const VoiceId voice = play(tone("hum", 0.05f), {.volume = 0.5f, .loop = true});
    EXPECT_EQ(output->voice_state(voice)->volume, 64);

    struct Case {
        const char* what;
        VoiceSettings settings;
        int volume;
        bool paused;
    };
    const Case cases[] = {
        {"full", {.volume = 1.0f, .loop = true}, 128, false},
        {"muted", {.volume = 0.0f, .loop = true}, 0, false},
        {"paused", {.volume = 0.25f, .loop = true, .paused = true}, 32, true},
        {"resumed", {.volume = 0.25f, .loop = true}, 32, false},
        {"NaN is silence", {.volume = NAN, .loop = true}, 0, false},
        {"too loud is full", {.volume = 7.0f, .loop = true}, 128, false},
    };
    for (const Case& c : cases) {
        output->update_voice(voice, c.settings);
        const auto state = output->voice_state(voice);
        ASSERT_TRUE(state) << c.what;
        EXPECT_EQ(state->volume, c.volume) << c.what;
        EXPECT_EQ(state->paused, c.paused) << c.what;
        EXPECT_TRUE(state->playing) << c.what;  // a muted or paused voice still plays
    }
}

TEST_F(MixerAudioOutputTest, VoiceStartedPausedWaitsForResume) {
    const VoiceId voice = play(tone("short", 0.05f), {.volume = 0.5f, .paused = true});
    std::this_thread::sleep_for(150ms);
    auto state = output->voice_state(voice);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(state->playing);
    EXPECT_EQ(state->volume, 64);

    output->update_voice(voice, {.volume = 0.5f});
    EXPECT_TRUE(eventually([&] { return !output->is_voice_playing(voice); }));
}

TEST_F(MixerAudioOutputTest, MissingOrBrokenFileIsSilentWithOneLogLine) {
    { std::ofstream(dir / "broken.wav") << "RIFF....WAVEnot really"; }
    const AudioClip cases[] = {
        {"missing", 1.0f, (dir / "missing.wav").string()},
        {"broken", 1.0f, (dir / "broken.wav").string()},
    };
    for (const AudioClip& clip : cases) {
        Log::clear();
        const VoiceId first = play(clip);
        const VoiceId second = play(clip, looping());
        EXPECT_FALSE(output->voice_state(first)) << clip.name;
        EXPECT_FALSE(output->voice_state(second)) << clip.name;
        ASSERT_EQ(warnings(), 1) << clip.name;
        EXPECT_NE(Log::lines()[0].text.find(clip.file_path), std::string::npos)
            << Log::lines()[0].text;
        output->update_voice(first, {});  // talking about a silent voice is fine
        output->stop_voice(second);
    }
}

TEST_F(MixerAudioOutputTest, ClipWithoutFileIsSilentQuietly) {
    const VoiceId voice = play(AudioClip{"stand_in", 1.0f, ""});
    EXPECT_FALSE(output->voice_state(voice));
    EXPECT_EQ(warnings(), 0);
}

TEST_F(MixerAudioOutputTest, FullChannelsCutTheOldestOneShotButNeverALoop) {
    const AudioClip long_tone = tone("long", 3.0f);
    std::vector<VoiceId> loops;
    for (int i = 0; i < kMixerChannels - 2; ++i)
        loops.push_back(play(long_tone, looping()));
    const VoiceId older = play(long_tone);
    const VoiceId newer = play(long_tone);

    // Every channel is busy: the next one-shot and the next loop each cut the oldest one-shot.
    const VoiceId third = play(long_tone);
    EXPECT_FALSE(output->voice_state(older));
    EXPECT_TRUE(output->is_voice_playing(newer));
    EXPECT_TRUE(output->is_voice_playing(third));
    const VoiceId last_loop = play(long_tone, looping());
    EXPECT_FALSE(output->voice_state(newer));
    EXPECT_TRUE(output->is_voice_playing(last_loop));
    loops.push_back(last_loop);

    // One one-shot left among the loops; then only loops: a new voice is dropped with a line.
    const VoiceId cut_in = play(long_tone);
    EXPECT_FALSE(output->voice_state(third));
    const VoiceId loop_over_cut_in = play(long_tone, looping());
    EXPECT_FALSE(output->voice_state(cut_in));
    loops.push_back(loop_over_cut_in);
    ASSERT_EQ(loops.size(), static_cast<size_t>(kMixerChannels));

    Log::clear();
    const VoiceId dropped_shot = play(long_tone);
    const VoiceId dropped_loop = play(long_tone, looping());
    EXPECT_FALSE(output->voice_state(dropped_shot));
    EXPECT_FALSE(output->voice_state(dropped_loop));
    EXPECT_EQ(warnings(), 2);
    EXPECT_TRUE(Log::contains("sound 'long' dropped: all 32 channels play loops"));
    for (VoiceId loop : loops)
        EXPECT_TRUE(output->is_voice_playing(loop)) << "loop " << loop;

    // A stopped loop frees its channel for the next voice.
    output->stop_voice(loops.front());
    EXPECT_TRUE(output->is_voice_playing(play(long_tone)));
}

TEST_F(MixerAudioOutputTest, LoopsPlayThroughThePitchEffect) {
    // The engine sound: its pitch follows the speed while it plays, never restarting it.
    const VoiceId engine = play(tone("engine", 0.2f), {.pitch = 1.0f, .loop = true});
    ASSERT_TRUE(output->voice_state(engine));
    EXPECT_TRUE(output->voice_state(engine)->pitched);
    const int channel = output->voice_state(engine)->channel;
    for (float pitch : {0.3f, 0.8f, 1.6f, 2.5f, 3.0f, NAN}) {
        output->update_voice(engine, {.pitch = pitch, .loop = true});
        std::this_thread::sleep_for(30ms);
        ASSERT_TRUE(output->is_voice_playing(engine)) << pitch;
        EXPECT_EQ(output->voice_state(engine)->channel, channel) << pitch;
    }

    // A plain one-shot at pitch 1 is played as it is.
    const VoiceId plain = play(tone("short", 0.1f));
    EXPECT_FALSE(output->voice_state(plain)->pitched);
}

TEST_F(MixerAudioOutputTest, PitchedOneShotEndsWhenItsSamplesRunOut) {
    const AudioClip long_tone = tone("long", 3.0f);
    std::vector<VoiceId> others;
    for (int i = 0; i < kMixerChannels - 1; ++i)
        others.push_back(play(long_tone));

    // At pitch 2 a 0.3 s sound is over in 0.15 s even though the mixer loops it underneath.
    const VoiceId voice = play(tone("shot", 0.3f), {.pitch = 2.0f});
    ASSERT_TRUE(output->voice_state(voice));
    EXPECT_TRUE(output->voice_state(voice)->pitched);
    EXPECT_TRUE(output->is_voice_playing(voice));
    ASSERT_TRUE(eventually([&] { return !output->is_voice_playing(voice); }));

    // Its channel counts as free again: the next voice takes it instead of cutting a one-shot.
    EXPECT_TRUE(output->is_voice_playing(play(long_tone)));
    for (VoiceId other : others)
        EXPECT_TRUE(output->is_voice_playing(other)) << other;
}

TEST_F(MixerAudioOutputTest, EveryGameSoundLoads) {
    for (std::string_view name : kGameSoundNames) {
        const AudioClip clip{std::string(name), 1.0f,
                             sound_file_path(VK_SOURCE_DATA_DIR, name).string()};
        output->preload(clip);
        const VoiceId voice = play(clip, {.volume = 0.0f});
        EXPECT_TRUE(output->voice_state(voice)) << name;
        output->stop_voice(voice);
    }
    EXPECT_EQ(warnings(), 0);
}

}  // namespace
}  // namespace vk
