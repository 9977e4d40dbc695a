// RectTransform: where a UI node sits inside its parent's rect.
//
// Like the rest of the UI, it is y-up (anchor (0, 0) is the parent's bottom-left corner). Anchors
// are fractions of the parent rect; the pivot is a fraction of the node's own rect; the anchored
// position is where the pivot sits relative to the anchors' pivot point, and the size delta is what
// the rect adds to the distance between the anchors, all in canvas units. The parent rect is the
// nearest ancestor's RectTransform, or the canvas itself at the root.
//
// The node's local scale (x and y) shrinks or grows the rect about its pivot, and everything
// below it with it, so a panel can scale in and out. The node's own position and rotation play no
// part in the layout: the anchored position is the one place a UI node's position lives.
#pragma once

#include <glm/vec2.hpp>

#include "engine/script.h"
#include "engine/ui/ui_rect.h"

namespace vk {

class Canvas;
class SceneNode;

// One node's layout: its rect in its own frame, and how that frame maps onto the screen.
struct UiFrame {
    UiRect rect;                     // the node's rect in its own frame (canvas units, unscaled)
    glm::vec2 scale{1.0f};           // screen pixels per unit of this frame, both axes
    glm::vec2 offset{0.0f};          // screen position of this frame's origin
    const Canvas* canvas = nullptr;  // the canvas above it; nullptr when there is none

    glm::vec2 to_screen(glm::vec2 point) const { return offset + scale * point; }
    UiRect screen_rect() const {
        return ui_rect_from_corners(to_screen(rect.min), to_screen(rect.max));
    }
};

class RectTransform : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // Fills the parent: anchors at its corners, no size delta.
    void stretch_to_parent();

    // --- layout in the parent's frame ---
    UiFrame frame_in(const UiFrame& parent) const;
    UiRect screen_rect() const;  // pixels, UI space
    glm::vec2 size() const;      // own size in canvas units, before any scale

    glm::vec2 anchor_min{0.5f};  // fraction of the parent rect, 0..1
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};              // fraction of the own rect
    glm::vec2 anchored_position{0.0f};  // pivot relative to the anchors, canvas units
    glm::vec2 size_delta{100.0f};       // own size minus the anchors' span, canvas units
};

// Layout of any node: a Canvas is the root (the whole screen), a RectTransform places itself in
// its parent's frame, and a node with neither shares its parent's rect. A node outside any canvas
// is laid out on the screen at one pixel per unit.
UiFrame ui_frame_of(const SceneNode& node);
inline UiRect ui_screen_rect_of(const SceneNode& node) {
    return ui_frame_of(node).screen_rect();
}

// The canvas a node is laid out in, or nullptr.
Canvas* canvas_of(const SceneNode& node);

}  // namespace vk
