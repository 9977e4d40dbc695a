/*
 * Flies a projectile to a fixed target point and destroys it on a hit, after a linger at the
 * point, or by age.
 */
#include "race/enemy_bullet_mover.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"

namespace vk {

const HandlerTable& enemy_bullet_mover::handler_table() {
    static const HandlerTable table("enemy_bullet_mover");
    return table;
}

void enemy_bullet_mover::every_frame() {
    const glm::vec3 at = node().position();
    const glm::vec3 to_target = target - at;
    const float distance = glm::length(to_target);
    const float delta = engine().time().delta;
    const float step = kSpeed * delta;
    age += delta;
    // Distance is measured before this frame's move, so the linger starts counting the frame after
    // arrival.
    if (distance <= 1e-4f) at_target_for += delta;
    if (at_target_for >= kLingerSeconds || age >= kMostSeconds) {
        destroy(&node());
        return;
    }
    // With a delta of 0.02 the step is 3: from 10 units away it covers 3, from 2 away it lands
    // exactly on the target instead of overshooting.
    node().set_position(distance <= step ? target : at + to_target / distance * step);
    if (distance > 1e-4f)
        node().set_rotation(glm::quatLookAtLH(to_target / distance, glm::vec3(0, 1, 0)));
}

void enemy_bullet_mover::on_trigger_enter(SceneNode& other) {
    // Anything without this tag is ignored and the flight goes on.
    if (other.tag() != "AI_Car") return;
    send_message(&other, "make_damage", damage);
    if (SceneNode* sound = find_with_tag("interactive_sound")) send_message(sound, "play_hit");
    if (HitParticles) spawn(HitParticles, node().position(), glm::quat(1, 0, 0, 0), other.parent());
    destroy(&node());
}

}  // namespace vk
