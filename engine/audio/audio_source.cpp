/*
 * Keeps one main voice and a list of one-shots, runs their clocks on unscaled frame time and
 * mirrors their settings to the audio output. Setters store a value and call sync_all, which sends
 * an update only where the computed settings differ from those last sent. every_frame first
 * advances the voices and drops ended ones, then syncs, which is how node movement and listener
 * changes get through.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

namespace {

constexpr float kMaxPitch = 3.0f;

}  // namespace

const HandlerTable& AudioSource::handler_table() {
    static const HandlerTable table("AudioSource");
    return table;
}

std::string AudioSource::describe() const {
    return "AudioSource on '" + node().name() + "'";
}

// --- settings
// -------------------------------------------------------------------------------------

void AudioSource::set_volume(float volume) {
    if (std::isnan(volume)) {
        Log::error(describe() + ": volume NaN refused");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    sync_all();
}

void AudioSource::set_pitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::error(describe() + ": pitch NaN refused");
        return;
    }
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    sync_all();
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    sync_all();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    sync_all();
}

// --- playing
// --------------------------------------------------------------------------------------

void AudioSource::play() {
    if (!clip) {
        Log::warning(describe() + ": play without a clip");
        return;
    }
    if (!is_active_and_enabled()) {
        Log::warning(describe() + " is off: cannot play '" + clip->name + "'");
        return;
    }
    // The old id is lost once main_ is overwritten, so its voice has to be stopped first or the
    // output would never be told.
    if (main_) audio_output().stop_voice(main_->id);
    // Must precede start_voice: settings_for reads paused_, and the new voice would otherwise be
    // announced as paused.
    paused_ = false;
    main_ = start_voice(clip, 1.0f, true);
    sync_all();  // releasing the pause reaches the one-shots too
}

void AudioSource::play_one_shot(AudioClipPtr one_shot, float volume_scale) {
    if (!one_shot) {
        Log::warning(describe() + ": one-shot without a clip");
        return;
    }
    if (!is_active_and_enabled()) {
        Log::warning(describe() + " is off: cannot play '" + one_shot->name + "'");
        return;
    }
    const float scale = std::isnan(volume_scale) ? 0.0f : std::clamp(volume_scale, 0.0f, 1.0f);
    // On a paused source the one-shot is announced as paused and its clock stands still until
    // play() or unpause().
    one_shots_.push_back(start_voice(std::move(one_shot), scale, false));
}

void AudioSource::stop() {
    AudioOutput& output = audio_output();
    if (main_) output.stop_voice(main_->id);
    for (const Voice& voice : one_shots_)
        output.stop_voice(voice.id);
    main_.reset();
    one_shots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    paused_ = true;
    sync_all();
}

void AudioSource::unpause() {
    paused_ = false;
    sync_all();
}

bool AudioSource::is_playing() const {
    return !paused_ && (main_ || !one_shots_.empty());
}

AudioSource::Voice AudioSource::start_voice(AudioClipPtr voice_clip, float volume_scale,
                                            bool is_main) {
    Voice voice;
    voice.id = next_voice_id();
    voice.clip = std::move(voice_clip);
    voice.volume_scale = volume_scale;
    voice.is_main = is_main;
    // every_frame may still run in this frame after the start; advance() compares the number so
    // that this frame's delta is not charged to the new sound.
    voice.started_frame = engine().time().frame;
    voice.sent = settings_for(voice);
    audio_output().play_voice(voice.id, *voice.clip, voice.sent);
    return voice;
}

// --- voices
// ---------------------------------------------------------------------------------------

VoiceSettings AudioSource::settings_for(const Voice& voice) const {
    VoiceSettings settings;
    const float heard = mute_ ? 0.0f : volume_ * voice.volume_scale;
    // The factors multiply: source 0.5, one-shot scale 0.5 and listener 0.5 give 0.125.
    settings.volume = std::clamp(heard, 0.0f, 1.0f) * AudioListener::effective_volume();
    settings.pitch = pitch_;
    settings.loop = voice.is_main && loop_;
    settings.paused = paused_ || AudioListener::pause;
    settings.position = node().position();
    return settings;
}

void AudioSource::sync(Voice& voice) {
    const VoiceSettings now = settings_for(voice);
    if (now == voice.sent) return;
    voice.sent = now;
    audio_output().update_voice(voice.id, now);
}

void AudioSource::sync_all() {
    if (main_) sync(*main_);
    for (Voice& voice : one_shots_)
        sync(voice);
}

// Adds clip seconds, not real ones: at pitch 2 a 3 second clip ends after 1.5 real seconds, and a
// pitch change affects only what is left. A looping main clip keeps its overshoot, so 2.3 in a 2
// second clip becomes 0.3. Length 0 is handled apart because fmod by 0 gives NaN; such a loop
// stays at 0 and never ends.
bool AudioSource::advance(Voice& voice, float real_seconds, uint64_t frame) const {
    if (voice.started_frame == frame) return true;
    voice.position += real_seconds * pitch_;
    const float length = voice.clip->length;
    if (voice.position < length) return true;
    if (!(voice.is_main && loop_)) return false;
    voice.position = length > 0.0f ? std::fmod(voice.position, length) : 0.0f;
    return true;
}

void AudioSource::on_activate() {
    // The first activation comes with add_script, before the builder has set the clip.
    if (play_on_activate && !first_activation()) play();
}

void AudioSource::before_first_frame() {
    // A main clip already started by other code is left alone instead of being restarted.
    if (play_on_activate && !main_) play();
}

void AudioSource::every_frame() {
    const Time& time = engine().time();
    if (!paused_ && !AudioListener::pause) {
        AudioOutput& output = audio_output();
        if (main_ && !advance(*main_, time.unscaled_delta, time.frame)) {
            output.stop_voice(main_->id);
            main_.reset();
        }
        std::erase_if(one_shots_, [&](Voice& voice) {
            if (advance(voice, time.unscaled_delta, time.frame)) return false;
            output.stop_voice(voice.id);
            return true;
        });
    }
    // Runs while paused as well: AudioListener's fields are plain variables that notify nobody, so
    // this is where a change to them is noticed and sent.
    sync_all();
}

}  // namespace vk
