// Colours of the render model: linear RGBA floats, 0..1 per channel.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace vk {

using Color = glm::vec4;

// Scene data often gives colours as 8-bit channels; each is divided by 255.
inline Color color_from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace vk
