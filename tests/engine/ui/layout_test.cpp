// RectTransform layout: anchors, pivot, parent rects, canvas scaling and scale about the pivot.
#include <cmath>
#include <limits>

#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using testing::expect_rect;

// Positions are in pixels with y going up. The canvas starts at 1280×720 with a scale of 1, so
// units and pixels agree until a test changes the screen.
struct UiLayout : testing::UiScene {
    // Adds a child with exactly these settings. The parent may be the canvas, another rect or a
    // plain grouping node.
    RectTransform* place(SceneNode* parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                         glm::vec2 pivot, glm::vec2 position, glm::vec2 size_delta) {
        auto* rect = parent->create_child("placed")->add_script<RectTransform>();
        rect->anchor_min = anchor_min;
        rect->anchor_max = anchor_max;
        rect->pivot = pivot;
        rect->anchored_position = position;
        rect->size_delta = size_delta;
        return rect;
    }
};

struct PlacementCase {
    const char* what;
    glm::vec2 anchor_min, anchor_max, pivot, position, size_delta;
    glm::vec2 expected_min, expected_max;
};

TEST_F(UiLayout, AnchorsPivotAndPositionPlaceTheRectInTheCanvas) {
    // The size is the anchor span times the parent's size, plus size_delta; the pivot lands at the
    // anchor point plus the position. The stretched case is 1280 - 20 = 1260 wide about x 640, so
    // 10 to 1270. In the top-right case the pivot is at (1270, 710) and the rect extends 100 left
    // and 40 down from it.
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {590, 310},
         {690, 410}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20}, {210, 70}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 40},
         {1170, 670},
         {1270, 710}},
        {"top-left, pivot at its own top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {100, -50},
         {100, 30},
         {100, 640},
         {200, 670}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10},
         {1270, 710}},
        {"a bar along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {-40, 60},
         {20, 5},
         {1260, 65}},
    };
    for (const auto& c : cases) {
        RectTransform* rect =
            place(canvas_node, c.anchor_min, c.anchor_max, c.pivot, c.position, c.size_delta);
        expect_rect(rect->screen_rect(), c.expected_min, c.expected_max, c.what);
    }
}

