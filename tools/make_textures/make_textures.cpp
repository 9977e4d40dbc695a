// Writes the track's textures: make_textures [OUT_DIR] (data/textures of the source tree by
// default), one NAME.png each. Run it after changing the art and commit the files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/make_textures/texture_art.h"

int main(int argc, char** argv) {
    const std::filesystem::path out_dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(VK_SOURCE_DATA_DIR) / "textures";
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::fprintf(stderr, "make_textures: cannot create %s: %s\n", out_dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (const vk::textures::TextureArt& art : vk::textures::texture_list()) {
        const std::vector<uint8_t> png = vk::textures::texture_png(art);
        const std::filesystem::path file = out_dir / (art.name + ".png");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", file.filename().c_str(), png.size());
    }
    return 0;
}
