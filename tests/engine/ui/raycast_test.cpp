// Pointer raycast: the top-most element under a point, in draw order, across canvases.
#include <functional>

#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

// Queries go through the scene's engine. Tests that compare only nodes use `hit_at`, and those
// that need the canvas or the resolved controls call `ui_raycast` themselves.
struct UiRaycast : testing::UiScene {
    // Gives nullptr when nothing is hit, so a miss can be compared like any other node. The canvas
    // and control fields of the hit are dropped.
    SceneNode* hit_at(glm::vec2 point) { return ui_raycast(engine, point).node; }
};

// Child positions are relative to the parent, so the boxes overlap on purpose: `back` covers 0 to
// 300 on both axes, `back_child` 100 to 200, `front` 150 to 450, and `front_child` 10 to 60, since
// 150 - 140 = 10.
TEST_F(UiRaycast, LaterSiblingsAndChildrenAreOnTop) {
    SceneNode* back = image_box(canvas_node, "back", {0, 0}, {300, 300});
    SceneNode* back_child = image_box(back, "back_child", {100, 100}, {100, 100});
    SceneNode* front = image_box(canvas_node, "front", {150, 150}, {300, 300});
    // The negative offset puts this child wholly outside its parent's box. The hit at (20, 20)
    // therefore shows that a plain parent does not limit where its children can be hit.
    SceneNode* front_child = image_box(front, "front_child", {-140, -140}, {50, 50});

    EXPECT_EQ(hit_at({80, 80}), back);
    EXPECT_EQ(hit_at({120, 120}), back_child);  // a child over its parent
    EXPECT_EQ(hit_at({175, 175}), front);       // a later sibling over an earlier one's child
    EXPECT_EQ(hit_at({20, 20}), front_child);   // a child over an earlier sibling of its parent
    EXPECT_EQ(hit_at({449, 449}), front);
    EXPECT_FALSE(ui_raycast(engine, {600, 600}));
}

// Both images cover the same square, so only the canvas order decides which one (50, 50) hits.
TEST_F(UiRaycast, HigherSortOrderCanvasesAreHitFirst) {
    SceneNode* lower = image_box(canvas_node, "on_first_canvas", {0, 0}, {100, 100});
    SceneNode* second_node = engine.create_node("second_canvas");
    Canvas* second = second_node->add_script<Canvas>();
    SceneNode* upper = image_box(second_node, "on_second_canvas", {0, 0}, {100, 100});

    EXPECT_EQ(hit_at({50, 50}), upper);  // equal order: the canvas made later is on top
    second->sort_order = -1;
    EXPECT_EQ(hit_at({50, 50}), lower);
    // The second canvas still has order -1, so dropping the first to -5 puts the second on top
    // again.
    canvas->sort_order = -5;
    EXPECT_EQ(hit_at({50, 50}), upper);
    EXPECT_EQ(ui_raycast(engine, {50, 50}).canvas, second);

    // A canvas nested inside another is ordered as a canvas of its own.
    SceneNode* nested_node = lower->create_child("nested_canvas");
    // The enclosing canvas has order -5 and the second one -1. If the nested canvas took its
    // parent's place in the order, `upper` would still win. Its own order of 10 puts the popup
    // first.
    nested_node->add_script<Canvas>()->sort_order = 10;
    SceneNode* popup = image_box(nested_node, "popup", {0, 0}, {100, 100});
    EXPECT_EQ(hit_at({50, 50}), popup);
}

struct BlockerCase {
    const char* what;
    // Receives both the covering node and its canvas, so a case can switch off either one, or
    // reach the parent through the node.
    std::function<void(SceneNode& top, Canvas& top_canvas)> take_out;
};

// Each case lays a second canvas over the same square, checks that its image takes the hit,
// switches one thing off and expects the image below instead.
TEST_F(UiRaycast, ElementsThatCannotTakeThePointerAreSeenThrough) {
    const BlockerCase cases[] = {
        {"disabled image",
         [](SceneNode& top, Canvas&) { top.get_script<Image>()->set_enabled(false); }},
        {"not a raycast target",
         [](SceneNode& top, Canvas&) { top.get_script<Image>()->raycast_target = false; }},
        {"inactive node", [](SceneNode& top, Canvas&) { top.set_active(false); }},
        {"inactive parent", [](SceneNode& top, Canvas&) { top.parent()->set_active(false); }},
        {"disabled canvas", [](SceneNode&, Canvas& top_canvas) { top_canvas.set_enabled(false); }},
        {"inactive canvas",
         [](SceneNode&, Canvas& top_canvas) { top_canvas.node().set_active(false); }},
        {"disabled text",
         [](SceneNode& top, Canvas&) {
             // The image has to go off as well. Left on, it would take the hit itself and the case
             // would say nothing about the text.
             top.get_script<Image>()->set_enabled(false);
             top.add_script<Text>("label")->set_enabled(false);
         }},
    };
    for (const auto& c : cases) {
        SceneNode* below = image_box(canvas_node, "below", {0, 0}, {100, 100});
        SceneNode* top_canvas_node = engine.create_node("top_canvas");
        Canvas* top_canvas = top_canvas_node->add_script<Canvas>();
        // The extra level gives the inactive parent case a node to switch off that is not the
        // canvas node.
        SceneNode* group = top_canvas_node->create_child("group");
        SceneNode* top = image_box(group, "top", {0, 0}, {100, 100});
        // Proves that the top image blocks before anything is switched off. Without this, a case
        // whose top image was not hit to begin with would pass unnoticed.
        ASSERT_EQ(hit_at({50, 50}), top) << c.what;
        c.take_out(*top, *top_canvas);
        EXPECT_EQ(hit_at({50, 50}), below) << c.what;
        below->destroy();
        top_canvas_node->destroy();
        // The cases share one scene, names and test point, so both boxes are destroyed and a frame
        // of zero seconds is run before the next pair is built.
        engine.step_frame(0.0);
    }
}

