/*
 * Computes layout on demand and stores no result. ui_frame_of climbs from a node to its canvas, or
 * to the root of the tree if there is none, and on the way back each RectTransform places itself
 * in its parent's frame through frame_in. Scale and offset accumulate in the frame, while the rect
 * stays unscaled until screen pixels are asked for.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene_node.h"
#include "engine/ui/canvas.h"

namespace vk {

const HandlerTable& RectTransform::handler_table() {
    static const HandlerTable table("RectTransform");
    return table;
}

void RectTransform::stretch_to_parent() {
    anchor_min = glm::vec2(0.0f);
    anchor_max = glm::vec2(1.0f);
    anchored_position = glm::vec2(0.0f);
    size_delta = glm::vec2(0.0f);
}

UiFrame RectTransform::frame_in(const UiFrame& parent) const {
    const glm::vec2 parent_size = parent.rect.size();
    const glm::vec2 anchors_min = parent.rect.min + parent_size * anchor_min;
    const glm::vec2 anchors_max = parent.rect.min + parent_size * anchor_max;
    // Anchors 0 and 1 in a parent 800 wide with a size delta of -40 give 760; equal anchors span
    // 0, so the size delta is the whole size.
    const glm::vec2 own_size = (anchors_max - anchors_min) + size_delta;
    const glm::vec2 pivot_point =
        anchors_min + (anchors_max - anchors_min) * pivot + anchored_position;

    // Scaling about the pivot: the pivot stays where it is, everything else moves towards it.
    const glm::vec3 node_scale = node().local_scale();
    const glm::vec2 scale(node_scale.x, node_scale.y);

    UiFrame frame;
    frame.rect = {pivot_point - own_size * pivot, pivot_point + own_size * (1.0f - pivot)};
    frame.scale = parent.scale * scale;
    // Keeps the pivot's screen point fixed: parent scale 2, offset 0, pivot at 100 and own scale
    // 0.5 give offset 100, and 100 + 1 * 100 is still 200.
    frame.offset = parent.offset + parent.scale * pivot_point * (1.0f - scale);
    frame.canvas = parent.canvas;
    return frame;
}

UiRect RectTransform::screen_rect() const {
    return ui_screen_rect_of(node());
}

glm::vec2 RectTransform::size() const {
    return ui_frame_of(node()).rect.size();
}

UiFrame ui_frame_of(const SceneNode& node) {
    if (const Canvas* canvas = node.get_script<Canvas>()) {
        UiFrame root;
        root.rect = {glm::vec2(0.0f), canvas->size_in_units()};
        root.scale = glm::vec2(canvas->scale_factor());
        root.canvas = canvas;
        return root;
    }
    UiFrame parent;
    if (node.parent()) {
        parent = ui_frame_of(*node.parent());
    } else {
        parent.rect = {glm::vec2(0.0f), Canvas::screen_size()};
    }
    const RectTransform* own = node.get_script<RectTransform>();
    return own ? own->frame_in(parent) : parent;
}

Canvas* canvas_of(const SceneNode& node) {
    for (const SceneNode* at = &node; at; at = at->parent())
        if (Canvas* canvas = at->get_script<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace vk
