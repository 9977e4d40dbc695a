/*
 * Turns the one shared screen size and a canvas's own reference resolution into a scale factor,
 * then divides the screen by it to get the canvas size in units. The setters let through only
 * finite, positive sizes, so scale_factor never divides by zero or takes the logarithm of a
 * negative ratio. A refused value leaves the old one in place.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace vk {

namespace {
bool is_usable_size(glm::vec2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}
std::string describe_size(glm::vec2 size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}
}  // namespace

const HandlerTable& Canvas::handler_table() {
    static const HandlerTable table("Canvas");
    return table;
}

bool Canvas::set_screen_size(glm::vec2 pixels) {
    if (!is_usable_size(pixels)) {
        Log::error("screen size " + describe_size(pixels) + " refused; keeping " +
                   describe_size(screen_size_));
        return false;
    }
    screen_size_ = pixels;
    return true;
}

void Canvas::set_reference_resolution(glm::vec2 size) {
    if (!is_usable_size(size)) {
        Log::error("canvas reference resolution " + describe_size(size) + " refused; keeping " +
                   describe_size(reference_resolution_));
        return;
    }
    reference_resolution_ = size;
}

void Canvas::set_match_width_or_height(float match) {
    // Caught before the clamp, because comparisons with NaN are false and std::clamp would hand it
    // straight through.
    if (std::isnan(match)) {
        Log::error("canvas match NaN refused; keeping " + std::to_string(match_));
        return;
    }
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scale_factor() const {
    if (scale_mode == CanvasScaleMode::Expand)
        return std::min(screen_size_.x / reference_resolution_.x,
                        screen_size_.y / reference_resolution_.y);
    const float width_ratio = std::log2(screen_size_.x / reference_resolution_.x);
    const float height_ratio = std::log2(screen_size_.y / reference_resolution_.y);
    // At match 0.5 this is the geometric mean: ratios of 2 and 0.5 become 1 and -1, and exp2(0)
    // gives a scale of 1.
    return std::exp2(width_ratio + (height_ratio - width_ratio) * match_);
}

glm::vec2 Canvas::size_in_units() const {
    return screen_size_ / scale_factor();
}

}  // namespace vk
