// ParticleEffect: a script that decides, each drawn frame, which of its emitters run and how
// hard — the tyre smoke reads the wheels' slip, the flames the boost. It is asked only when a
// window draws (simulate_particles), so a headless race pays nothing for what nobody sees; tests
// call update_effect themselves and read the emitters' switches.
#pragma once

#include <vector>

#include "engine/script.h"

namespace vk {

class ParticleEffect : public Script {
public:
    ~ParticleEffect() override;

    // Sets the emitters for this frame; `seconds` is the frame's game time (or real time, below).
    virtual void update_effect(float seconds) = 0;
    // Timed on real time, like a celebration that slow motion must not drag out.
    virtual bool real_time() const { return false; }

    // Every effect on an active node.
    static const std::vector<ParticleEffect*>& active();

    void on_activate() override;
    void on_deactivate() override;
    void on_destroy() override;

private:
    void unlist();
    bool listed_ = false;
};

// One drawn frame of every effect and emitter: the effects set their emitters, then every pool
// moves on by `seconds` of game time (0 while paused: everything holds still), or by
// `real_seconds` for those on real time.
void simulate_particles(float seconds, float real_seconds);

}  // namespace vk
