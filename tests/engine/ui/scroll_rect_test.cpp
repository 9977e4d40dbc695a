// Scroll views: normalized position against the content's place, drags, clamping and the glide.
#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using Calls = std::vector<std::string>;

// A 200×200 viewport at (100, 100) showing a 200×1000 list, top edge first.
struct UiScrollRect : testing::UiScene {
    // The members are initialised from top to bottom and each one uses an earlier one, so their
    // order must be kept.
    SceneNode* list = box(canvas_node, "level_list", {100, 100}, {200, 200});
    ScrollRect* scroll = list->add_script<ScrollRect>();
    SceneNode* content = list->create_child("content");
    RectTransform* content_rect = content->add_script<RectTransform>();

    UiScrollRect() {
        // Anchors and pivot all sit at the top left corner. An anchored position of zero therefore
        // lines up the two top edges, and scrolling down raises y up to 1000 - 200 = 800.
        content_rect->anchor_min = content_rect->anchor_max = content_rect->pivot = {0.0f, 1.0f};
        content_rect->size_delta = {200, 1000};
        scroll->content = content;
    }

    // Presses at the first point, moves through the others and releases at the last, so the path
    // must not be empty. With `frame_between` a frame of 1/60 s runs before each move, which
    // spreads the motion over time for the glide tests. Without it no time passes during the drag.
    void drag(const std::vector<glm::vec2>& path, bool frame_between = false) {
        ui_input().pointer_down(7, path.front());
        for (size_t i = 1; i < path.size(); ++i) {
            if (frame_between) engine.step_frame(1.0 / 60.0);
            ui_input().pointer_move(7, path[i]);
        }
        // Released at the last point with no frame after the last move, so the pointer does not
        // rest before it lets go.
        ui_input().pointer_up(7, path.back());
    }
};

TEST_F(UiScrollRect, NormalizedPositionAndContentPositionAgree) {
    const struct {
        float set, reads, content_y;
    } cases[] = {
        {1.0f, 1.0f, 0.0f},    // top edge at the viewport's top
        {0.0f, 0.0f, 800.0f},  // bottom edge at the viewport's bottom
        {0.5f, 0.5f, 400.0f}, {0.25f, 0.25f, 600.0f},
        {2.0f, 1.0f, 0.0f},   {-1.0f, 0.0f, 800.0f},  // clamped
    };
    for (const auto& c : cases) {
        scroll->set_vertical_normalized_position(c.set);
        EXPECT_NEAR(scroll->vertical_normalized_position(), c.reads, 1e-5f) << c.set;
        EXPECT_NEAR(content_rect->anchored_position.y, c.content_y, 1e-3f) << c.set;
    }
    // Content as wide as the viewport has nothing to scroll across.
    scroll->set_horizontal_normalized_position(1.0f);
    // Content and viewport are both 200 wide, which leaves a range of zero. The position reads 0
    // and not the 1 just set.
    EXPECT_EQ(scroll->horizontal_normalized_position(), 0.0f);
    EXPECT_EQ(content_rect->anchored_position.x, 0.0f);

    // Moving the content by hand reads back as a position.
    content_rect->anchored_position.y = 200.0f;
    // The position is worked out from where the content is now and not from the last value set: 1
    // - 200 / 800 = 0.75.
    EXPECT_NEAR(scroll->vertical_normalized_position(), 0.75f, 1e-5f);
}

// Scale must not leak into the arithmetic. With the panel at half size the scroll range is still
// 800 units, so 0.25 gives 0.75 * 800 = 600 as before.
TEST_F(UiScrollRect, PositionsHoldUnderCanvasAndPanelScale) {
    Canvas::set_screen_size({1920, 1080});
    list->set_local_scale({0.5f, 0.5f, 1.0f});
    scroll->set_vertical_normalized_position(0.25f);
    EXPECT_NEAR(scroll->vertical_normalized_position(), 0.25f, 1e-5f);
    EXPECT_NEAR(content_rect->anchored_position.y, 600.0f, 1e-3f);  // canvas units, unscaled
}

