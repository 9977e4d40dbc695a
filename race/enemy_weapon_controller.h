// enemy_weapon_controller: the gun on the player's car. It fires at the computer car its aim zone
// (checkAI) points it at, never before the race has begun; a rocket gun switches between rockets
// and bursts of bullets.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/script.h"
#include "engine/template.h"

namespace vk {

class enemy_weapon_controller : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr int kBulletsPerBurst = 50;  // a rocket gun's bullets before it draws again

    bool can_fire = false;
    float next_fire_time = 0.0f;  // game time of the last shot
    float simple_fire_rate = 0.0f, rocket_fire_rate = 0.0f;
    bool fire_rocket_on = false;
    int number_of_fire = 0;  // shots in the current mode
    int bullet_counter = 0;
    glm::vec3 _target{0};  // where to shoot, set by the aim zone
    float fire_rate = 0.04f;
    Template muzzle, bullet_prefab, rocket_prefab;
    Ref<SceneNode> MuzzleOuter;
    std::vector<Ref<SceneNode>> bullet_pos;  // muzzle points
    bool has_rocket = false;
    Ref<SceneNode> Turret_gun_Rotate, Turret_gun_lookat;

    void before_first_frame() override;
    void start_firing();
    void shoot();
    void can_fire_change(int max);

private:
    void draw_mode();
    SceneNode* fire_from_muzzle(const Template& projectile, bool muzzle_rotation);
};

}  // namespace vk
