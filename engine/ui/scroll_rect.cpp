/*
 * Scrolls by comparing the screen rects of the viewport and the content, in pixels, and turning
 * the difference into a change of the content's anchored position. Setting a position, dragging
 * and scrolling to a node all hand such a pixel delta to move_content; drags and scrolls to a node
 * then pull the content back inside its limits with clamp_content. During a drag every_frame
 * measures the content's speed, and after it lets that velocity fade while it moves the content
 * itself.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vk {

namespace {

// Also keeps normalized_position from dividing by a zero or tiny overflow.
constexpr float kMinOverflow = 0.001f;  // pixels of content beyond the viewport worth scrolling
constexpr float kRestingSpeed = 1.0f;   // anchored units per second below which the glide stops

// How far the content reaches past the viewport on one axis, in pixels.
float overflow(const UiRect& view, const UiRect& content, int axis) {
    // Negative when the content is the smaller one: a 500 pixel content in a 300 pixel view gives
    // 200, the reverse -200.
    return content.size()[axis] - view.size()[axis];
}

// Screen pixels per anchored unit of a node's position: the scale of its parent's frame.
glm::vec2 position_scale(const SceneNode& node) {
    if (!node.parent()) return glm::vec2(1.0f);
    // The parent's scale, not the node's own, since an anchored position is measured in the
    // parent's frame.
    return ui_frame_of(*node.parent()).scale;
}

}  // namespace

const HandlerTable& ScrollRect::handler_table() {
    static const HandlerTable table("ScrollRect");
    return table;
}

RectTransform* ScrollRect::content_rect() const {
    SceneNode* content_node = content.get();
    return content_node ? content_node->get_script<RectTransform>() : nullptr;
}

glm::vec2 ScrollRect::normalized_position() const {
    const RectTransform* rect = content_rect();
    if (!rect) return glm::vec2(0.0f);
    const UiRect view = ui_screen_rect_of(node());
    const UiRect shown = rect->screen_rect();
    glm::vec2 position(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float reach = overflow(view, shown, axis);
        // With view.min 100, shown.min 40 and a reach of 200 this gives 60 / 200 = 0.3.
        if (reach > kMinOverflow) position[axis] = (view.min[axis] - shown.min[axis]) / reach;
    }
    return position;
}

void ScrollRect::set_normalized_position(glm::vec2 position) {
    const RectTransform* rect = content_rect();
    if (!rect) {
        Log::error("ScrollRect '" + node().name() + "' has no content with a RectTransform");
        return;
    }
    const UiRect view = ui_screen_rect_of(node());
    const UiRect shown = rect->screen_rect();
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float reach = overflow(view, shown, axis);
        // std::clamp would let a NaN through, and it would then stick in the anchored position.
        if (reach <= kMinOverflow || std::isnan(position[axis])) continue;
        const float fraction = std::clamp(position[axis], 0.0f, 1.0f);
        // The inverse of normalized_position: for view.min 100, fraction 0.25 and reach 200, the
        // content's low edge belongs at 50.
        delta[axis] = (view.min[axis] - fraction * reach) - shown.min[axis];
    }
    move_content(delta);
}

void ScrollRect::set_horizontal_normalized_position(float x) {
    set_normalized_position({x, normalized_position().y});
}

void ScrollRect::set_vertical_normalized_position(float y) {
    set_normalized_position({normalized_position().x, y});
}

bool ScrollRect::scrolls(int axis) const {
    const RectTransform* rect = content_rect();
    if (!rect || !(axis == 0 ? horizontal : vertical)) return false;
    return overflow(ui_screen_rect_of(node()), rect->screen_rect(), axis) > kMinOverflow;
}

void ScrollRect::move_content(glm::vec2 screen_delta) {
    RectTransform* rect = content_rect();
    if (!rect) return;
    const glm::vec2 per_unit = position_scale(rect->node());
    // 30 pixels at a scale of 2 become 15 units. An axis scaled to 0 is left alone, as dividing by
    // it would give an infinite position.
    for (int axis = 0; axis < 2; ++axis)
        if (screen_delta[axis] != 0.0f && per_unit[axis] != 0.0f)
            rect->anchored_position[axis] += screen_delta[axis] / per_unit[axis];
}

void ScrollRect::clamp_content() {
    const RectTransform* rect = content_rect();
    if (!rect) return;
    const UiRect view = ui_screen_rect_of(node());
    const UiRect shown = rect->screen_rect();
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (overflow(view, shown, axis) <= kMinOverflow) continue;
        // The content's near edge may not come inside the viewport, nor its far edge.
        if (shown.min[axis] > view.min[axis]) delta[axis] = view.min[axis] - shown.min[axis];
        // At most one of the two tests holds per axis, because content larger than the view cannot
        // have both edges inside it.
        if (shown.max[axis] < view.max[axis]) delta[axis] = view.max[axis] - shown.max[axis];
    }
    move_content(delta);
}

void ScrollRect::scroll_into_view(const SceneNode& target) {
    SceneNode* content_node = content.get();
    if (!content_node || !content_rect()) return;
    bool under = false;
    // The content node itself counts as under the content.
    for (const SceneNode* at = &target; at && !under; at = at->parent())
        under = at == content_node;
    if (!under) return;
    const UiRect view = ui_screen_rect_of(node());
    const UiRect shown = ui_screen_rect_of(target);
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls(axis)) continue;
        // Lists read from the left and from the top (UI y grows upwards): that edge wins when the
        // node is bigger than the view.
        if (axis == 0) {
            if (shown.max.x > view.max.x) delta.x = view.max.x - shown.max.x;
            // Tests the edge as already shifted: in a view 0..100, a node at 150..300 first gets
            // -200, which puts its left edge at -50, so the delta becomes -150 and the node shows
            // from its left edge.
            if (shown.min.x + delta.x < view.min.x) delta.x = view.min.x - shown.min.x;
        } else {
            if (shown.min.y < view.min.y) delta.y = view.min.y - shown.min.y;
            if (shown.max.y + delta.y > view.max.y) delta.y = view.max.y - shown.max.y;
        }
    }
    if (delta == glm::vec2(0.0f)) return;
    // A glide still running would carry the target out of view again.
    velocity_ = glm::vec2(0.0f);
    move_content(delta);
    clamp_content();
}

void scroll_into_view(const SceneNode& node) {
    // The innermost view first, so an outer one then shows the inner view's new place.
    for (SceneNode* above = node.parent(); above; above = above->parent())
        for (ScrollRect* scroll : above->get_scripts<ScrollRect>())
            if (scroll->is_active_and_enabled()) scroll->scroll_into_view(node);
}

void ScrollRect::begin_drag() {
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    if (const RectTransform* rect = content_rect())
        last_content_position_ = rect->anchored_position;
    call_bindings(on_begin_drag, "ScrollRect", node());
}

void ScrollRect::drag_by(glm::vec2 screen_delta) {
    // clamp_content skips axes that do not scroll, so movement let through here would never be
    // pulled back.
    if (!scrolls(0)) screen_delta.x = 0.0f;
    if (!scrolls(1)) screen_delta.y = 0.0f;
    move_content(screen_delta);
    clamp_content();
}

void ScrollRect::end_drag() {
    // Keeps the end bindings from running without a drag, also when on_deactivate has already
    // dropped it.
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = glm::vec2(0.0f);
    call_bindings(on_end_drag, "ScrollRect", node());
}

void ScrollRect::every_frame() {
    RectTransform* rect = content_rect();
    if (!rect) return;
    const float seconds = engine().time().unscaled_delta;
    if (dragging_) {
        // The speed the finger gave the list, smoothed over the last frames.
        if (seconds > 0.0f) {
            const glm::vec2 speed = (rect->anchored_position - last_content_position_) / seconds;
            // A 0.02 s frame takes over a fifth of the new speed, one of 0.1 s or longer all of
            // it. A finger held still thus drains the velocity before release.
            velocity_ += (speed - velocity_) * std::min(seconds * 10.0f, 1.0f);
        }
    } else if (velocity_ != glm::vec2(0.0f)) {
        const float rate =
            std::clamp(std::isnan(deceleration_rate) ? 0.0f : deceleration_rate, 0.0f, 1.0f);
        // Raising to the elapsed time makes the fade independent of the frame rate: at 0.135 two
        // half-second frames each keep about 0.367, together 0.135.
        velocity_ *= std::pow(rate, seconds);
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(velocity_[axis]) < kRestingSpeed || !scrolls(axis)) velocity_[axis] = 0.0f;
        rect->anchored_position += velocity_ * seconds;
        // Taken before clamping, so that a difference afterwards shows which axis hit an end.
        const glm::vec2 moved = rect->anchored_position;
        clamp_content();
        // Hitting an end stops the glide on that axis.
        for (int axis = 0; axis < 2; ++axis)
            if (rect->anchored_position[axis] != moved[axis]) velocity_[axis] = 0.0f;
    }
    // Updated on every path that has content, so the next frame's speed covers just one frame of
    // movement.
    last_content_position_ = rect->anchored_position;
}

// Drops the drag without running the end-drag bindings.
void ScrollRect::on_deactivate() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

}  // namespace vk
