#include "app/window/render_scale.h"

#include <algorithm>
#include <cmath>

#include "state/render_scale_setting.h"

namespace vk {

void RenderScale::set_fixed(float saved) {
    const std::optional<float> fixed = fixed_render_scale(saved);
    automatic_ = !fixed;
    if (fixed) fixed_ = *fixed;
}

void RenderScale::frame_took(double milliseconds) {
    if (!automatic_ || !std::isfinite(milliseconds) || milliseconds < 0.0) return;
    ++frame_;
    window_.push_back(milliseconds);
    if (static_cast<int>(window_.size()) < kWindowFrames) return;
    // The frame time that this share of the window's frames kept inside.
    const auto at = window_.begin() + static_cast<long>(kPercentile * (window_.size() - 1));
    std::nth_element(window_.begin(), at, window_.end());
    const double frame_ms = *at;
    window_.clear();
    judge(frame_ms);
}

bool RenderScale::seen(int level) const {
    return costs_[level].frame >= 0 && frame_ - costs_[level].frame <= kMemoryFrames;
}

void RenderScale::judge(double frame_ms) {
    costs_[level_] = {frame_ms, frame_};
    if (frame_ms > kBudgetMs) {
        // Too slow here: wait longer each time before trying this scale again.
        retry_wait_[level_] =
            std::min(kLongestRetry, std::max(kRetryFrames, 2 * retry_wait_[level_]));
        retry_at_[level_] = frame_ + retry_wait_[level_];
        if (frame_ < keep_pixels_until_) return;
        // The last step down bought nothing: the pixels are not what is slow, so have them back.
        if (level_ > 0 && seen(level_ - 1) && frame_ms >= costs_[level_ - 1].ms * kNoGain) {
            --level_;
            keep_pixels_until_ = frame_ + kRetryFrames;
            return;
        }
        if (level_ + 1 < kLevels) ++level_;
        return;
    }
    retry_wait_[level_] = 0;  // fits now, whatever it did before
    if (level_ == 0) return;
    const int above = level_ - 1;
    bool fits;
    if (retry_wait_[above] > 0) {
        fits = frame_ >= retry_at_[above];  // too slow before: try again once its wait is over
    } else if (seen(above)) {
        fits = costs_[above].ms <= kBudgetMs;
    } else {
        // As if all of the frame's work grew with the pixels.
        const double grown = static_cast<double>(level_scale(above)) / level_scale(level_);
        fits = frame_ms * grown * grown <= kBudgetMs;
    }
    if (fits) level_ = above;
}

glm::ivec2 RenderScale::scene_size(glm::ivec2 window) const {
    const float share = scale();
    return {std::max(1, static_cast<int>(std::lround(window.x * share))),
            std::max(1, static_cast<int>(std::lround(window.y * share)))};
}

}  // namespace vk
