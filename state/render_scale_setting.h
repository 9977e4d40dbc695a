// The `render_scale` setting: 0 is automatic, a share of the window's pixels from 0.5 to 1 fixes
// the 3D picture's resolution. Older versions stored any float in that range, and those keep
// working; anything else (out of range, not a number) reads as automatic.
#pragma once

#include <array>
#include <optional>

namespace vk {

inline constexpr float kRenderScaleAuto = 0.0f;
inline constexpr float kRenderScaleLeast = 0.5f;

// The fixed share a saved value asks for, or none for automatic.
std::optional<float> fixed_render_scale(float saved);

// What the settings offer, in the order a press steps through them.
inline constexpr std::array<float, 4> kRenderScaleChoices{kRenderScaleAuto, 1.0f, 0.75f, 0.5f};

// The choice after the saved one; a value no choice matches (an older version's 0.6) steps to
// automatic.
float next_render_scale(float saved);

}  // namespace vk
