// MixerAudioOutput: the game's voices played through SDL2_mixer.
//
// How the front-end uses it:
//     std::string why_not;
//     std::unique_ptr<MixerAudioOutput> audio = open_mixer_audio_output(&why_not);
//     if (audio) set_audio_output(audio.get());
//     else Log::warning("no sound: " + why_not);  // the game plays on, silent
//     ...
//     audio.reset();  // unplugs itself from the model and closes the device; before SDL_Quit
//
// What it does with a voice:
//   - Each voice gets one of kMixerChannels mixer channels. When all are busy the oldest one-shot
//     is cut for the new voice; a loop (engine, music) is never cut, and when every channel holds
//     a loop the new voice is dropped with a log line.
//   - Volume 0..1 maps to the channel volume (mute arrives as volume 0); pause holds the channel.
//   - Clips are loaded once per file path (WAV or OGG) and kept until the output closes. A file
//     that is missing or broken logs one line and that clip stays silent. A clip without a file
//     path is silent on purpose.
//   - Pitch: SDL2_mixer plays a chunk at one rate, so loops (and one-shots that start off pitch 1)
//     are played through a channel effect that resamples the chunk itself at the voice's pitch
//     (see pitch_resampler.h), clamped to 0.5..2.5. A one-shot that starts at pitch 1 plays
//     plainly and ignores later pitch changes. The voice's position is not used: the game's
//     sounds are heard flat, without panning.
//
// Everything here runs on the main thread; only the pitch effect runs on SDL's audio thread, and
// it shares nothing with the main thread but atomics and what was set before it was registered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace vk {

inline constexpr int kMixerChannels = 32;

struct MixerChannel;

class MixerAudioOutput : public AudioOutput {
public:
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    void play_voice(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) override;
    void update_voice(VoiceId voice, const VoiceSettings& settings) override;
    void stop_voice(VoiceId voice) override;

    // Loads the clip's file now, so its first play does not read the disk in the middle of a race.
    void preload(const AudioClip& clip);

    // What the mixer does with a voice, for tests and debug displays. Nothing for a voice that
    // was never given a channel or whose channel went to another voice.
    struct VoiceState {
        int channel = -1;
        int volume = 0;        // the channel's volume, 0..128
        bool playing = false;  // still sounding (paused voices count)
        bool paused = false;
        bool loop = false;
        bool pitched = false;  // played through the pitch effect
    };
    std::optional<VoiceState> voice_state(VoiceId voice) const;
    bool is_voice_playing(VoiceId voice) const;

    int device_rate() const { return device_rate_; }
    int device_channels() const { return device_channels_; }

private:
    friend std::unique_ptr<MixerAudioOutput> open_mixer_audio_output(std::string* why_not);
    MixerAudioOutput(int device_rate, int device_channels, bool can_pitch);

    Mix_Chunk* chunk_for(const std::string& file_path);
    int pick_channel() const;
    bool channel_free(int channel) const;
    void release_channel(int channel);
    std::optional<int> channel_of(VoiceId voice) const;
    void apply(int channel, const VoiceSettings& settings);

    int device_rate_ = 0;
    int device_channels_ = 0;
    bool can_pitch_ = false;  // the device takes 16-bit samples, the only kind the effect reads
    uint64_t plays_ = 0;      // play order, so the oldest one-shot is the one cut
    std::unique_ptr<MixerChannel[]> channels_;
    std::unordered_map<VoiceId, int> voice_channels_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file path; null: failed to load
};

// Opens the audio device (SDL's audio subsystem and the mixer). Null with *why_not set when
// there is no device or the mixer is already open.
std::unique_ptr<MixerAudioOutput> open_mixer_audio_output(std::string* why_not);

}  // namespace vk
