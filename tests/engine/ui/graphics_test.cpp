// Image fills and Text settings as the drawing code reads them.
#include <limits>

#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using testing::expect_rect;

// A bar 200 wide and 100 high with its corner at the canvas origin, which keeps the expected
// numbers easy to work out.
struct UiGraphics : testing::UiScene {
    Image* image = image_box(canvas_node, "bar", {0, 0}, {200, 100})->get_script<Image>();
};

TEST_F(UiGraphics, FillAmountIsClampedAndNaNIsRefused) {
    const struct {
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {-1e30f, 0.0f}};
    for (const auto& c : cases) {
        image->set_fill_amount(c.given);
        EXPECT_EQ(image->fill_amount(), c.kept) << c.given;
    }
    // A known amount goes in first, so the refusal shows as 0.4 staying in place. NaN needs its
    // own check because it compares false with both ends of the range and can slip through a plain
    // clamp.
    image->set_fill_amount(0.4f);
    image->set_fill_amount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->fill_amount(), 0.4f);
    EXPECT_TRUE(logged_error_containing("Image 'bar'"));
}

TEST_F(UiGraphics, LinearFillsCoverTheirShareFromTheOrigin) {
    const UiRect full{{0, 0}, {200, 100}};
    const struct {
        FillMethod method;
        FillOrigin origin;
        glm::vec2 min, max;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {0, 0}, {50, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, {150, 0}, {200, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, {0, 0}, {200, 25}},
        {FillMethod::Vertical, FillOrigin::Top, {0, 75}, {200, 100}},
        {FillMethod::None, FillOrigin::Left, {0, 0}, {200, 100}},
    };
    // A quarter of the bar is 50 across or 25 up. Filling from the right therefore starts at 200 -
    // 50 = 150, and from the top at 100 - 25 = 75. FillMethod::None ignores the amount and keeps
    // the full rect.
    image->set_fill_amount(0.25f);
    for (const auto& c : cases) {
        image->fill_method = c.method;
        image->fill_origin = c.origin;
        expect_rect(image->filled_rect(full), c.min, c.max, "fill case");
    }
}

TEST_F(UiGraphics, RadialFillSweepsFromItsOrigin) {
    image->fill_method = FillMethod::Radial360;
    image->fill_origin = FillOrigin::Top;
    image->set_fill_amount(0.5f);
    // Angles are in degrees and grow counterclockwise from the right, so the top is 90 and the
    // bottom 270. Half of 360 gives a sweep of 180, negative when clockwise.
    EXPECT_EQ(image->radial_fill().start_degrees, 90.0f);
    EXPECT_EQ(image->radial_fill().sweep_degrees, -180.0f);  // clockwise
    image->fill_clockwise = false;
    image->fill_origin = FillOrigin::Bottom;
    EXPECT_EQ(image->radial_fill().start_degrees, 270.0f);
    EXPECT_EQ(image->radial_fill().sweep_degrees, 180.0f);
}

TEST_F(UiGraphics, VisibilityFollowsTheScriptAndTheNode) {
    Text* text = canvas_node->create_child("label")->add_script<Text>("GO");
    EXPECT_TRUE(text->visible());
    text->set_enabled(false);
    EXPECT_FALSE(text->visible());
    text->set_enabled(true);
    // Turning off the canvas node hides both graphics below it, although their own scripts stay
    // enabled.
    canvas_node->set_active(false);
    EXPECT_FALSE(text->visible());
    EXPECT_FALSE(image->visible());
}

TEST_F(UiGraphics, AFontSizeThatCannotBeDrawnFallsBackToTheSmallest) {
    Text* text = canvas_node->create_child("label")->add_script<Text>();
    const float sizes[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float size : sizes) {
        // The field takes any value; the bad ones are caught when drawn_font_size() reads it.
        text->font_size = size;
        EXPECT_EQ(text->drawn_font_size(), 1.0f) << size;
    }
    text->font_size = 24.0f;
    EXPECT_EQ(text->drawn_font_size(), 24.0f);
}

}  // namespace
}  // namespace vk
