#include "app/audio/mixer_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "app/audio/pitch_resampler.h"
#include "engine/log.h"

namespace vk {

// One mixer channel and the voice on it. The pitch fields are the effect's: written on the main
// thread only while no effect is registered on the channel, read by the audio thread after
// Mix_RegisterEffect (which takes the audio lock) — except the atomics, which both sides use.
struct MixerChannel {
    VoiceId voice = 0;     // 0: free, or its voice is gone
    uint64_t started = 0;  // play order
    bool loop = false;
    bool pitched = false;  // the pitch effect is registered

    std::span<const int16_t> samples;  // the chunk in device format
    int sample_channels = 0;
    ResampleCursor cursor;  // audio thread only while registered
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop_samples{false};
    std::atomic<bool> finished{false};  // a pitched one-shot played its last frame
};

namespace {

bool g_mixer_open = false;

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;  // about 23 ms: a crash sounds with the crash

int mixer_volume(float volume) {
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Runs on the audio thread with the audio lock held.
void SDLCALL pitch_effect(int, void* stream, int length_bytes, void* user) {
    MixerChannel& channel = *static_cast<MixerChannel*>(user);
    std::span<int16_t> out(static_cast<int16_t*>(stream),
                           static_cast<size_t>(length_bytes) / sizeof(int16_t));
    resample_linear(channel.samples, channel.sample_channels,
                    channel.pitch.load(std::memory_order_relaxed),
                    channel.loop_samples.load(std::memory_order_relaxed), channel.cursor, out);
    if (channel.cursor.reached_end) channel.finished.store(true, std::memory_order_release);
}

}  // namespace

MixerAudioOutput::MixerAudioOutput(int device_rate, int device_channels, bool can_pitch)
    : device_rate_(device_rate),
      device_channels_(device_channels),
      can_pitch_(can_pitch),
      channels_(std::make_unique<MixerChannel[]>(kMixerChannels)) {}

MixerAudioOutput::~MixerAudioOutput() {
    if (&audio_output() == this) set_audio_output(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixer_open = false;
}

std::unique_ptr<MixerAudioOutput> open_mixer_audio_output(std::string* why_not) {
    auto refuse = [&](std::string reason) {
        if (why_not) *why_not = std::move(reason);
        return nullptr;
    };
    if (g_mixer_open) return refuse("the mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return refuse(std::string("no audio: ") + SDL_GetError());
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceBufferFrames) != 0) {
        std::string reason = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse(std::move(reason));
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kMixerChannels);
    // The mixer stores a pause as the SDL tick it happened at, so a pause in SDL's first
    // millisecond (tick 0) would not hold. Start once the clock has moved.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    const bool can_pitch = format == AUDIO_S16SYS;
    if (!can_pitch) Log::warning("audio device sample format is not 16-bit: no engine pitch");
    g_mixer_open = true;
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(rate, channels, can_pitch));
}

// --- clips
// ---------------------------------------------------------------------------------------

Mix_Chunk* MixerAudioOutput::chunk_for(const std::string& file_path) {
    auto found = chunks_.find(file_path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file_path.c_str());
    if (!chunk)
        Log::warning("sound file " + file_path + ": " + Mix_GetError() + "; it stays silent");
    chunks_.emplace(file_path, chunk);
    return chunk;
}

void MixerAudioOutput::preload(const AudioClip& clip) {
    if (!clip.file_path.empty()) chunk_for(clip.file_path);
}

// --- channels
// ------------------------------------------------------------------------------------

bool MixerAudioOutput::channel_free(int channel) const {
    const MixerChannel& slot = channels_[channel];
    if (!Mix_Playing(channel)) return true;
    return slot.pitched && slot.finished.load(std::memory_order_acquire);
}

int MixerAudioOutput::pick_channel() const {
    for (int channel = 0; channel < kMixerChannels; ++channel)
        if (channel_free(channel)) return channel;
    int oldest = -1;
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        const MixerChannel& slot = channels_[channel];
        if (slot.loop) continue;
        if (oldest < 0 || slot.started < channels_[oldest].started) oldest = channel;
    }
    return oldest;
}

// Halting also drops the channel's effects, so afterwards the main thread owns its fields.
void MixerAudioOutput::release_channel(int channel) {
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    MixerChannel& slot = channels_[channel];
    if (slot.voice) voice_channels_.erase(slot.voice);
    slot.voice = 0;
    slot.loop = false;
    slot.pitched = false;
}

