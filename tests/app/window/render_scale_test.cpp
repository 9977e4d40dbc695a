// The fragment budget: the automatic scale steps down while frames run long, back up when they
// are short, never below half; a saved value fixes it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/render_scale.h"

namespace vk {
namespace {

void run_frames(RenderScale& scale, int frames, double ms) {
    for (int i = 0; i < frames; ++i)
        scale.frame_took(ms);
}

TEST(RenderScale, AutomaticFollowsTheFrameTimeWithinItsBounds) {
    RenderScale scale;
    EXPECT_TRUE(scale.automatic());
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    run_frames(scale, 60, 10.0);  // inside the budget: stays
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);

    run_frames(scale, 20 * 3, 25.0);  // long frames: one step per settle period
    EXPECT_NEAR(scale.scale(), 0.85f, 1e-5f);

    run_frames(scale, 2000, 40.0);  // never below half
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kMin);

    run_frames(scale, 2000, 4.0);  // short frames: back to full size, no further
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, OneStallDoesNotDropThePicture) {
    RenderScale scale;
    run_frames(scale, 30, 9.0);
    scale.frame_took(2000.0);  // a scene load
    run_frames(scale, 30, 9.0);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, ASavedValueFixesItAndBadOnesMeanAutomatic) {
    struct Case {
        float saved;
        bool automatic;
        float scale;
    };
    const Case cases[] = {
        {0.75f, false, 0.75f}, {0.2f, false, 0.5f}, {3.0f, false, 1.0f},    {0.0f, true, 1.0f},
        {-1.0f, true, 1.0f},   {NAN, true, 1.0f},   {INFINITY, true, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        scale.set_fixed(c.saved);
        run_frames(scale, 100, 30.0);  // a fixed scale ignores the frame time
        EXPECT_EQ(scale.automatic(), c.automatic) << c.saved;
        if (!c.automatic) {
            EXPECT_FLOAT_EQ(scale.scale(), c.scale) << c.saved;
        }
    }
    RenderScale scale;
    scale.set_fixed(0.5f);
    EXPECT_EQ(scale.scene_size({1280, 720}), glm::ivec2(640, 360));
    EXPECT_EQ(scale.scene_size({1, 1}), glm::ivec2(1, 1));
}

}  // namespace
}  // namespace vk
