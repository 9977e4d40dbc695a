/*
 * Runs once before the first frame, measuring the parent zone's collider and moving the parts of
 * the child "checkpoint_gate" to suit. Without a collider, a gate or a usable width, the model
 * stays as it was built.
 */
#include "race/checkpoint_gate.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& checkpoint_gate_fit::handler_table() {
    static const HandlerTable table("checkpoint_gate_fit");
    return table;
}

void checkpoint_gate_fit::before_first_frame() {
    SceneNode* zone = node().parent();
    const Collider* collider = zone ? zone->get_script<Collider>() : nullptr;
    SceneNode* gate = node().find_child("checkpoint_gate");
    if (!collider || !gate) return;
    const glm::vec3 size = collider->size;
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f) return;
    // The zone stands on the road: its bottom face is the road's top.
    gate->set_local_position(
        {collider->center.x, collider->center.y - size.y * 0.5f, collider->center.z});
    // A zone 10 wide gives half = 5.4: posts at -5.4 and 5.4, and a banner scaled by 10.8 / 14,
    // about 0.77.
    const float half = size.x * 0.5f + 0.4f;  // posts just outside the zone, clear of the road
    if (SceneNode* post = gate->find_child("post_left"))
        post->set_local_position({-half, 0.0f, 0.0f});
    if (SceneNode* post = gate->find_child("post_right"))
        post->set_local_position({half, 0.0f, 0.0f});
    if (SceneNode* banner = gate->find_child("banner")) {
        const glm::vec3 at = banner->local_position();
        // Lifted when too low, never lowered: with size.y 4, a banner at 3 goes up to 4.5.
        banner->set_local_position({0.0f, std::max(at.y, size.y + 0.5f), at.z});
        banner->set_local_scale({half * 2.0f / std::max(model_width, 0.1f), 1.0f, 1.0f});
    }
}

}  // namespace vk
