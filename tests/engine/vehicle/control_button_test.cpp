// One on-screen car button: how its input eases, which sources press it, and how a direct write
// from a ride stands against them.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/vehicle/control_button.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 100×100 button at (100, 100) on a 1280×720 canvas; update() is called by hand, as the
// control canvas does each frame.
struct ControlButtonTest : ::testing::Test {
    ControlButtonTest() {
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        SceneNode* canvas = engine.create_node("canvas");
        canvas->add_script<Canvas>();
        SceneNode* node = canvas->create_child("gas");
        auto* rect = node->add_script<RectTransform>();
        rect->anchor_min = rect->anchor_max = rect->pivot = glm::vec2(0.0f);
        rect->anchored_position = {100, 100};
        rect->size_delta = {100, 100};
        node->add_script<Image>();
        button = node->add_script<ControlButton>();
        ui_input();
        engine.step_frame(kFrame);
    }

    // Frames of updates until the input stops moving or `limit` seconds pass; the time it took.
    float settle(float external = 0.0f, float limit = 1.0f) {
        float spent = 0.0f;
        for (float last = -1.0f; spent < limit && button->input != last; spent += kFrame) {
            last = button->input;
            button->update(kFrame, external);
        }
        return spent;
    }

    Engine engine{{.fixed_step = true}};
    ControlButton* button = nullptr;
};

TEST_F(ControlButtonTest, EasesInQuicklyAndOutQuicker) {
    button->set_pressed(true);
    button->update(kFrame);
    EXPECT_TRUE(button->pressing);
    EXPECT_GT(button->input, 0.0f);
    EXPECT_LT(button->input, 1.0f);  // eased, not a jump
    const float rise = settle();
    EXPECT_FLOAT_EQ(button->input, 1.0f);
    EXPECT_LE(rise, 0.2f);

    button->set_pressed(false);
    button->update(kFrame);
    EXPECT_FALSE(button->pressing);
    EXPECT_LT(button->input, 1.0f);
    EXPECT_LE(settle(), 0.15f);
    EXPECT_FLOAT_EQ(button->input, 0.0f);
}

TEST_F(ControlButtonTest, AnalogSourceHoldsPartWay) {
    settle(0.4f);
    EXPECT_TRUE(button->pressing);
    EXPECT_FLOAT_EQ(button->input, 0.4f);
    button->set_hold(std::numeric_limits<float>::quiet_NaN());  // counts as let go
    settle(0.0f);
    EXPECT_FALSE(button->pressing);
    EXPECT_FLOAT_EQ(button->input, 0.0f);
}

TEST_F(ControlButtonTest, DirectWriteStandsUntilASourceChanges) {
    // A ramp zone presses the button by writing the fields...
    button->pressing = true;
    button->input = 1.0f;
    settle();
    EXPECT_TRUE(button->pressing);
    EXPECT_FLOAT_EQ(button->input, 1.0f);
    // ... and a ride lets go the same way, even while the player holds the key.
    settle(1.0f);
    button->pressing = false;
    button->input = 0.0f;
    settle(1.0f);
    EXPECT_FALSE(button->pressing);
    EXPECT_FLOAT_EQ(button->input, 0.0f);
    // Letting go of the key and pressing it again counts.
    settle(0.0f);
    settle(1.0f);
    EXPECT_TRUE(button->pressing);
    EXPECT_FLOAT_EQ(button->input, 1.0f);
}

TEST_F(ControlButtonTest, TouchInsideItsRectPresses) {
    struct Case {
        const char* what;
        glm::vec2 point;
        bool presses;
    };
    const Case cases[] = {
        {"middle", {150, 150}, true},
        {"corner", {101, 199}, true},
        {"left of it", {90, 150}, false},
        {"above it", {150, 210}, false},
    };
    for (const Case& c : cases) {
        ui_input().pointer_down(7, c.point);
        button->update(kFrame);
        EXPECT_EQ(button->touched(), c.presses) << c.what;
        EXPECT_EQ(button->pressing, c.presses) << c.what;
        ui_input().pointer_up(7, c.point);
        engine.step_frame(kFrame);
        engine.step_frame(kFrame);
        button->update(kFrame);
        EXPECT_FALSE(button->pressing) << c.what << " after lifting";
    }
}

TEST_F(ControlButtonTest, PanelOverItKeepsTheFingerOff) {
    SceneNode* panel = button->node().parent()->create_child("pause_panel");
    panel->add_script<RectTransform>()->stretch_to_parent();
    panel->add_script<Image>();
    ui_input().pointer_down(3, {150, 150});
    button->update(kFrame);
    EXPECT_FALSE(button->pressing);
    panel->set_active(false);
    button->update(kFrame);
    EXPECT_TRUE(button->pressing);
}

TEST_F(ControlButtonTest, HiddenButtonCannotBeTouched) {
    ui_input().pointer_down(3, {150, 150});
    button->node().set_active(false);
    button->update(kFrame);
    EXPECT_FALSE(button->pressing);
}

}  // namespace
}  // namespace vk
