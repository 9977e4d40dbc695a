/*
 * Places the disc's children on a circle from its current z angle, on activation and again every
 * frame.
 */
#include "economy/wheel_sector_ring.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/scene_node.h"
#include "engine/ui/rect_transform.h"

namespace vk {

const HandlerTable& wheel_sector_ring::handler_table() {
    static const HandlerTable table("wheel_sector_ring");
    return table;
}

void wheel_sector_ring::place() {
    const float degrees = node().local_euler_angles().z;
    for (size_t k = 0; k < node().child_count(); ++k) {
        auto* tile = node().child(k)->get_script<RectTransform>();
        if (!tile) continue;
        // With radius 150, child 0 sits at 120 degrees, (-75, 130), when unturned; at -30 it
        // reaches (0, 150).
        const float angle = glm::radians(tile_angle(static_cast<int>(k), degrees));
        tile->anchored_position = {radius * std::cos(angle), radius * std::sin(angle)};
    }
}

}  // namespace vk
