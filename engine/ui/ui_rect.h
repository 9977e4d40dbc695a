// UiRect: an axis-aligned rectangle of the UI, and the one flip between UI space and the window.
//
// UI space is pixels from the bottom-left corner of the window with +Y up, the same way up as the
// scene, so a script that moves a panel "up" adds to y. SDL's mouse and ImGui's draw lists count
// from the top-left with +Y down: the app converts once, at its edge, with the two helpers below.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace vk {

struct UiRect {
    glm::vec2 min{0.0f};  // bottom-left corner
    glm::vec2 max{0.0f};  // top-right corner

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool has_area() const { return max.x > min.x && max.y > min.y; }
    // Edges count as inside, so a point on a shared edge hits both; the top-most one wins anyway.
    bool contains(glm::vec2 point) const {
        return has_area() && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
               point.y <= max.y;
    }
};

// A rectangle from two corners in any order (a negative scale mirrors a rect).
inline UiRect ui_rect_from_corners(glm::vec2 a, glm::vec2 b) {
    return {glm::min(a, b), glm::max(a, b)};
}

// Window pixels (top-left origin, +Y down) to UI space, and back; the same flip both ways.
inline glm::vec2 window_to_ui(glm::vec2 window_point, float window_height) {
    return {window_point.x, window_height - window_point.y};
}
inline glm::vec2 ui_to_window(glm::vec2 ui_point, float window_height) {
    return window_to_ui(ui_point, window_height);
}
// A UI rect as the window sees it: min is the top-left corner, max the bottom-right one.
inline UiRect ui_rect_to_window(const UiRect& rect, float window_height) {
    return ui_rect_from_corners(ui_to_window(rect.min, window_height),
                                ui_to_window(rect.max, window_height));
}

}  // namespace vk
