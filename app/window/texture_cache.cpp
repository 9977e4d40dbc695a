/*
 * Turns a texture name into a GL texture, made on the first request and handed out again
 * afterwards. get() answers from the map and calls load() for a new name; load() either draws a
 * built-in picture in memory or decodes a file, and both ways end in upload(). A name that fails
 * is stored with the shared 1x1 white texture, so its file is not tried again. Construction,
 * loading and destruction call GL, so a context must be current for them.
 */
#include "app/window/texture_cache.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#include <stb_image.h>

#include "engine/log.h"

namespace vk {

namespace {

// Leaves the new texture bound. Pixels are four bytes each, so rows of whatever width meet GL's
// default unpack alignment of 4.
GLuint upload(int width, int height, const uint8_t* rgba, bool smooth, bool one_level = false) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filters below read mipmaps; without the smaller levels the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (one_level ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                           : GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// Two colours in a pattern, as 32-bit RGBA pixels.
std::vector<uint8_t> pattern(int size, bool (*first)(int x, int y, int size), uint32_t a,
                             uint32_t b) {
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The top byte is red: 0xD83A2EFF is stored as D8, 3A, 2E, FF, whatever the machine's
            // byte order.
            const uint32_t color = first(x, y, size) ? a : b;
            for (int channel = 0; channel < 4; ++channel)
                pixels[(y * size + x) * 4 + channel] = (color >> (24 - channel * 8)) & 0xFF;
        }
    return pixels;
}

// Tiling value noise in a few octaves, grey in every channel: the sky's clouds.
std::vector<uint8_t> cloud_noise(int size) {
    // Hashes a lattice point to 0..1. Coordinates wrap at the period, so x = period gives the same
    // value as x = 0 and the picture's edges meet without a seam.
    auto lattice = [](int x, int y, int period) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f, amplitude = 0.5f;
            // At size 128 the periods 4, 8, 16 and 32 give cells 32, 16, 8 and 4 pixels wide, at
            // halving strength.
            for (int period = 4; period <= 32; period *= 2, amplitude *= 0.5f) {
                const float fx = float(x) * period / size, fy = float(y) * period / size;
                const int ix = int(fx), iy = int(fy);
                float tx = fx - ix, ty = fy - iy;
                // Smoothstep: the slope is zero at cell borders, so the lattice does not show as
                // creases.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                const float top = lattice(ix, iy, period) +
                                  (lattice(ix + 1, iy, period) - lattice(ix, iy, period)) * tx;
                const float bottom =
                    lattice(ix, iy + 1, period) +
                    (lattice(ix + 1, iy + 1, period) - lattice(ix, iy + 1, period)) * tx;
                sum += (top + (bottom - top) * ty) * amplitude;
            }
            // The amplitudes add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, so this stretches the
            // sum to 0..1.
            const uint8_t value = static_cast<uint8_t>(std::min(sum / 0.9375f, 1.0f) * 255.0f);
            for (int channel = 0; channel < 4; ++channel)
                pixels[(y * size + x) * 4 + channel] = value;
        }
    return pixels;
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path data_dir, bool software_rasteriser)
    : data_dir_(std::move(data_dir)), software_(software_rasteriser) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white, false);
}

TextureCache::~TextureCache() {
    // Failed names hold white_ itself, which must be deleted once, after the loop.
    for (const auto& [name, texture] : textures_)
        if (texture != white_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const std::string& name) {
    if (name.empty()) return white_;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const GLuint texture = load(name);
    textures_.emplace(name, texture);
    return texture;
}

GLuint TextureCache::load(const std::string& name) {
    if (name == "checker") {
        // Pixel (3, 9) gives 0 + 1, which is odd, so it takes the dark colour.
        auto cell = [](int x, int y, int size) { return ((x / 8) + (y / 8)) % 2 == 0; };
        return upload(16, 16, pattern(16, cell, 0xF4F4F4FF, 0x1E1E24FF).data(), false);
    }
    if (name == "cloud_noise") return upload(128, 128, cloud_noise(128).data(), true);
    if (name == "stripes") {
        // The bands repeat every 16 pixels along x and y, and 32 is a multiple of that, so the
        // tile joins up.
        auto band = [](int x, int y, int size) { return ((x + y) / 8) % 2 == 0; };
        return upload(32, 32, pattern(32, band, 0xFFFFFFFF, 0xD83A2EFF).data(), true);
    }

    std::filesystem::path file = data_dir_ / "textures" / name;
    if (!file.has_extension()) file += ".png";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::warning("texture '" + name + "': no file " + file.string() + "; drawn white");
        return white_;
    }
    int width = 0, height = 0, channels = 0;
    // Reads the header first, so an oversized picture is refused before its pixels take up memory.
    if (!stbi_info(file.c_str(), &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide) {
        Log::warning("texture '" + name + "': " + file.string() + " is not a PNG of at most " +
                     std::to_string(kMaxSide) +
                     " pixels a side; "
                     "drawn white");
        return white_;
    }
    stbi_set_flip_vertically_on_load(1);  // GL's rows start at the bottom
    // The final 4 asks for RGBA whatever the file holds, which is the layout upload() takes.
    uint8_t* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::warning("texture '" + name + "': " + file.string() + " cannot be read (" +
                     stbi_failure_reason() + "); drawn white");
        return white_;
    }
    const GLuint texture = upload(width, height, pixels, true, software_);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace vk
