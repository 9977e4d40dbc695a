// The track's textures: data/textures holds exactly what the generator makes, and each picture
// tiles (its opposite edges meet without a seam a player would see at every repeat).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/program_run.h"
#include "tools/make_textures/texture_art.h"

namespace vk {
namespace {

const std::filesystem::path kTextures = std::filesystem::path(VK_SOURCE_DATA_DIR) / "textures";

TEST(TrackTextures, CommittedFilesAreWhatTheGeneratorMakes) {
    ASSERT_FALSE(textures::texture_list().empty());
    for (const textures::TextureArt& art : textures::texture_list()) {
        const std::vector<uint8_t> png = textures::texture_png(art);
        ASSERT_FALSE(png.empty()) << art.name;
        EXPECT_EQ(testing::read_all(kTextures / (art.name + ".png")),
                  std::string(png.begin(), png.end()))
            << art.name << ": run build/default/make_textures and commit data/textures";
    }
}

// Grounds and asphalt repeat many times across a level: a hard step between the last column
// and the first would draw a line every tile.
TEST(TrackTextures, NoisyPicturesMeetThemselvesAtTheirEdges) {
    for (const char* name : {"asphalt", "ground_1", "ground_2", "ground_3", "ground_4"}) {
        const int size = 256;
        const std::vector<uint8_t> rgba = textures::texture_rgba(name, size);
        ASSERT_EQ(rgba.size(), size_t(size) * size * 4) << name;
        auto at = [&](int x, int y, int c) { return int(rgba[(size_t(y) * size + x) * 4 + c]); };
        long across = 0, inside = 0;
        for (int y = 0; y < size; ++y)
            for (int c = 0; c < 3; ++c) {
                across += std::abs(at(size - 1, y, c) - at(0, y, c));
                inside += std::abs(at(size / 2, y, c) - at(size / 2 - 1, y, c));
            }
        EXPECT_LE(across, inside * 2 + size * 3) << name << ": the left and right edges differ";
    }
}

TEST(TrackTextures, AnUnknownNameMakesNothing) {
    EXPECT_TRUE(textures::texture_rgba("no_such_texture", 16).empty());
    EXPECT_TRUE(textures::texture_png({"no_such_texture", 16}).empty());
}

}  // namespace
}  // namespace vk
