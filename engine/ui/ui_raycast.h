// Pointer raycast: which UI element is on top at a screen point.
//
// Draw order decides: canvases by sort order (ties: the one made first draws first), and inside a
// canvas a parent before its children and earlier siblings before later ones, so what draws last
// is on top and is hit first. The app draws in the same order (canvases_in_draw_order,
// ui_nodes_in_draw_order), which keeps what the player sees and what the pointer hits the same.
//
// An element takes the pointer when its node is active and it has an enabled Image or Text with
// raycast_target set; a Button, Slider or ScrollRect with no Image or Text of its own is hit by its
// rect. A ScrollRect that clips its content also clips hits on it.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace vk {

class Button;
class Canvas;
class Engine;
class SceneNode;
class ScrollRect;
class Slider;

struct UiHit {
    SceneNode* node = nullptr;          // the top-most element under the point
    Canvas* canvas = nullptr;           // the canvas it is drawn on
    Button* button = nullptr;           // the nearest control on it or above, when a Button
    Slider* slider = nullptr;           // the nearest control on it or above, when a Slider
    ScrollRect* scroll_rect = nullptr;  // the nearest ScrollRect on it or above: drags go there

    explicit operator bool() const { return node != nullptr; }
};

// Top-most hit over every active, enabled canvas; empty when the point is over no UI.
UiHit ui_raycast(Engine& engine, glm::vec2 screen_point);

// Active, enabled canvases, first drawn first.
std::vector<Canvas*> canvases_in_draw_order(Engine& engine);
// The active nodes of one canvas, first drawn first; a canvas nested inside is left to itself.
std::vector<SceneNode*> ui_nodes_in_draw_order(const Canvas& canvas);
// Whether this node's own element can take the pointer (its rect and clipping aside).
bool takes_pointer(const SceneNode& node);

}  // namespace vk
