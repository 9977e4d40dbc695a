// AudioSource: plays sounds from its node — one main clip (play/stop/pause, may loop) and any
// number of overlapping one-shots — and tells the audio output about each voice.
//
// Rules the game relies on:
//   - Sounds run on real time: a clip ends after length / pitch real seconds, whatever the game's
//     time scale. The clock starts with the frame after the one in which the sound started.
//   - is_playing() is true while the main clip or any one-shot sounds: "only when the source is
//     not playing" checks and voice queues must see one-shots. is_clip_playing() is the main clip.
//   - A muted source keeps playing (and its clock runs) at volume 0.
//   - Pause holds every voice of the source; play() or unpause() releases it. A paused source is
//     not playing. The listener's pause holds voices too but they still count as playing.
//   - Volume and pitch changes, mute, the listener's volume and the node's movement reach the
//     voices that are playing as updates: a looping engine sound whose pitch follows the speed is
//     never restarted.
//   - Turning the source off (deactivating its node, disabling it, destroying it) stops everything.
//     play_on_activate starts the clip on every activation (the first one before the first frame,
//     so a scene builder can set the clip after adding the source).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/script.h"

namespace vk {

class AudioSource : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    AudioSource() = default;
    explicit AudioSource(AudioClipPtr main_clip) : clip(std::move(main_clip)) {}

    AudioClipPtr clip;  // what play() plays; changing it does not touch a playing voice
    bool play_on_activate = false;

    // --- settings (NaN is refused with a log line) ---
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);  // clamped to 0..3; 0 holds the clip where it is
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool mute() const { return mute_; }
    void set_mute(bool mute);

    // --- playing ---
    // Starts `clip` from the beginning (restarting it if it plays). Without a clip, or while the
    // source is off, a log line and nothing else.
    void play();
    // Plays `one_shot` once over whatever plays, at volume × volume_scale (scale clamped to 0..1).
    void play_one_shot(AudioClipPtr one_shot, float volume_scale = 1.0f);
    void stop();  // the main clip and every one-shot
    void pause();
    void unpause();
    bool paused() const { return paused_; }

    bool is_playing() const;
    bool is_clip_playing() const { return main_.has_value() && !paused_; }
    size_t one_shot_count() const { return one_shots_.size(); }
    float time() const { return main_ ? main_->position : 0.0f; }  // seconds into the main clip

    void on_activate() override;
    void before_first_frame() override;
    void every_frame() override;
    void on_deactivate() override { stop(); }
    void on_destroy() override { stop(); }

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        float volume_scale = 1.0f;  // 1 for the main clip
        bool is_main = false;
        float position = 0.0f;       // seconds into the clip
        uint64_t started_frame = 0;  // its clock runs from the next frame on
        VoiceSettings sent;          // what the output was last told
    };

    Voice start_voice(AudioClipPtr voice_clip, float volume_scale, bool is_main);
    VoiceSettings settings_for(const Voice& voice) const;
    void sync(Voice& voice);
    void sync_all();
    // False when the voice has reached its end.
    bool advance(Voice& voice, float real_seconds, uint64_t frame) const;
    std::string describe() const;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    std::optional<Voice> main_;
    std::vector<Voice> one_shots_;
};

}  // namespace vk
