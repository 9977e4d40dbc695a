// TextureCache: material textures by name, loaded on first use and kept for the run.
//
// A name is looked up as data/textures/NAME.png (or NAME itself when it has an extension). A few
// names are drawn by the game itself, so tracks can use them before there are texture files:
// "checker" (a finish-line chequer), "stripes" (kerbs and boost arrows) and "cloud_noise" (the
// sky's clouds). A missing or broken
// file draws plain white, with one log line per name; the game goes on.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "app/window/gl.h"

namespace vk {

class TextureCache {
public:
    static constexpr int kMaxSide = 4096;  // pixels; bigger files are refused

    // A software rasteriser samples one mipmap level instead of blending two: half the texture
    // reads on every textured pixel, for a softness nobody sees at race speed.
    explicit TextureCache(std::filesystem::path data_dir, bool software_rasteriser = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint white() const { return white_; }
    GLuint get(const std::string& name);  // white for "" and for what cannot be loaded

private:
    GLuint load(const std::string& name);

    std::filesystem::path data_dir_;
    std::map<std::string, GLuint, std::less<>> textures_;
    GLuint white_ = 0;
    bool software_ = false;
};

}  // namespace vk
