// The particles' share of a drawn frame on the CPU: every emitter of a busy moment (a car with
// all four tyres smoking, both flames, sparks, a wreck's burst and the fireworks) moved on by one
// frame. The window adds this to its frame; the headless race never pays it.
#include <benchmark/benchmark.h>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"
#include "scenes/effect_nodes.h"

namespace vk {
namespace {

void BM_ParticlesBusyFrame(benchmark::State& state) {
    Engine engine({.fixed_step = true});
    SceneNode* car = engine.create_node("car");
    add_car_effects(*car);
    SceneNode* wreck = engine.create_node("wreck");
    add_explosion_effect(*wreck);
    SceneNode* fireworks = engine.create_node("fireworks");
    add_fireworks(*fireworks);
    for (ParticleEmitter* emitter : ParticleEmitter::active()) {
        emitter->emitting = true;
        emitter->settings.burst_interval = 1.0f;  // the wreck keeps bursting, as a worst case
    }
    for (int frame = 0; frame < 120; ++frame)  // pools full
        simulate_particles(1.0f / 60.0f, 1.0f / 60.0f);
    int live = 0;
    for (const ParticleEmitter* emitter : ParticleEmitter::active())
        live += emitter->live_count();
    for (auto _ : state) {
        simulate_particles(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = live;
}
BENCHMARK(BM_ParticlesBusyFrame);

}  // namespace
}  // namespace vk
