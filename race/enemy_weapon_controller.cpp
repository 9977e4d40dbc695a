/*
 * Turns fire requests into projectiles. start_firing checks that the race has begun, then shoot
 * limits the rate and picks the plain or the rocket branch. Plain bullets are given _target
 * through their enemy_bullet_mover. Rocket guns alternate by draw_mode, which also sets the
 * fire_rate that shoot reads.
 */
#include "race/enemy_weapon_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "race/enemy_bullet_mover.h"
#include "state/run_state.h"

namespace vk {

namespace {

void face(SceneNode& node, glm::vec3 target) {
    const glm::vec3 to = target - node.position();
    if (glm::length(to) > 1e-4f)
        node.set_rotation(glm::quatLookAtLH(glm::normalize(to), glm::vec3(0, 1, 0)));
}

}  // namespace

const HandlerTable& enemy_weapon_controller::handler_table() {
    static const HandlerTable table(
        "enemy_weapon_controller",
        {handler<&enemy_weapon_controller::start_firing>("start_firing"),
         handler<&enemy_weapon_controller::shoot>("shoot"),
         handler<&enemy_weapon_controller::can_fire_change>("can_fire_change")});
    return table;
}

void enemy_weapon_controller::before_first_frame() {
    if (!has_rocket) return;
    // The configured rate is saved before draw_mode overwrites fire_rate; a gun without rockets
    // keeps its own.
    simple_fire_rate = fire_rate;
    rocket_fire_rate = 3.0f;
    draw_mode();
}

void enemy_weapon_controller::draw_mode() {
    // The upper bound is exclusive, so this draws 0 or 1, and the same mode can come up again.
    fire_rocket_on = engine().random().range(0, 2) == 1;
    fire_rate = fire_rocket_on ? rocket_fire_rate : simple_fire_rate;
}

void enemy_weapon_controller::start_firing() {
    // Through the flag and the countdown the gun stays quiet, a car in range or not.
    if (!run_state().is_Race_Begin) return;
    can_fire = true;
    shoot();
    // The turret turns by the scene's own "rotate" decoration, found by its name: the race does
    // not know the menus' scripts.
    if (Turret_gun_Rotate)
        for (Script* turn : Turret_gun_Rotate->get_scripts<Script>())
            if (turn->class_name() == "rotate") turn->set_enabled(true);
}

SceneNode* enemy_weapon_controller::fire_from_muzzle(const Template& projectile,
                                                     bool muzzle_rotation) {
    // Returns null without a template or muzzle points, and also when the point picked is an empty
    // reference.
    if (!projectile || bullet_pos.empty()) return nullptr;
    const int pick = engine().random().range(0, static_cast<int>(bullet_pos.size()));
    const SceneNode* point = bullet_pos[pick].get();
    if (!point) return nullptr;
    return spawn(projectile, point->position(),
                 muzzle_rotation ? point->rotation() : glm::quat(1, 0, 0, 0));
}

void enemy_weapon_controller::shoot() {
    const float now = static_cast<float>(engine().time().game_time);
    // fire_rate is the gap in seconds between shots: at 0.04, a shot at 10.00 blocks the next
    // until the clock is past 10.04.
    if (!(now > next_fire_time + fire_rate)) return;
    // Stamped before spawning, so an attempt that produces no projectile still uses up the
    // interval.
    next_fire_time = now;
    if (!has_rocket) {
        SceneNode* bullet = fire_from_muzzle(bullet_prefab, false);
        if (!bullet) return;
        if (auto* mover = bullet->get_script<enemy_bullet_mover>()) {
            mover->set_enabled(true);
            mover->target = _target;
        }
        if (Turret_gun_lookat) face(*Turret_gun_lookat, _target);
        // The bullet was spawned unrotated, so it is turned to the target here.
        face(*bullet, _target);
        if (SceneNode* sound = find_with_tag("interactive_sound")) send_message(sound, "play_fire");
        if (muzzle && MuzzleOuter)
            spawn(muzzle, MuzzleOuter->position(), node().rotation(), MuzzleOuter.get());
        return;
    }
    // The rocket gun's projectiles keep the target their templates were given.
    if (fire_rocket_on) {
        fire_from_muzzle(rocket_prefab, false);
        number_of_fire = 0;
        // A rocket mode lasts one shot, then the mode is drawn afresh.
        draw_mode();
        return;
    }
    fire_from_muzzle(bullet_prefab, true);
    number_of_fire += 1;
    bullet_counter += 1;
    can_fire_change(kBulletsPerBurst);
}

// Below max nothing changes; at 50 the count restarts and a draw follows, which may bring another
// 50 bullets.
void enemy_weapon_controller::can_fire_change(int max) {
    if (number_of_fire < max) return;
    number_of_fire = 0;
    draw_mode();
}

}  // namespace vk
