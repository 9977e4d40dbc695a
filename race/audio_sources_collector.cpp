/*
 * Keeps a list of sound nodes and, from mute_em_all to UnMute_em_all, a record of each muted
 * source with the mute it had before. holding_ marks that span and turns a repeated pause or a
 * stray resume into nothing. During it, keep_own_mute changes the record and leaves the source
 * silent.
 */
#include "race/audio_sources_collector.h"

#include <algorithm>

#include "engine/engine.h"

namespace vk {

const HandlerTable& AudioSourcesCollector::handler_table() {
    static const HandlerTable table(
        "AudioSourcesCollector",
        {handler<&AudioSourcesCollector::mute_em_all>("mute_em_all"),
         handler<&AudioSourcesCollector::UnMute_em_all>("UnMute_em_all"),
         handler<&AudioSourcesCollector::Add_Object>("Add_Object"),
         handler<&AudioSourcesCollector::Update_AudioPause>("Update_AudioPause")});
    return table;
}

// A null adds nothing but still clears out the nodes that have gone.
void AudioSourcesCollector::Add_Object(SceneNode* obj) {
    std::erase_if(objects, [](const Ref<SceneNode>& kept) { return !kept; });
    if (!obj) return;
    for (const Ref<SceneNode>& kept : objects)
        if (kept.get() == obj) return;
    objects.emplace_back(obj);
}

void AudioSourcesCollector::mute_em_all() {
    // A second pause before the resume would record the first one's silence as the sources' own.
    if (holding_) return;
    holding_ = true;
    all.clear();
    std::vector<SceneNode*> nodes;
    for (const Ref<SceneNode>& kept : objects)
        if (kept) nodes.push_back(kept.get());
    // A node both listed and tagged must be visited once: a second visit would record the pause's
    // own mute as was_muted, and the resume would leave the source silent.
    for (SceneNode* tagged : find_all_with_tag(kTag))
        if (std::find(nodes.begin(), nodes.end(), tagged) == nodes.end()) nodes.push_back(tagged);
    for (SceneNode* node : nodes)
        for (AudioSource* source : node->get_scripts<AudioSource>()) {
            all.push_back({source, source->mute()});
            source->set_mute(true);
        }
}

void AudioSourcesCollector::UnMute_em_all() {
    if (!holding_) return;
    holding_ = false;
    for (const Silenced& silenced : all)
        if (silenced.source) silenced.source->set_mute(silenced.was_muted);
    all.clear();
}

// Also false for a source that joined after the pause began, since mute_em_all records only what
// it finds at that moment.
bool AudioSourcesCollector::keep_own_mute(const AudioSource* source, bool muted) {
    if (!holding_ || !source) return false;
    for (Silenced& silenced : all)
        if (silenced.source.get() == source) {
            silenced.was_muted = muted;
            return true;
        }
    return false;
}

}  // namespace vk
