/*
 * Turns its node toward the player by a fixed share of the remaining rotation each frame, without
 * moving it.
 */
#include "race/look_at_player.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"

namespace vk {

void look_at_player::before_first_frame() {
    player = engine().find_with_tag("Player");
}

void look_at_player::every_frame() {
    if (!player) return;
    const glm::vec3 to_player = player->position() - node().position();
    const float distance = glm::length(to_player);
    if (!(distance > 1e-4f) || !std::isfinite(distance)) return;  // on top of it: no way to look
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Looking almost straight up or down, the usual up vector is nearly parallel to the view and
    // gives no usable sideways axis.
    if (std::abs(glm::dot(to_player / distance, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::quat look = glm::quatLookAtLH(to_player / distance, up);
    node().set_rotation(glm::normalize(glm::slerp(node().rotation(), look, kTurnShare)));
}

}  // namespace vk