std::optional<int> MixerAudioOutput::channel_of(VoiceId voice) const {
    auto found = voice_channels_.find(voice);
    if (found == voice_channels_.end()) return std::nullopt;
    return found->second;
}

void MixerAudioOutput::apply(int channel, const VoiceSettings& settings) {
    MixerChannel& slot = channels_[channel];
    slot.loop = settings.loop;
    Mix_Volume(channel, mixer_volume(settings.volume));
    if (slot.pitched) {
        slot.pitch.store(clamp_voice_pitch(settings.pitch), std::memory_order_relaxed);
        slot.loop_samples.store(settings.loop, std::memory_order_relaxed);
    }
    if (settings.paused && !Mix_Paused(channel)) Mix_Pause(channel);
    if (!settings.paused && Mix_Paused(channel)) Mix_Resume(channel);
}

// --- voices
// --------------------------------------------------------------------------------------

void MixerAudioOutput::play_voice(VoiceId voice, const AudioClip& clip,
                                  const VoiceSettings& settings) {
    if (clip.file_path.empty()) return;
    Mix_Chunk* chunk = chunk_for(clip.file_path);
    if (!chunk) return;
    if (auto old = channel_of(voice)) release_channel(*old);
    const int channel = pick_channel();
    if (channel < 0) {
        Log::warning("sound '" + clip.name + "' dropped: all " + std::to_string(kMixerChannels) +
                     " channels play loops");
        return;
    }
    release_channel(channel);

    MixerChannel& slot = channels_[channel];
    slot.voice = voice;
    slot.started = ++plays_;
    slot.loop = settings.loop;
    // A loop may have its pitch changed at any time (the engine sound), so it always goes
    // through the effect; at pitch 1 the effect copies the chunk unchanged.
    slot.pitched = can_pitch_ && (settings.loop || clamp_voice_pitch(settings.pitch) != 1.0f);
    if (slot.pitched) {
        slot.samples = std::span<const int16_t>(reinterpret_cast<const int16_t*>(chunk->abuf),
                                                chunk->alen / sizeof(int16_t));
        slot.sample_channels = device_channels_;
        slot.cursor = ResampleCursor{};
        slot.pitch.store(clamp_voice_pitch(settings.pitch), std::memory_order_relaxed);
        slot.loop_samples.store(settings.loop, std::memory_order_relaxed);
        slot.finished.store(false, std::memory_order_relaxed);
        if (!Mix_RegisterEffect(channel, pitch_effect, nullptr, &slot)) {
            Log::warning("sound '" + clip.name + "': no pitch effect: " + Mix_GetError());
            slot.pitched = false;
        }
    }
    // A pitched voice ends when the effect has read the whole chunk, not when the mixer has
    // played its length, so the mixer loops it until then.
    const int loops = (settings.loop || slot.pitched) ? -1 : 0;
    // A voice that starts paused must not be heard for the moment before the pause lands.
    Mix_Volume(channel, settings.paused ? 0 : mixer_volume(settings.volume));
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        Log::warning("sound '" + clip.name + "' did not start: " + Mix_GetError());
        release_channel(channel);
        return;
    }
    voice_channels_[voice] = channel;
    apply(channel, settings);
}

void MixerAudioOutput::update_voice(VoiceId voice, const VoiceSettings& settings) {
    if (auto channel = channel_of(voice)) apply(*channel, settings);
}

void MixerAudioOutput::stop_voice(VoiceId voice) {
    if (auto channel = channel_of(voice)) release_channel(*channel);
}

std::optional<MixerAudioOutput::VoiceState> MixerAudioOutput::voice_state(VoiceId voice) const {
    const std::optional<int> channel = channel_of(voice);
    if (!channel) return std::nullopt;
    const MixerChannel& slot = channels_[*channel];
    VoiceState state;
    state.channel = *channel;
    state.volume = Mix_Volume(*channel, -1);
    state.playing = Mix_Playing(*channel) != 0 &&
                    !(slot.pitched && slot.finished.load(std::memory_order_acquire));
    state.paused = Mix_Paused(*channel) != 0;
    state.loop = slot.loop;
    state.pitched = slot.pitched;
    return state;
}

bool MixerAudioOutput::is_voice_playing(VoiceId voice) const {
    const std::optional<VoiceState> state = voice_state(voice);
    return state && state->playing;
}

}  // namespace vk
