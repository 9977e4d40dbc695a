// ParticleEmitter: a script on a node that throws out small camera-facing sprites — smoke, dust,
// sparks, flames, fireworks. It keeps them in a pool of fixed size, made once, so a long slide or
// a pile of bursts never allocates and never grows past `capacity`.
//
// Nothing moves on its own: simulate() advances the pool, and only the window calls it (through
// simulate_particles, once per drawn frame). A headless race keeps the emitter's switches and its
// queued bursts, which is all a test needs to see that an effect went on.
//
// Particles in world space stay where they were thrown while the node moves on (tyre smoke left
// behind); in local space they ride with the node (an exhaust flame).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/random.h"
#include "engine/render/color.h"
#include "engine/script.h"

namespace vk {

enum class ParticleBlend { Alpha, Additive };  // smoke and dust cover; fire and sparks add light
enum class ParticleSpace { World, Local };

struct ParticleSettings {
    int capacity = 64;            // most particles alive at once; fixed when the pool is made
    float rate = 0.0f;            // particles a second while emitting
    int burst_count = 0;          // particles in each timed burst
    float burst_interval = 0.0f;  // seconds between timed bursts while emitting; 0: none
    float lifetime_min = 1.0f;    // seconds, each particle picks one in the range
    float lifetime_max = 1.0f;
    float speed_min = 0.0f;  // metres a second at birth
    float speed_max = 1.0f;
    glm::vec3 direction{0, 1, 0};   // the cone's axis, in the node's space
    float spread_degrees = 30.0f;   // the cone's half angle; 180 throws all round
    float emit_radius = 0.0f;       // born anywhere within this ball round the node
    glm::vec3 gravity{0.0f};        // metres a second squared, in world space
    float drag = 0.0f;              // share of the speed lost per second
    float size_start = 0.5f;        // metres across at birth ...
    float size_end = 1.0f;          // ... and at death
    Color color_start{1, 1, 1, 1};  // at birth ...
    Color color_end{1, 1, 1, 0};    // ... and at death (alpha 0 fades out)
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleSpace space = ParticleSpace::World;
    bool real_time = false;  // moves on real time: slow motion does not hold it back
};

struct Particle {
    glm::vec3 position{0.0f};  // world, or the node's local space (see ParticleSpace)
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float shade = 1.0f;  // a little brightness of its own, so a cloud is not one flat colour
};

class ParticleEmitter : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }
    ParticleEmitter() = default;
    ~ParticleEmitter() override;

    // Most pool slots any emitter gets: a content mistake cannot ask for a huge pool.
    static constexpr int kMaxCapacity = 2048;

    ParticleSettings settings;
    bool emitting = false;           // the rate and the timed bursts run while set
    bool burst_on_activate = false;  // throws one burst of burst_count when the node wakes

    // Queues `count` particles for the next simulate(); more than the pool holds is cut to it.
    void burst(int count);
    // Seeds this emitter's own random numbers: the same seed and steps give the same particles.
    void set_seed(uint64_t seed) { random_.set_seed(seed); }

    // Advances the pool by `seconds` of game time: ages and moves particles, drops the dead, then
    // births the rate's share, the timed bursts and the queued ones. Nothing happens for 0.
    void simulate(float seconds);
    void clear();  // every particle gone, nothing queued

    // The pool's size: made at the first simulate() from settings.capacity, then fixed.
    int capacity() const;
    const std::vector<Particle>& particles() const { return particles_; }
    int live_count() const { return static_cast<int>(particles_.size()); }
    int queued() const { return queued_; }
    int bursts_asked() const { return bursts_asked_; }  // burst() calls since the node was made
    int born() const { return born_; }                  // particles emitted so far

    // Size and colour of a particle now, from the settings' start and end values.
    float size_of(const Particle& particle) const;
    Color color_of(const Particle& particle) const;
    // World position of a particle (local ones through the node's transform).
    glm::vec3 world_position(const Particle& particle) const;

    // Every emitter on an active node, for the simulation and the renderer.
    static const std::vector<ParticleEmitter*>& active();

    void on_activate() override;
    void on_deactivate() override;
    void on_destroy() override;

private:
    void make_pool();
    void emit(int count);
    void unlist();

    Random random_;
    std::vector<Particle> particles_;
    int capacity_ = 0;  // 0 until the pool is made (the settings are filled in after add_script)
    float rate_carry_ = 0.0f;
    float burst_timer_ = 0.0f;
    int queued_ = 0;
    int bursts_asked_ = 0;
    int born_ = 0;
    bool listed_ = false;
};

}  // namespace vk
