// AudioSourcesCollector: the race's sounds go quiet while the game is paused. The race's sound
// nodes are handed to it as they appear (the music, the countdown, each car's engine note), and
// nodes tagged "All_Audio_Sources" count too. A pause mutes every source on them; the resume gives
// each source back the mute it had before, so a sound muted for its own reasons stays muted.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/script.h"

namespace vk {

class AudioSourcesCollector : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr const char* kTag = "All_Audio_Sources";

    std::vector<Ref<SceneNode>> objects;  // the race's sound nodes; gone ones are dropped on add

    void mute_em_all();
    void UnMute_em_all();  // without a pause before it, nothing
    void Add_Object(SceneNode* obj);
    void Update_AudioPause() {}  // kept for scene events; the pause needs nothing each frame

    bool holds_pause() const { return holding_; }
    // While a pause holds `source`, records `muted` as the mute it gets back at the resume and
    // returns true; otherwise false and the caller sets the mute itself.
    bool keep_own_mute(const AudioSource* source, bool muted);

private:
    struct Silenced {
        Ref<AudioSource> source;
        bool was_muted = false;
    };
    std::vector<Silenced> all;  // what the pause that holds has muted
    bool holding_ = false;
};

}  // namespace vk
