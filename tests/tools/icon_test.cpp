// The icon the menu entry shows: data/icons holds exactly what the generator makes, and the
// picture is a rounded tile (clear corners, solid inside).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stb_image.h>

#include "tests/app/program_run.h"
#include "tools/make_icon/icon_art.h"

namespace vk {
namespace {

const std::filesystem::path kIcons = std::filesystem::path(VK_SOURCE_DATA_DIR) / "icons";

TEST(GameIcon, CommittedFilesAreWhatTheGeneratorMakes) {
    EXPECT_EQ(testing::read_all(kIcons / "vorrakin.svg"), icon::icon_svg())
        << "run build/default/make_icon and commit data/icons";
    const std::vector<uint8_t> png = icon::icon_png();
    EXPECT_EQ(testing::read_all(kIcons / "vorrakin.png"), std::string(png.begin(), png.end()))
        << "run build/default/make_icon and commit data/icons";
}

TEST(GameIcon, IsARoundedTileOf256Pixels) {
    const std::vector<uint8_t> png = icon::icon_png();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                            &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    auto alpha = [&](int x, int y) { return pixels[(y * width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(255, 255), 0);
    EXPECT_EQ(alpha(128, 128), 255);
    EXPECT_EQ(alpha(128, 2), 255);  // the edges' middles are inside the tile
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace vk
