// Where progress is saved by default: the XDG data folder rules.
#include <gtest/gtest.h>

#include "app/paths.h"

namespace vk {
namespace {

TEST(AppPaths, ProgressFileFollowsXdgRules) {
    struct Case {
        const char* xdg_data_home;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    const Case cases[] = {
        {"/data", "/home/ada", "/data/vorrakin/progress.db"},
        {nullptr, "/home/ada", "/home/ada/.local/share/vorrakin/progress.db"},
        {"", "/home/ada", "/home/ada/.local/share/vorrakin/progress.db"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative/dir", "/home/ada", "/home/ada/.local/share/vorrakin/progress.db"},
        {"relative/dir", nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {nullptr, "not/absolute", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(default_progress_path(c.xdg_data_home, c.home), c.expected)
            << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << " / "
            << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace vk