// No frames run in this test, so no glide can add to the movement and each position comes from the
// pointer alone.
TEST_F(UiScrollRect, DraggingMovesTheContentWithThePointerWithinItsEnds) {
    scroll->on_begin_drag.push_back({receiver, "take_text", std::string("begin")});
    scroll->on_end_drag.push_back({receiver, "take_text", std::string("end")});

    drag({{200, 150}, {200, 155}});  // within the threshold: not a drag
    EXPECT_EQ(content_rect->anchored_position.y, 0.0f);
    // A press that stays within the threshold must not announce a drag, neither its beginning nor
    // its end.
    EXPECT_TRUE(receiver->calls.empty());

    // The first move, of 5 units, is still under the threshold. Once the second passes it, the
    // content catches up the full 200 - 150 = 50 units and not just the last 45. The position is
    // then 1 - 50 / 800 = 0.9375.
    drag({{200, 150}, {200, 155}, {200, 200}});
    EXPECT_FLOAT_EQ(content_rect->anchored_position.y, 50.0f);  // the whole way from the press
    EXPECT_NEAR(scroll->vertical_normalized_position(), 0.9375f, 1e-5f);
    EXPECT_EQ(receiver->calls, (Calls{"text begin", "text end"}));

    // Starts from y = 50 and pulls down by 200, which would end at -150 without the clamp.
    drag({{200, 250}, {200, 100}, {200, 50}});  // down past the top edge: stops there
    EXPECT_FLOAT_EQ(content_rect->anchored_position.y, 0.0f);
    // The last point is far outside the list, yet the drag goes on following the pointer. The way
    // from the press is 2180 units, well over the 800 available.
    drag({{200, 110}, {200, 290}, {200, 290 + 2000}});  // up past the bottom edge
    EXPECT_FLOAT_EQ(content_rect->anchored_position.y, 800.0f);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(UiScrollRect, APressThatDragsTheListDoesNotClickTheButtonUnderIt) {
    // Box positions count from the content's bottom edge, so 900 to 1000 is the top row. At rest
    // it covers y 200 to 300 on screen, where the tap at 250 lands.
    Button* level = button_box(content, "level_1", {0, 900}, {200, 100});  // the list's top row
    level->add_binding(receiver, "take_int", 1);

    tap({200, 250});
    EXPECT_EQ(receiver->calls, Calls{"int 1"});

    // The button moves up by 30 along with the pointer, so the release at 280 is still over it.
    // The click is held back because a drag began and not because the pointer left the button.
    drag({{200, 250}, {200, 280}});
    EXPECT_EQ(receiver->calls, Calls{"int 1"});
    EXPECT_FALSE(level->pressed());
    EXPECT_FLOAT_EQ(content_rect->anchored_position.y, 30.0f);
}

// The pointer covers 20 units per frame and is released while moving. The glide is then sampled
// right after the release, about half a second later, and once it has had ten seconds to stop.
TEST_F(UiScrollRect, AFlungListGlidesOnRealTimeSlowsAndStops) {
    engine.step_frame(1.0 / 60.0);
    engine.set_time_scale(0.0f);  // a paused game still scrolls its menus
    drag({{200, 110}, {200, 130}, {200, 150}, {200, 170}}, true);
    // Taken before another frame runs, so it holds the drag alone: 170 - 110 = 60 units.
    const float released_at = content_rect->anchored_position.y;
    EXPECT_FLOAT_EQ(released_at, 60.0f);
    ASSERT_GT(scroll->velocity().y, 0.0f);

    engine.step_frame(1.0 / 60.0);
    const float first_step = content_rect->anchored_position.y - released_at;
    for (int i = 0; i < 30; ++i)
        engine.step_frame(1.0 / 60.0);
    const float before = content_rect->anchored_position.y;
    engine.step_frame(1.0 / 60.0);
    const float later_step = content_rect->anchored_position.y - before;
    EXPECT_GT(first_step, 0.0f);
    // After 31 frames the list must still be moving, only more slowly. A glide cut off early would
    // fail here.
    EXPECT_GT(later_step, 0.0f);
    EXPECT_LT(later_step, first_step);

    for (int i = 0; i < 600; ++i)
        engine.step_frame(1.0 / 60.0);
    // Compared exactly: the velocity has to reach zero and not merely become small, and the frame
    // after it must leave the content in place.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    const float rested = content_rect->anchored_position.y;
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(content_rect->anchored_position.y, rested);
}

TEST_F(UiScrollRect, AGlideStopsAtTheEndAndNoGlideWithoutInertia) {
    engine.step_frame(1.0 / 60.0);
    scroll->set_vertical_normalized_position(0.15f);  // 120 units from the bottom edge
    // The content starts at 0.85 * 800 = 680 and the drag brings it to 740. The glide has 60 units
    // left and has to stop at 800 with its velocity cleared.
    drag({{200, 110}, {200, 130}, {200, 150}, {200, 170}}, true);
    for (int i = 0; i < 60; ++i)
        engine.step_frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(content_rect->anchored_position.y, 800.0f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));

    // Going back to the top leaves room to move, so the content staying put after this release is
    // due to the missing inertia and not to the end of the list.
    scroll->inertia = false;
    scroll->set_vertical_normalized_position(1.0f);
    drag({{200, 110}, {200, 130}, {200, 150}, {200, 170}}, true);
    const float released_at = content_rect->anchored_position.y;
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(content_rect->anchored_position.y, released_at);
}

