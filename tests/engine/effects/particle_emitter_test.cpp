// The particle pool: it never outgrows its capacity, particles die at their lifetime, bursts
// give exactly their count, the same seed gives the same particles, and nothing moves unless the
// drawn frame simulates it.
#include <gtest/gtest.h>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_emitter.h"
#include "engine/engine.h"

namespace vk {
namespace {

ParticleEmitter* add_emitter(Engine& engine, ParticleSettings settings, const char* name = "fx") {
    SceneNode* node = engine.create_node(name);
    auto* emitter = node->add_script<ParticleEmitter>();
    emitter->settings = settings;
    return emitter;
}

TEST(ParticleEmitter, PoolNeverGrowsPastCapacity) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.capacity = 16;
    settings.rate = 10000.0f;
    settings.lifetime_min = settings.lifetime_max = 10.0f;
    ParticleEmitter* emitter = add_emitter(engine, settings);
    emitter->emitting = true;
    emitter->burst(500);
    for (int frame = 0; frame < 60; ++frame) {
        emitter->simulate(1.0f / 60.0f);
        ASSERT_LE(emitter->live_count(), 16);
    }
    EXPECT_EQ(emitter->live_count(), 16);
    EXPECT_EQ(emitter->particles().capacity(), 16u);  // the pool was made once, never regrown

    // A capacity asked for after the pool exists changes nothing; an absurd one is cut down.
    emitter->settings.capacity = 1000;
    emitter->simulate(0.1f);
    EXPECT_EQ(emitter->capacity(), 16);
    settings.capacity = 1 << 30;
    EXPECT_EQ(add_emitter(engine, settings, "huge")->capacity(), ParticleEmitter::kMaxCapacity);
}

TEST(ParticleEmitter, ParticlesDieAtTheirLifetime) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.lifetime_min = settings.lifetime_max = 0.5f;
    ParticleEmitter* emitter = add_emitter(engine, settings);
    emitter->burst(10);
    emitter->simulate(0.01f);  // born
    ASSERT_EQ(emitter->live_count(), 10);
    emitter->simulate(0.48f);  // 0.49 s old
    EXPECT_EQ(emitter->live_count(), 10);
    emitter->simulate(0.02f);  // 0.51 s old: gone
    EXPECT_EQ(emitter->live_count(), 0);
}

TEST(ParticleEmitter, BurstsEmitExactlyTheirCount) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.capacity = 100;
    settings.lifetime_min = settings.lifetime_max = 5.0f;
    ParticleEmitter* emitter = add_emitter(engine, settings);
    struct Case {
        int burst;
        int live_after;
    };
    // Bursts add up; what the pool cannot hold is dropped, a burst of nothing is no burst.
    for (const Case c : {Case{7, 7}, Case{0, 7}, Case{-3, 7}, Case{30, 37}, Case{500, 100}}) {
        emitter->burst(c.burst);
        emitter->simulate(0.01f);
        EXPECT_EQ(emitter->live_count(), c.live_after) << "after a burst of " << c.burst;
    }
    EXPECT_EQ(emitter->bursts_asked(), 3);

    // Timed bursts: one at switch-on, then one every interval, each of burst_count.
    settings.burst_count = 5;
    settings.burst_interval = 0.25f;
    ParticleEmitter* timed = add_emitter(engine, settings, "timed");
    timed->emitting = true;
    for (int frame = 0; frame < 60; ++frame)
        timed->simulate(1.0f / 60.0f);  // one second: bursts at 0, 0.25, 0.5, 0.75
    EXPECT_EQ(timed->born(), 20);
}

TEST(ParticleEmitter, RateEmitsItsShareOverManyFrames) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.capacity = 1000;
    settings.rate = 45.0f;
    settings.lifetime_min = settings.lifetime_max = 10.0f;
    ParticleEmitter* emitter = add_emitter(engine, settings);
    emitter->emitting = true;
    for (int frame = 0; frame < 120; ++frame)
        emitter->simulate(1.0f / 60.0f);
    EXPECT_NEAR(emitter->born(), 90, 1);  // fractions carry over from frame to frame
    emitter->emitting = false;
    emitter->simulate(1.0f);
    EXPECT_NEAR(emitter->born(), 90, 1);
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.capacity = 50;
    settings.speed_min = 1.0f;
    settings.speed_max = 6.0f;
    settings.spread_degrees = 60.0f;
    settings.emit_radius = 0.5f;
    settings.lifetime_min = 0.5f;
    settings.lifetime_max = 2.0f;
    settings.gravity = {0, -9.81f, 0};
    auto run = [&](uint64_t seed, const char* name) {
        ParticleEmitter* emitter = add_emitter(engine, settings, name);
        emitter->set_seed(seed);
        emitter->burst(40);
        for (int frame = 0; frame < 30; ++frame)
            emitter->simulate(1.0f / 60.0f);
        return emitter->particles();
    };
    const std::vector<Particle> a = run(7, "a"), b = run(7, "b"), c = run(8, "c");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    EXPECT_NE(a.front().position, c.front().position);
}

TEST(ParticleEmitter, BurstsWaitForADrawnFrameAndPausesHold) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.capacity = 8;
    settings.burst_count = 3;
    ParticleEmitter* emitter = add_emitter(engine, settings);
    emitter->burst_on_activate = true;
    emitter->node().set_active(false);
    emitter->node().set_active(true);  // wakes with a burst queued
    for (int frame = 0; frame < 30; ++frame)
        engine.step_frame(1.0 / 60.0);  // frames without a window simulate nothing
    EXPECT_EQ(emitter->queued(), 3);
    EXPECT_EQ(emitter->live_count(), 0);

    simulate_particles(0.0f, 0.02f);  // paused: nothing born, nothing ages
    EXPECT_EQ(emitter->live_count(), 0);
    simulate_particles(0.02f, 0.02f);
    EXPECT_EQ(emitter->live_count(), 3);

    emitter->node().set_active(false);  // a node switched off leaves no particles behind
    EXPECT_EQ(emitter->live_count(), 0);
    EXPECT_TRUE(ParticleEmitter::active().empty());
}

TEST(ParticleEmitter, LocalParticlesRideWithTheNodeWorldOnesStay) {
    Engine engine({.fixed_step = true});
    ParticleSettings settings;
    settings.speed_min = settings.speed_max = 0.0f;
    ParticleEmitter* world = add_emitter(engine, settings, "world");
    settings.space = ParticleSpace::Local;
    ParticleEmitter* local = add_emitter(engine, settings, "local");
    for (ParticleEmitter* e : {world, local}) {
        e->node().set_position({1, 2, 3});
        e->burst(1);
        e->simulate(0.01f);
        e->node().set_position({11, 2, 3});
    }
    EXPECT_EQ(world->world_position(world->particles()[0]), glm::vec3(1, 2, 3));
    EXPECT_EQ(local->world_position(local->particles()[0]), glm::vec3(11, 2, 3));
}

}  // namespace
}  // namespace vk
