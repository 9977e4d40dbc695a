/*
 * Checks the pixel buffer and the target path, forces alpha to full and hands the rows to
 * stb_image_write, stopping at the first failure with its reason.
 */
#include "app/window/png_file.h"

#include <system_error>

#include <stb_image_write.h>

namespace vk {

bool write_png(const std::filesystem::path& file, int width, int height, std::vector<uint8_t> rgba,
               std::string* why_not) {
    // The cast makes the whole product size_t, so large dimensions don't overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        *why_not = "there is no picture to save";
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        *why_not = file.string() + " is a folder";
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        *why_not = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace vk
