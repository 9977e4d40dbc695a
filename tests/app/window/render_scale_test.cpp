// The fragment budget: the automatic scale keeps full resolution while frames fit 60 fps, long
// frames now and then included; gives up pixels only when a frame would not fit, to the largest
// scale that fits; keeps them when fewer pixels would not help; and a saved value fixes it, the
// settings' choices and any older value from 0.5 to 1 alike, while a bad one means automatic.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/render_scale.h"
#include "state/render_scale_setting.h"

namespace vk {
namespace {

// A machine whose frame costs `fixed` ms whatever the resolution plus `pixels` ms at full size,
// with a long frame every `spike_every` frames. Returns the share of frames over 60 fps.
struct Machine {
    double fixed = 0.0, pixels = 0.0, spike_ms = 0.0;
    int spike_every = 0;
    long frame = 0;
    double run(RenderScale& scale, int frames) {
        int slow = 0;
        for (int i = 0; i < frames; ++i, ++frame) {
            const double s = scale.scale();
            double ms = fixed + pixels * s * s;
            if (spike_every > 0 && frame % spike_every == 0) ms = spike_ms;
            if (ms > 1000.0 / 60.0) ++slow;
            scale.frame_took(ms);
        }
        return double(slow) / frames;
    }
};

TEST(RenderScale, FramesThatFitKeepFullResolutionThroughLongOnes) {
    // About 14 ms a frame on a software renderer at full size, with vsync-less spikes of 40 ms
    // one frame in twelve and a scene load of two seconds.
    RenderScale scale;
    Machine machine{.fixed = 5.0, .pixels = 9.0, .spike_ms = 40.0, .spike_every = 12};
    machine.run(scale, 600);
    scale.frame_took(2000.0);
    machine.run(scale, 3000);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, GivesUpPixelsOnlyAsFarAsTheFrameNeedsAndTakesThemBack) {
    // 4 + 16 * scale^2 ms: fits 60 fps from 0.85 down.
    RenderScale scale;
    Machine machine{.fixed = 4.0, .pixels = 16.0};
    machine.run(scale, 1200);
    EXPECT_NEAR(scale.scale(), 0.85f, 1e-4f);
    // Settled: an occasional try of the scale above, no more.
    EXPECT_LT(machine.run(scale, 3600), 0.05);
    EXPECT_GE(scale.scale(), 0.85f - 1e-4f);

    // A heavier moment, then a light one: down to the floor, then back to full resolution.
    machine.pixels = 60.0;
    machine.run(scale, 1200);
    EXPECT_FLOAT_EQ(scale.scale(), RenderScale::kMin);
    machine.pixels = 8.0;
    machine.run(scale, 4000);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScale, KeepsThePixelsWhenTheyAreNotWhatIsSlow) {
    // 22 ms of simulation and a little drawing: no scale reaches 60 fps, so none is given up
    // for nothing.
    RenderScale scale;
    Machine machine{.fixed = 22.0, .pixels = 1.0};
    machine.run(scale, 3000);
    EXPECT_GE(scale.scale(), 0.9f);
}

TEST(RenderScale, SavedValuesAndTheSettingsChoices) {
    struct Case {
        float saved;
        bool automatic;
        float scale;
    };
    const Case cases[] = {
        {0.0f, true, 1.0f},  {1.0f, false, 1.0f},    {0.75f, false, 0.75f},
        {0.5f, false, 0.5f}, {0.6f, false, 0.6f},  // an older version's value still works
        {0.2f, true, 1.0f},  {3.0f, true, 1.0f},     {-1.0f, true, 1.0f},
        {NAN, true, 1.0f},   {INFINITY, true, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        scale.set_fixed(c.saved);
        Machine{.fixed = 30.0}.run(scale, 200);  // a fixed scale ignores the frame time
        EXPECT_EQ(scale.automatic(), c.automatic) << c.saved;
        EXPECT_FLOAT_EQ(scale.scale(), c.scale) << c.saved;
    }
    RenderScale scale;
    scale.set_fixed(0.5f);
    EXPECT_EQ(scale.scene_size({1280, 720}), glm::ivec2(640, 360));
    EXPECT_EQ(scale.scene_size({1, 1}), glm::ivec2(1, 1));

    // A press steps Auto, 100 %, 75 %, 50 % and round; anything else steps to Auto.
    EXPECT_EQ(next_render_scale(0.0f), 1.0f);
    EXPECT_EQ(next_render_scale(1.0f), 0.75f);
    EXPECT_EQ(next_render_scale(0.75f), 0.5f);
    EXPECT_EQ(next_render_scale(0.5f), 0.0f);
    EXPECT_EQ(next_render_scale(0.6f), 0.0f);
    EXPECT_EQ(next_render_scale(NAN), 1.0f);  // read as Auto
    EXPECT_EQ(next_render_scale(7.0f), 1.0f);
}

}  // namespace
}  // namespace vk
