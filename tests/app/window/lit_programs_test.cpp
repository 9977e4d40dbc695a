#include "app/window/lit_programs.h"

#include <set>

#include <gtest/gtest.h>

#include "app/window/sdl_window.h"

namespace vk {
namespace {

std::vector<LitVariant> every_variant() {
    std::vector<LitVariant> all;
    for (bool shadows : {false, true})
        for (bool dissolve : {false, true})
            for (bool textured : {false, true})
                for (int fog = 0; fog < 4; ++fog)
                    all.push_back({shadows, dissolve, textured, fog});
    return all;
}

TEST(LitPrograms, EveryVariantHasItsOwnSlot) {
    std::set<int> slots;
    for (const LitVariant& variant : every_variant()) {
        const int slot = LitPrograms::index_of(variant);
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, LitPrograms::kVariants);
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), size_t(LitPrograms::kVariants));
    // A fog kind from nowhere is treated as the nearest one there is.
    EXPECT_EQ(LitPrograms::index_of({true, false, true, 9}),
              LitPrograms::index_of({true, false, true, 3}));
}

// A variant is first built when a draw needs it, perhaps deep in a race (the first car beamed
// away in fog): each must compile, on both tap counts.
TEST(LitPrograms, EveryVariantBuilds) {
    std::string why_not;
    WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.vsync = false;
    // Open for the rest of the run: closing it unloads the GL driver, and the leak checker can
    // then no longer tell the driver's own allocations from ours.
    static SdlWindow* const window = SdlWindow::open(settings, &why_not).release();
    if (!window) GTEST_SKIP() << "no window: " << why_not;
    for (int taps : {1, 4}) {
        LitPrograms programs(taps);
        std::string error;
        ASSERT_TRUE(programs.ready(&error)) << error;
        int views_set = 0;
        programs.begin_view([&](GlProgram&) { ++views_set; });
        for (const LitVariant& variant : every_variant())
            EXPECT_NE(programs.use(variant), nullptr)
                << taps << " taps, " << LitPrograms::defines(variant, taps);
        // Each program had the view's uniforms once, however often it was asked for.
        programs.use(LitVariant{});
        EXPECT_EQ(views_set, LitPrograms::kVariants);
    }
}

}  // namespace
}  // namespace vk
