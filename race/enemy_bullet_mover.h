// enemy_bullet_mover: a bullet or rocket flying straight at a point; it damages the computer car
// it hits. One that reaches its point without a hit lingers a moment, then goes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class enemy_bullet_mover : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kSpeed = 150;  // units a second
    // A miss stays this long at its point (a rocket's smoke, a spent bullet), then goes; no
    // projectile outlives kMostSeconds, so a target point out of reach never keeps one for ever.
    static constexpr float kLingerSeconds = 3.0f;
    static constexpr float kMostSeconds = 12.0f;

    float damage = 10.0f;
    glm::vec3 target{0};
    Template HitParticles;
    float age = 0.0f;            // game seconds since it was fired
    float at_target_for = 0.0f;  // game seconds since it reached its point

    void every_frame() override;
    void on_trigger_enter(SceneNode& other) override;
};

}  // namespace vk