TEST_F(UiLayout, ChildrenAreLaidOutInTheirParentsRect) {
    // The panel covers (100, 100) to (500, 300), and the expected rects below follow from that.
    SceneNode* panel = box(canvas_node, "panel", {100, 100}, {400, 200});
    // No size_delta, so the anchors alone give the size: half of 400 wide and the full 200 high.
    RectTransform* right_half = place(panel, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* centred =
        place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Anchored to the bottom-left of the right half, which is (300, 100), so the offset of 10 puts
    // it at (310, 110).
    RectTransform* in_the_half =
        place(&right_half->node(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    expect_rect(right_half->screen_rect(), {300, 100}, {500, 300}, "right half");
    expect_rect(centred->screen_rect(), {250, 150}, {350, 250}, "centred");
    expect_rect(in_the_half->screen_rect(), {310, 110}, {330, 130}, "grandchild");

    // A plain grouping node between them shares its parent's rect.
    SceneNode* group = panel->create_child("group");
    // Anchored to the top right of the panel, (500, 300), because the group has no rect of its
    // own.
    RectTransform* grouped = place(group, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    expect_rect(grouped->screen_rect(), {450, 250}, {500, 300}, "under a group node");

    // Moving the parent moves everything below it.
    panel->get_script<RectTransform>()->anchored_position = {0, 0};
    // The panel went down and left by 100, and so did its grandchild. Rects must follow the
    // parent's present position, not the one it had when the child was made.
    expect_rect(in_the_half->screen_rect(), {210, 10}, {230, 30}, "after the parent moved");
}

struct ScaleCase {
    glm::vec2 screen;
    float match;
    float expected_scale;
};

TEST_F(UiLayout, TheCanvasScalesWithTheScreen) {
    // The two ratios are width / 1280 and height / 720. At 2560×720 they are 2 and 1, and halfway
    // in log space is the square root of 2, about 1.414, where a plain average would give 1.5.
    const ScaleCase cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{1920, 1080}, 0.5f, 1.5f},
        {{640, 360}, 0.5f, 0.5f},
        {{2560, 720}, 0.0f, 2.0f},             // width only
        {{2560, 720}, 1.0f, 1.0f},             // height only
        {{2560, 720}, 0.5f, std::sqrt(2.0f)},  // halfway, in log space
    };
    // Set by hand because the canvas starts in Expand mode, which the next test checks.
    canvas->scale_mode = CanvasScaleMode::MatchWidthOrHeight;
    for (const auto& c : cases) {
        ASSERT_TRUE(Canvas::set_screen_size(c.screen));
        canvas->set_match_width_or_height(c.match);
        EXPECT_NEAR(canvas->scale_factor(), c.expected_scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }

    // A layout made for 1280×720 fills 1920×1080 in the same places.
    Canvas::set_screen_size({1920, 1080});
    canvas->set_match_width_or_height(0.5f);
    RectTransform* centred =
        place(canvas_node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* corner = place(canvas_node, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40});
    // 100 units are 150 pixels at a scale of 1.5, centred on (960, 540). For the corner, the
    // margin of 10 units becomes 15 pixels, which puts its right edge at 1905.
    expect_rect(centred->screen_rect(), {885, 465}, {1035, 615}, "centred at 1.5");
    expect_rect(corner->screen_rect(), {1755, 1005}, {1905, 1065}, "corner at 1.5");
    EXPECT_EQ(centred->size(), glm::vec2(100, 100));  // canvas units do not change
}

// The default scale keeps the whole 1280×720 layout on screen from 4:3 to 21:9: the reference
// rect always fits, and the spare room goes to the longer side.
TEST_F(UiLayout, TheExpandingCanvasKeepsTheWholeReferenceLayoutOnScreen) {
    struct Case {
        glm::vec2 screen;
        float expected_scale;
        glm::vec2 expected_units;
    };
    // The smaller of the two ratios wins. For 800×600 they are 0.625 and 0.833, so the scale is
    // 0.625 and the canvas measures 800 / 0.625 = 1280 by 600 / 0.625 = 960 units.
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{800, 600}, 0.625f, {1280, 960}},     // 4:3: taller, never narrower
        {{1024, 768}, 0.8f, {1280, 960}},
        {{2560, 1080}, 1.5f, {1706.667f, 720}},  // 21:9: wider
        {{3840, 2160}, 3.0f, {1280, 720}},
    };
    // Checked, not set: the test is about the mode a canvas has when nobody chooses one.
    ASSERT_EQ(canvas->scale_mode, CanvasScaleMode::Expand);
    for (const Case& c : cases) {
        ASSERT_TRUE(Canvas::set_screen_size(c.screen));
        EXPECT_NEAR(canvas->scale_factor(), c.expected_scale, 1e-4f) << c.screen.x;
        EXPECT_NEAR(canvas->size_in_units().x, c.expected_units.x, 1e-2f) << c.screen.x;
        EXPECT_NEAR(canvas->size_in_units().y, c.expected_units.y, 1e-2f) << c.screen.x;
        // Buttons laid out from the centre out to the reference layout's edges stay whole.
        const glm::vec2 centre{0.5f, 0.5f};
        // The outer edge is at 620 + 20 = 640 units from the centre, exactly half the reference
        // width; for the top one it is 340 + 20 = 360, half the height. Any larger scale would
        // push them off the screen.
        RectTransform* left = place(canvas_node, centre, centre, centre, {-620, 0}, {40, 40});
        RectTransform* right = place(canvas_node, centre, centre, centre, {620, 0}, {40, 40});
        RectTransform* top = place(canvas_node, centre, centre, centre, {0, 340}, {40, 40});
        // On a 16:9 screen the edges meet exactly, so a small tolerance absorbs float rounding.
        EXPECT_GE(left->screen_rect().min.x, -1e-3f) << c.screen.x;
        EXPECT_LE(right->screen_rect().max.x, c.screen.x + 1e-3f) << c.screen.x;
        EXPECT_LE(top->screen_rect().max.y, c.screen.y + 1e-3f) << c.screen.x;
    }
}

TEST_F(UiLayout, ScaleShrinksTheRectAndItsChildrenAboutThePivot) {
    SceneNode* panel = box(canvas_node, "panel", {100, 100}, {400, 200});
    RectTransform* child =
        place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});

    // The corner at (100, 100) stays put and 400×200 becomes 200×100. The child's centre moves
    // from (300, 200) to (200, 150), and its size halves to 50.
    panel->set_local_scale({0.5f, 0.5f, 1.0f});  // pivot at the bottom-left corner
    expect_rect(panel->get_script<RectTransform>()->screen_rect(), {100, 100}, {300, 200}, "panel");
    expect_rect(child->screen_rect(), {175, 125}, {225, 175}, "child follows");

    // Scaling the child about its own centre as well.
    child->node().set_local_scale({0.5f, 0.5f, 1.0f});
    // The scales multiply: 100 × 0.5 × 0.5 = 25 pixels wide, still centred on (200, 150).
    expect_rect(child->screen_rect(), {187.5f, 137.5f}, {212.5f, 162.5f}, "both scaled");

    // Scaled to nothing: no area, so nothing can be hit there.
    panel->set_local_scale(glm::vec3(0.0f));
    EXPECT_FALSE(child->screen_rect().has_area());
}

