// The track's textures, made from code like the sounds and the icon: asphalt with edge lines,
// kerbs, barrier rails, ramp chevrons, booster arrows and one ground per environment. data/textures
// holds exactly what these give; a test makes them again and compares.
//
// Every picture tiles. Patterns that point somewhere (chevrons, arrows) point towards the texture's
// v = 0 edge, which the box and wedge faces lay towards the driving direction (+Z).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::textures {

struct TextureArt {
    std::string name;  // the file is NAME.png
    int size = 0;      // square, pixels a side
};

// Every texture the generator writes, in a fixed order.
const std::vector<TextureArt>& texture_list();

// The texture as RGBA pixels, rows from the picture's top; empty for an unknown name.
std::vector<uint8_t> texture_rgba(const std::string& name, int size);

// A PNG file of texture_rgba().
std::vector<uint8_t> texture_png(const TextureArt& art);

}  // namespace vk::textures
