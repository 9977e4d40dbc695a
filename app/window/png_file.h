// Writing a picture as a PNG file: the window's screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vk {

// RGBA rows, top row first. Every pixel is written opaque: the frame's alpha is not a picture's.
// False with the reason in *why_not when the file cannot be written.
bool write_png(const std::filesystem::path& file, int width, int height, std::vector<uint8_t> rgba,
               std::string* why_not);

}  // namespace vk
