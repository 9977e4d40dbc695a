// AudioOutput: the seam between the audio model and whatever makes sound. Sources describe their
// voices here; the app plugs in a mixer, tests plug in a recorder, and by default nothing sounds.
//
// A voice is one playing sound: a source's main clip or one of its one-shots. Its id is unique for
// the run. stop_voice also comes when the model's clock says a clip has ended, so the output may
// find that voice already silent.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"

namespace vk {

using VoiceId = uint64_t;

struct VoiceSettings {
    float volume = 1.0f;  // 0..1, everything applied: source, one-shot scale, mute, listener
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;       // the source or the listener is paused
    glm::vec3 position{0.0f};  // the source node's world position

    bool operator==(const VoiceSettings&) const = default;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play_voice(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) {}
    // Same voice, new settings: an engine sound whose pitch follows the speed keeps playing.
    virtual void update_voice(VoiceId voice, const VoiceSettings& settings) {}
    virtual void stop_voice(VoiceId voice) {}
};

// The output sources talk to: the one plugged in, or one that does nothing.
AudioOutput& audio_output();
// nullptr goes back to silence. The caller keeps the output alive while it is plugged in.
void set_audio_output(AudioOutput* output);

VoiceId next_voice_id();

}  // namespace vk
