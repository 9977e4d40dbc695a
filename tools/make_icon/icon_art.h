// The game's icon, made from code like its sounds: a few flat shapes (sky, sun, hills, a ramp and
// a car leaving it), written as SVG and rasterised to PNG from the same shape list. data/icons/
// holds exactly what these give; a test makes them again and compares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::icon {

inline constexpr int kPngSize = 256;

// The icon as an SVG document on a 256×256 view box.
std::string icon_svg();

// The icon as RGBA pixels, kPngSize × kPngSize, rows top to bottom.
std::vector<uint8_t> icon_rgba(int size = kPngSize);

// A PNG file of icon_rgba().
std::vector<uint8_t> icon_png();

}  // namespace vk::icon
