// ScrollRect: a viewport (this node's rect) that shows part of a larger content node, moved by
// dragging, with a little glide after the finger lets go.
//
// The normalized position is 0..1 on each axis: 0 shows the content's left / bottom edge, 1 its
// right / top edge. Content is always kept inside those limits (no elastic overshoot); on an axis
// where the content is no larger than the viewport there is nothing to scroll and the position
// reads 0. The glide runs on real time, so lists still coast while the game is paused.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ref.h"
#include "engine/script.h"
#include "engine/ui/ui_binding.h"

namespace vk {

class RectTransform;
class SceneNode;

class ScrollRect : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- position ---
    glm::vec2 normalized_position() const;
    // Moves the content to that position on the scrollable axes (clamped to 0..1). Without
    // content it writes an error and does nothing.
    void set_normalized_position(glm::vec2 position);
    float horizontal_normalized_position() const { return normalized_position().x; }
    float vertical_normalized_position() const { return normalized_position().y; }
    void set_horizontal_normalized_position(float x);
    void set_vertical_normalized_position(float y);

    // --- dragging (UiInput drives these) ---
    void begin_drag();                     // runs the begin-drag bindings
    void drag_by(glm::vec2 screen_delta);  // moves the content by that many pixels, clamped
    void end_drag();                       // runs the end-drag bindings; the glide takes over
    bool dragging() const { return dragging_; }

    // Scrolls the least that brings `node` (somewhere under the content) wholly into the view, on
    // the axes that scroll; a node bigger than the view shows its left or top edge. Nothing happens
    // when it is in view already or not under the content.
    void scroll_into_view(const SceneNode& node);

    glm::vec2 velocity() const { return velocity_; }  // content anchored units per second
    void stop_movement() { velocity_ = glm::vec2(0.0f); }

    void every_frame() override;
    void on_deactivate() override;

    // Bindings a scene hangs on the drag (a list that glides to a level stops when a drag begins).
    std::vector<UiBinding> on_begin_drag;
    std::vector<UiBinding> on_end_drag;

    Ref<SceneNode> content;  // must carry a RectTransform
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float deceleration_rate = 0.135f;  // fraction of the speed left after one second
    bool clip_content = true;          // content outside the viewport is neither drawn nor hit

private:
    RectTransform* content_rect() const;
    bool scrolls(int axis) const;
    void move_content(glm::vec2 screen_delta);
    void clamp_content();

    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 last_content_position_{0.0f};
};

// Scrolls every scroll view above `node` so that it shows the node: the keys' focus never rests
// on a button the player cannot see.
void scroll_into_view(const SceneNode& node);

}  // namespace vk