TEST_F(UiLayout, NodesWithoutARectFillTheirParentAndNodesWithoutACanvasUseThePixels) {
    SceneNode* panel = box(canvas_node, "panel", {100, 100}, {400, 200});
    SceneNode* label = panel->create_child("label");
    // The label gets a Text but no RectTransform, so its area has to come from the panel.
    label->add_script<Text>("hi");
    expect_rect(ui_screen_rect_of(*label), {100, 100}, {500, 300}, "fills its parent");
    EXPECT_EQ(canvas_of(*label), canvas);

    // A screen where the canvas would scale by 1.5, so that a node outside it can show the
    // difference.
    Canvas::set_screen_size({1920, 1080});
    SceneNode* loose = engine.create_node("loose");
    RectTransform* rect = loose->add_script<RectTransform>();
    EXPECT_EQ(canvas_of(*loose), nullptr);
    // An untouched RectTransform is 100×100 and centred, here on (960, 540). It stays 100 pixels
    // wide instead of 150 because no canvas scales it.
    expect_rect(rect->screen_rect(), {910, 490}, {1010, 590}, "one pixel per unit");
}

TEST_F(UiLayout, BadScreenAndCanvasSettingsAreRefusedWithAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad side in each: zero, negative, NaN and infinite. The other side is valid, so checking
    // only one of them would not be enough.
    const glm::vec2 bad_sizes[] = {{0, 720}, {1280, -1}, {nan, 720}, {1280, inf}};
    // A good size goes in first, so that a refused one can be seen to leave it unchanged.
    Canvas::set_screen_size({1920, 1080});
    for (glm::vec2 size : bad_sizes) {
        Log::clear();
        EXPECT_FALSE(Canvas::set_screen_size(size));
        EXPECT_EQ(Canvas::screen_size(), glm::vec2(1920, 1080));
        EXPECT_TRUE(logged_error_containing("screen size"));

        // Cleared again so that the next message has to come from the reference resolution call.
        Log::clear();
        canvas->set_reference_resolution(size);
        EXPECT_EQ(canvas->reference_resolution(), Canvas::kDefaultResolution);
        EXPECT_TRUE(logged_error_containing("reference resolution"));
    }
    canvas->scale_mode = CanvasScaleMode::MatchWidthOrHeight;
    canvas->set_match_width_or_height(nan);
    EXPECT_EQ(canvas->match_width_or_height(), 0.5f);
    canvas->set_match_width_or_height(3.0f);
    // An amount above the range is clamped to 1, while NaN, which has no nearest value, reads as
    // 0.5.
    EXPECT_EQ(canvas->match_width_or_height(), 1.0f);
    EXPECT_NEAR(canvas->scale_factor(), 1.5f, 1e-5f);
}

TEST_F(UiLayout, WindowPointsFlipToUiSpaceAndBack) {
    // Only y changes: 720 - 20 = 700. The flip needs the window height and undoes itself when
    // applied twice.
    EXPECT_EQ(window_to_ui({10, 20}, 720), glm::vec2(10, 700));
    EXPECT_EQ(ui_to_window(window_to_ui({10, 20}, 720), 720), glm::vec2(10, 20));
    // A UI rect as the window draws it: top-left first.
    const UiRect drawn = ui_rect_to_window({{10, 20}, {110, 70}}, 720);
    // Flipping swaps which edge is the smaller: the top at 70 becomes 650 and the bottom at 20
    // becomes 700. The two must trade places, or min would end up beyond max.
    expect_rect(drawn, {10, 650}, {110, 700}, "window rect");
}

}  // namespace
}  // namespace vk
