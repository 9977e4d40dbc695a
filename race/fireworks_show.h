// FireworksShow: the finish's fireworks, on the Fireworks node that winning switches on. Shells
// burst one after another in turn above the finish arch, each in a colour of its own, for as long
// as the node stays on; the first is thrown the moment it wakes.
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

    std::vector<Ref<ParticleEmitter>>
        shells;              // used in turn; each one's sparks live less than a round
    float interval = 0.45f;  // seconds between shells
    int sparks_per_shell = 110;
    glm::vec3 area{30.0f, 5.0f, 8.0f};  // where shells burst, round the point below
    float height = 7.0f;                // metres above the road ...
    float distance_ahead = 32.0f;       // ... and beyond the finish line (in the fog, not far)

    void on_activate() override;
    void update_effect(float seconds) override;
    bool real_time() const override { return true; }

    int shells_fired() const { return fired_; }

private:
    void fire_next();

    Random random_{2024};
    float timer_ = 0.0f;
    int next_ = 0;
    int fired_ = 0;
};

}  // namespace vk