TEST_F(UiScrollRect, ShortOrMissingContentScrollsNothing) {
    // The content is now 100 high in a viewport of 200, so there is no range to scroll. The drag
    // leaves it at y = 0, and the position reads 0 on both axes, not the 1 that otherwise marks
    // the top.
    content_rect->size_delta = {200, 100};
    drag({{200, 150}, {200, 250}});
    EXPECT_EQ(content_rect->anchored_position.y, 0.0f);
    EXPECT_EQ(scroll->normalized_position(), glm::vec2(0.0f));

    scroll->content = nullptr;
    scroll->set_normalized_position({0.5f, 0.5f});
    EXPECT_TRUE(logged_error_containing("ScrollRect 'level_list' has no content"));
    EXPECT_EQ(scroll->normalized_position(), glm::vec2(0.0f));
    drag({{200, 150}, {200, 250}});  // nothing to move, nothing breaks
    engine.step_frame(1.0 / 60.0);

    scroll->content = engine.create_node("not_ui");  // content without a RectTransform
    // The earlier error also says that there is no content. Clearing the log makes sure the
    // message found below comes from the second call.
    Log::clear();
    scroll->set_normalized_position({0.5f, 0.5f});
    EXPECT_TRUE(logged_error_containing("has no content with a RectTransform"));
}

// The keys' focus brings a row into view: the least scroll that shows it whole, its top first when
// it is taller than the view, and nothing for a row already shown or one outside the list.
TEST_F(UiScrollRect, ScrollingANodeIntoViewMovesTheLeastThatShowsIt) {
    auto row = [&](const std::string& name, float top, float height) {
        SceneNode* node = content->create_child(name);
        auto* rect = node->add_script<RectTransform>();
        rect->anchor_min = rect->anchor_max = rect->pivot = {0.0f, 1.0f};
        rect->anchored_position = {0, -top};
        rect->size_delta = {200, height};
        return node;
    };
    SceneNode* outside = box(canvas_node, "elsewhere", {400, 100}, {50, 50});
    const struct {
        SceneNode* node;
        float content_y;
    } cases[] = {
        {row("second", 100, 100), 0.0f},   // already in view
        {row("sixth", 500, 100), 400.0f},  // below: its bottom meets the view's bottom
        {row("first", 0, 100), 0.0f},      // above: its top meets the view's top
        {row("tall", 300, 300), 300.0f},   // taller than the view: its top shows
        {row("last", 900, 100), 800.0f},  {outside, 800.0f},
    };
    for (const auto& c : cases) {
        scroll_into_view(*c.node);
        EXPECT_NEAR(content_rect->anchored_position.y, c.content_y, 1e-3f) << c.node->name();
    }
}

}  // namespace
}  // namespace vk
