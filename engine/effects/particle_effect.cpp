/*
 * Keeps the list of active effects and steps effects and emitters for a drawn frame. listed_
 * mirrors membership, so a repeated activation adds no second entry and unlist() can be called
 * from deactivation, destruction and the destructor in turn.
 */
#include "engine/effects/particle_effect.h"

#include <algorithm>

#include "engine/effects/particle_emitter.h"

namespace vk {

namespace {
std::vector<ParticleEffect*>& active_list() {
    static std::vector<ParticleEffect*> list;
    return list;
}
}  // namespace

ParticleEffect::~ParticleEffect() {
    unlist();
}

const std::vector<ParticleEffect*>& ParticleEffect::active() {
    return active_list();
}

void ParticleEffect::on_activate() {
    if (!listed_) active_list().push_back(this);
    listed_ = true;
}

void ParticleEffect::on_deactivate() {
    unlist();
}

void ParticleEffect::on_destroy() {
    unlist();
}

void ParticleEffect::unlist() {
    if (!listed_) return;
    auto& list = active_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

void simulate_particles(float seconds, float real_seconds) {
    // Copies: an effect or emitter may switch a node off while the list is walked.
    const std::vector<ParticleEffect*> effects = ParticleEffect::active();
    // Each copied pointer is looked up in the live list before use, since an earlier effect may
    // have unlisted it; one activated during the walk waits for the next call.
    for (ParticleEffect* effect : effects)
        if (std::find(ParticleEffect::active().begin(), ParticleEffect::active().end(), effect) !=
            ParticleEffect::active().end())
            effect->update_effect(effect->real_time() ? real_seconds : seconds);
    // Copied only after the effects have run, so emitters they switched on move in this same call.
    const std::vector<ParticleEmitter*> emitters = ParticleEmitter::active();
    for (ParticleEmitter* emitter : emitters)
        if (std::find(ParticleEmitter::active().begin(), ParticleEmitter::active().end(),
                      emitter) != ParticleEmitter::active().end())
            emitter->simulate(emitter->settings.real_time ? real_seconds : seconds);
}

}  // namespace vk
