/*
 * Chooses the scene's share of the window, either fixed or by feedback: frame_took() smooths frame
 * times into an average and moves the scale one step when that average leaves the band between
 * headroom and budget.
 */
#include "app/window/render_scale.h"

#include <algorithm>
#include <cmath>

namespace vk {

void RenderScale::set_fixed(float saved) {
    const bool fixed = std::isfinite(saved) && saved > 0.0f;
    if (!fixed) {
        automatic_ = true;
        return;
    }
    automatic_ = false;
    scale_ = std::clamp(saved, kMin, 1.0f);
}

void RenderScale::frame_took(double milliseconds) {
    if (!automatic_ || !std::isfinite(milliseconds) || milliseconds < 0.0) return;
    // One stall (a scene load, a window move) must not drop the picture for long: clamp it.
    milliseconds = std::min(milliseconds, 2.0 * kBudgetMs);
    // The first frame seeds the average, so it doesn't climb from 0. After that, an average of 10
    // ms and a 20 ms frame give 10 + 0.15 * 10 = 11.5.
    average_ms_ =
        measured_ ? average_ms_ + kSmoothing * (milliseconds - average_ms_) : milliseconds;
    measured_ = true;
    if (++since_step_ < kSettleFrames) return;
    float next = scale_;
    if (average_ms_ > kBudgetMs)
        next = std::max(kMin, scale_ - kStep);
    else if (average_ms_ < kHeadroomMs)
        next = std::min(1.0f, scale_ + kStep);
    if (next != scale_) {
        scale_ = next;
        since_step_ = 0;
    }
}

glm::ivec2 RenderScale::scene_size(glm::ivec2 window) const {
    return {std::max(1, static_cast<int>(std::lround(window.x * scale_))),
            std::max(1, static_cast<int>(std::lround(window.y * scale_)))};
}

}  // namespace vk
