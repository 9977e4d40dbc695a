// The volume keepers: small scripts on the nodes that make sound. Each keeps its channel's
// run-wide volume (GameManager1) in step with the saved one and mutes its node's audio source
// while that channel is silent: the saved volume is 0 or below, or the channel's switch is off.
// The source plays at `loudness` times the saved volume, so the settings' sliders set how loud
// the game is.
//
// A race's pause mutes the race's sources through the AudioSourcesCollector; a keeper whose source
// is held by a pause hands its choice to the collector instead of unmuting it, so the pause holds.
//
// audiopausecsharp and music_sound_on_off are the same keeper under the two names the scenes use.
#pragma once

#include "engine/script.h"

namespace vk {

class AudioSource;
class AudioSourcesCollector;
class PrefStore;

class VolumeKeeper : public Script {
public:
    static constexpr float kFirstVolume = 0.4f;  // what a keeper saves when a volume key is missing

    bool isMusic = false;   // true on a music node, false on an effects node
    float loudness = 1.0f;  // the source's volume at a saved volume of 1

    void on_create() override;
    void before_first_frame() override;
    void every_frame() override { update_value(); }
    void update_value();

    // The missing volume keys become kFirstVolume, and the run-wide volumes with them.
    static void save_missing_volumes(PrefStore& prefs);

private:
    Ref<AudioSource> source_;
    Ref<AudioSourcesCollector> collector_;
};

class audiopausecsharp : public VolumeKeeper {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
};

class music_sound_on_off : public VolumeKeeper {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
};

}  // namespace vk
