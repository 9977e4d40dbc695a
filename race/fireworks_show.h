// FireworksShow: the finish's fireworks, on the Fireworks node that winning switches on. Rockets go
// up one after another beyond the finish arch, each leaving a trail of sparks; at the top of its
// climb each bursts into a ball of sparks in a colour of its own, which then fall and fade. It
// goes on for as long as the node stays on; the first rocket leaves the moment it wakes.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/effects/particle_effect.h"
#include "engine/random.h"
#include "engine/ref.h"

namespace vk {

class ParticleEmitter;

class FireworksShow : public ParticleEffect {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // One rocket a slot, used in turn: its trail on the way up, its shell at the top. A slot is
    // used again only once its last sparks are out.
    std::vector<Ref<ParticleEmitter>> trails;
    std::vector<Ref<ParticleEmitter>> shells;
    float interval = 0.5f;   // seconds between launches
    float rise_time = 1.0f;  // seconds from the ground to the burst
    int sparks_per_shell = 110;
    glm::vec3 area{30.0f, 4.0f, 8.0f};  // where rockets burst, round the point below
    float height = 9.5f;                // metres above the road ...
    float distance_ahead = 24.0f;       // ... and beyond the finish line (near: fog dulls colour)

    void on_activate() override;
    void update_effect(float seconds) override;
    bool real_time() const override { return true; }

    int rockets_launched() const { return launched_; }
    int shells_fired() const { return fired_; }  // rockets that reached the top and burst

private:
    struct Flight {
        size_t slot = 0;
        glm::vec3 from{0.0f};  // the node's local space
        glm::vec3 to{0.0f};
        float age = 0.0f;
    };

    void launch_next();
    void fly(Flight& flight, float seconds);  // bursts the shell at the top
    void burst(const Flight& flight);

    Random random_{2024};
    std::vector<Flight> flights_;
    float timer_ = 0.0f;
    size_t next_ = 0;
    int launched_ = 0;
    int fired_ = 0;
};

}  // namespace vk
