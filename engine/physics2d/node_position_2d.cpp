/*
 * Converts between nodes and 2D physics coordinates, taking the UI frame for nodes with a
 * RectTransform and the ordinary transform for the rest.
 */
#include "engine/physics2d/node_position_2d.h"

#include "engine/scene_node.h"
#include "engine/ui/rect_transform.h"

namespace vk {

namespace {

const RectTransform* ui_rect_of(const SceneNode& node) {
    return node.get_script<RectTransform>();
}

}  // namespace

glm::vec3 world_position_2d(const SceneNode& node) {
    if (const RectTransform* rect = ui_rect_of(node)) {
        const UiFrame frame = ui_frame_of(node);
        // The pivot is a fraction of the rect: min 10, size 40 and pivot 0.5 give 30.
        const glm::vec2 pivot_point = frame.rect.min + frame.rect.size() * rect->pivot;
        const glm::vec2 screen = frame.to_screen(pivot_point);
        return {screen.x, screen.y, 0.0f};
    }
    return node.position();
}

void set_world_position_2d(SceneNode& node, glm::vec3 position) {
    if (RectTransform* rect = node.get_script<RectTransform>()) {
        const glm::vec3 now = world_position_2d(node);
        // Anchored units are the parent frame's: that frame's scale turns them into pixels.
        const glm::vec2 per_unit =
            node.parent() ? ui_frame_of(*node.parent()).scale : glm::vec2(1.0f);
        // Applies the move as a difference, so at scale 2 a shift of 10 pixels adds 5 units; an
        // axis with zero scale is left alone, avoiding a division by zero.
        for (int axis = 0; axis < 2; ++axis)
            if (per_unit[axis] != 0.0f)
                rect->anchored_position[axis] += (position[axis] - now[axis]) / per_unit[axis];
        return;
    }
    node.set_position(position);
}

glm::vec2 world_scale_2d(const SceneNode& node) {
    if (ui_rect_of(node)) return ui_frame_of(node).scale;
    glm::vec2 scale(1.0f);
    // Multiplies scales up to the root: 2 under a parent of 3 gives 6.
    for (const SceneNode* at = &node; at; at = at->parent())
        scale *= glm::vec2(at->local_scale());
    return scale;
}

}  // namespace vk
