// Writes the game's icon: make_icon [OUT_DIR] (data/icons of the source tree by default), as
// vorrakin.svg and vorrakin.png (256×256). Run it after changing the art and commit both files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/make_icon/icon_art.h"

namespace {

// Binary mode keeps the bytes as made, without newline translation, and trunc drops the content of
// an older file.
bool write_file(const std::filesystem::path& file, const void* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // One check covers both steps: a failed open sets the stream's fail state, and the write then
    // leaves it set.
    if (out) return true;
    std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out_dir = argc > 1
                                              ? std::filesystem::path(argv[1])
                                              : std::filesystem::path(VK_SOURCE_DATA_DIR) / "icons";
    // With an error_code the call reports failure here instead of throwing; a directory that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::fprintf(stderr, "make_icon: cannot create %s: %s\n", out_dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::string svg = vk::icon::icon_svg();
    const std::vector<uint8_t> png = vk::icon::icon_png();
    // The SVG goes first, so a failure there returns 1 with the PNG untouched; a PNG failure
    // leaves the new SVG in place.
    if (!write_file(out_dir / "vorrakin.svg", svg.data(), svg.size())) return 1;
    if (!write_file(out_dir / "vorrakin.png", png.data(), png.size())) return 1;
    std::printf("vorrakin.svg %zu bytes, vorrakin.png %zu bytes in %s\n", svg.size(), png.size(),
                out_dir.c_str());
    return 0;
}
