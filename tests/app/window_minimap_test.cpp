// The minimap in the real window: drawn in its corner with the player's yellow marker in the
// middle of it, and the marker nowhere in the chase view around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "tests/app/program_run.h"

extern char** environ;

namespace vk {
namespace {

namespace fs = std::filesystem;

// The map's corner as the race puts it, in fractions of the picture from its top-left.
constexpr double kLeft = 0.01875, kRight = 0.01875 + 0.16875;
constexpr double kTop = 1.0 - 0.325 - 0.3, kBottom = 1.0 - 0.325;

// Yellow, not the orange of the traffic cones beside the first road (green about 145 when lit).
bool marker_yellow(const uint8_t* p) {
    return p[0] > 180 && p[1] > 180 && p[2] < 120;
}

TEST(WindowMinimap, TheMapInItsCornerShowsThePlayersMarkerInItsMiddle) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test the window";
    const fs::path folder = fs::temp_directory_path() / ("vk_minimap_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*entry);
    env.push_back("ASAN_OPTIONS=detect_leaks=0");  // Mesa's own allocations, not ours
    const testing::ProgramRun result = testing::run_program(
        {"--fixed-step", "--prefs", (folder / "progress.db").string(), "--race", "1", "--mode",
         "normal", "--flow", std::string(VK_TEST_FLOWS_DIR) + "/window_minimap.flow"},
        {.scratch = folder, .env = env, .work_dir = folder});
    ASSERT_EQ(result.status, 0) << result.err;

    int width = 0, height = 0, channels = 0;
    uint8_t* pixels = stbi_load((folder / "minimap.png").c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    size_t in_middle = 0, elsewhere_in_map = 0, in_chase_view = 0;
    const double centre_x = (kLeft + kRight) / 2, centre_y = (kTop + kBottom) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!marker_yellow(&pixels[(size_t(y) * width + x) * 3])) continue;
            const double fx = double(x) / width, fy = double(y) / height;
            const bool in_map = fx > kLeft && fx < kRight && fy > kTop && fy < kBottom;
            const bool middle = std::abs(fx - centre_x) < 0.02 && std::abs(fy - centre_y) < 0.04;
            if (middle)
                ++in_middle;
            else if (in_map)
                ++elsewhere_in_map;
            // Below the HUD's texts and buttons, away from the map: the road and the car.
            else if (fy > 0.4 && fy < 0.72 && fx > 0.25)
                ++in_chase_view;
        }
    stbi_image_free(pixels);
    EXPECT_GT(in_middle, 20u);
    EXPECT_LT(elsewhere_in_map, 10u);
    EXPECT_LT(in_chase_view, 10u) << "the marker belongs to the map only";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vk
