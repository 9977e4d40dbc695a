/*
 * Keeps one audio source's volume and mute in line with the saved settings by working them out
 * afresh on each update. Missing keys are filled in first, so the first update already finds a
 * value to read.
 */
#include "race/volume_keeper.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "race/audio_sources_collector.h"
#include "race/saved_volumes.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

void VolumeKeeper::save_missing_volumes(PrefStore& prefs) {
    if (!prefs.has(keys::sound_value)) {
        prefs.set_float(keys::sound_value, kFirstVolume);
        run_state().sound_volume = kFirstVolume;
    }
    if (!prefs.has(keys::music_value)) {
        prefs.set_float(keys::music_value, kFirstVolume);
        run_state().music_volume = kFirstVolume;
    }
}

void VolumeKeeper::on_create() {
    save_missing_volumes(engine().prefs());
    update_value();
}

void VolumeKeeper::before_first_frame() {
    // The race's collector is built with the scene, so it is there by now when there is one.
    const std::vector<AudioSourcesCollector*> collectors =
        engine().find_scripts<AudioSourcesCollector>();
    // Until this is set, update_value mutes the source directly.
    collector_ = collectors.empty() ? nullptr : collectors.front();
    update_value();
}

void VolumeKeeper::update_value() {
    const PrefStore& prefs = engine().prefs();
    // A reference into the run state: assigning to it below changes the volume shared by the whole
    // run, not a local copy.
    float& volume = isMusic ? run_state().music_volume : run_state().sound_volume;
    if (auto saved = saved_volume(prefs, isMusic ? keys::music_value : keys::sound_value))
        volume = *saved;

    // Looked up again on each update until the node has a source, then kept.
    if (!source_) source_ = node().get_script<AudioSource>();
    AudioSource* source = source_.get();
    if (!source) return;
    const bool silent = volume <= 0.0f || channel_switched_off(prefs, isMusic);
    // A loudness of 0.5 at a saved volume of 0.4 plays at 0.2.
    source->set_volume(loudness * volume);
    // The collector is asked before the mute is touched; once it has taken the choice, setting the
    // mute here would break the pause's hold.
    if (collector_ && collector_->keep_own_mute(source, silent)) return;
    source->set_mute(silent);
}

const HandlerTable& audiopausecsharp::handler_table() {
    static const HandlerTable table("audiopausecsharp",
                                    {handler<&audiopausecsharp::update_value>("update_value")});
    return table;
}

const HandlerTable& music_sound_on_off::handler_table() {
    static const HandlerTable table("music_sound_on_off",
                                    {handler<&music_sound_on_off::update_value>("update_value")});
    return table;
}

}  // namespace vk
