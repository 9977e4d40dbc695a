// enemy_bullet_mover: a bullet or rocket flying straight at a point; it damages the computer car
// it hits.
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

    float damage = 10.0f;
    glm::vec3 target{0};
    Template HitParticles;

    void every_frame() override;
    void on_trigger_enter(SceneNode& other) override;
};

}  // namespace vk
