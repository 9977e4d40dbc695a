// An audio output for tests that writes down every call, the way the app's mixer would receive
// them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace vk {

class RecordingOutput : public AudioOutput {
public:
    struct Call {
        std::string kind;  // "play", "update" or "stop"
        VoiceId voice = 0;
        std::string clip;  // play only
        VoiceSettings settings;
    };

    void play_voice(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings) override {
        calls.push_back({"play", voice, clip.name, settings});
    }
    void update_voice(VoiceId voice, const VoiceSettings& settings) override {
        calls.push_back({"update", voice, "", settings});
    }
    void stop_voice(VoiceId voice) override { calls.push_back({"stop", voice, "", {}}); }

    int count(const std::string& kind) const {
        int n = 0;
        for (const Call& call : calls)
            n += call.kind == kind;
        return n;
    }
    const Call& last() const { return calls.back(); }

    // The clips started, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const Call& call : calls)
            if (call.kind == "play") names.push_back(call.clip);
        return names;
    }
    int plays_of(const std::string& clip) const {
        int n = 0;
        for (const Call& call : calls)
            n += call.kind == "play" && call.clip == clip;
        return n;
    }

    std::vector<Call> calls;
};

}  // namespace vk
