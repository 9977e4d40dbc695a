/*
 * Reads a saved scale as a fixed share or automatic, and steps on from that reading, so a NaN
 * counts as automatic and moves to 1.
 */
#include "state/render_scale_setting.h"

#include <cmath>

namespace vk {

std::optional<float> fixed_render_scale(float saved) {
    if (!std::isfinite(saved) || saved < kRenderScaleLeast || saved > 1.0f) return std::nullopt;
    return saved;
}

float next_render_scale(float saved) {
    const std::optional<float> fixed = fixed_render_scale(saved);
    const float now = fixed ? *fixed : kRenderScaleAuto;
    // The modulo wraps round: 0.5, at index 3, steps to index 0.
    for (size_t i = 0; i < kRenderScaleChoices.size(); ++i)
        if (std::abs(kRenderScaleChoices[i] - now) < 0.005f)
            return kRenderScaleChoices[(i + 1) % kRenderScaleChoices.size()];
    return kRenderScaleAuto;
}

}  // namespace vk