// `node` is the element actually hit, while the control fields are found by looking from that
// element up through its parents. One hit can carry several kinds of control at once.
TEST_F(UiRaycast, AHitResolvesToTheNearestControlAbove) {
    Button* button = button_box(canvas_node, "play", {0, 0}, {200, 100});
    // The label is a child of the button, so it lies on top and becomes the hit node, and the
    // button is found one step up.
    SceneNode* label = canvas_node->find("play")->create_child("label");
    label->add_script<Text>("PLAY");
    UiHit hit = ui_raycast(engine, {50, 50});
    EXPECT_EQ(hit.node, label);
    EXPECT_EQ(hit.button, button);
    EXPECT_EQ(hit.slider, nullptr);

    SceneNode* slider_node = image_box(canvas_node, "volume", {300, 0}, {200, 20});
    Slider* slider = slider_node->add_script<Slider>();
    // Sits at x 390 to 410 on screen (300 + 90, 20 wide), so (400, 10) hits the handle and the
    // slider is found on its parent.
    image_box(slider_node, "handle", {90, 0}, {20, 20});
    hit = ui_raycast(engine, {400, 10});
    EXPECT_EQ(hit.node->name(), "handle");
    EXPECT_EQ(hit.slider, slider);
    EXPECT_EQ(hit.button, nullptr);

    // A button in a list: the button takes presses, the list takes drags.
    SceneNode* list = box(canvas_node, "list", {600, 0}, {200, 200});
    ScrollRect* scroll = list->add_script<ScrollRect>();
    // Covers only x 600 to 700 and y 0 to 100 of the list. The first point, (650, 50), is inside
    // it, and the second, (750, 150), is in the list but clear of the button.
    Button* level = button_box(list, "level_1", {0, 0}, {100, 100});
    hit = ui_raycast(engine, {650, 50});
    EXPECT_EQ(hit.button, level);
    EXPECT_EQ(hit.scroll_rect, scroll);
    // Between the buttons the list itself is hit: it has no graphic, so its rect is one.
    hit = ui_raycast(engine, {750, 150});
    EXPECT_EQ(hit.node, list);
    EXPECT_EQ(hit.button, nullptr);
    EXPECT_EQ(hit.scroll_rect, scroll);

    // A disabled control is no control: the hit goes on up.
    button->set_enabled(false);
    // The label at this point is still enabled. Only the button field goes empty, because the
    // search passes over the disabled button.
    EXPECT_EQ(ui_raycast(engine, {50, 50}).button, nullptr);
}

// A control with no graphic, like the list above, is hit by its rect. One that has a graphic which
// is switched off does not fall back to its rect, so the point hits nothing.
TEST_F(UiRaycast, AControlWithADisabledGraphicTakesNoPointer) {
    Button* button = button_box(canvas_node, "hidden_button", {0, 0}, {100, 100});
    button->node().get_script<Image>()->set_enabled(false);
    EXPECT_FALSE(ui_raycast(engine, {50, 50}));
}

// The item lies at y 500 to 600, inside the content but beyond the 200-high list. The same point
// is tried with clipping on and then off, so clipping alone accounts for the different result.
TEST_F(UiRaycast, AClippingListHidesWhatLiesOutsideIt) {
    SceneNode* list = box(canvas_node, "list", {0, 0}, {200, 200});
    ScrollRect* scroll = list->add_script<ScrollRect>();
    SceneNode* content = box(list, "content", {0, 0}, {200, 1000});
    SceneNode* far_item = image_box(content, "far_item", {0, 500}, {200, 100});
    EXPECT_EQ(hit_at({100, 550}), nullptr);
    scroll->clip_content = false;
    EXPECT_EQ(hit_at({100, 550}), far_item);
}

}  // namespace
}  // namespace vk
