// Sliders: clamping, whole numbers, change notification and dragging along the rect.
#include <limits>

#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using Calls = std::vector<std::string>;

// The slider covers x 100 to 300 and y 100 to 120. A left to right press therefore gives (x - 100)
// / 200 of the range, which is what the pointer tests rely on.
struct UiSlider : testing::UiScene {
    SceneNode* slider_node = image_box(canvas_node, "sound_slider", {100, 100}, {200, 20});
    Slider* slider = slider_node->add_script<Slider>();
};

// `given` is passed to both setters after the range and the whole flag are in place, and
// `expected` is what the slider must read back each time.
struct ValueCase {
    float min, max;
    bool whole;
    float given, expected;
};

// One slider runs through the whole table, so each case sets its range and rounding again before
// the value. Given 12 in 0 to 10 it must read 10, and given 3.6 with whole numbers it must read 4.
TEST_F(UiSlider, ValuesAreClampedToTheRangeAndRoundedWhenWhole) {
    const ValueCase cases[] = {
        {0.0f, 1.0f, false, 0.37f, 0.37f}, {0.0f, 1.0f, false, -2.0f, 0.0f},
        {0.0f, 1.0f, false, 1.5f, 1.0f},   {0.1f, 1.0f, false, 0.0f, 0.1f},
        {0.0f, 10.0f, true, 3.4f, 3.0f},   {0.0f, 10.0f, true, 3.6f, 4.0f},
        {0.0f, 10.0f, true, 12.0f, 10.0f}, {-5.0f, 5.0f, true, -7.5f, -5.0f},
    };
    for (const auto& c : cases) {
        slider->set_range(c.min, c.max);
        slider->set_whole_numbers(c.whole);
        slider->set_value(c.given);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.given << " in " << c.min << ".." << c.max;
        // The slider already holds the expected value here, so this shows that the quiet setter
        // does not store the raw number: -2 in the range 0 to 1 must still read 0.
        slider->set_value_without_notify(c.given);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << "without notify, " << c.given;
    }
}

// Changes are counted in two ways: through bindings, which call named handlers on the receiver,
// and through a listener, which collects the values in `heard`.
TEST_F(UiSlider, BindingsHearEveryChangeAndOnlyChanges) {
    slider->add_binding(receiver, "take_float");
    slider->add_binding(receiver, "poke");  // a handler taking nothing just runs
    std::vector<float> heard;
    slider->add_listener([&](float value) { heard.push_back(value); });

    slider->set_value(0.25f);
    EXPECT_EQ(receiver->calls, (Calls{"float 0.250000", "poke"}));
    slider->set_value(0.25f);  // no change, no news
    slider->set_value_without_notify(0.75f);
    EXPECT_EQ(slider->value(), 0.75f);
    // Two calls in all, from one change heard by two bindings. The repeated value and the quiet
    // change added none.
    EXPECT_EQ(receiver->calls.size(), 2u);

    slider->set_range(0.0f, 0.5f);  // narrowing the range moves the value: that is news
    EXPECT_EQ(slider->value(), 0.5f);
    // The quiet 0.75 is missing from the list, while the 0.5 forced by the narrower range is
    // there.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f}));

    slider->set_range(0.0f, 10.0f);  // the value fits the wider range: no news
    // Set quietly so that the rounding on the next line is the only news: 3.6 becomes 4, and only
    // the 4 is heard.
    slider->set_value_without_notify(3.6f);
    slider->set_whole_numbers(true);  // rounding moves it: news
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f, 4.0f}));
}

// Each kind of bad input is treated differently: a NaN value leaves the old value in place, an
// infinite limit leaves the old range, reversed limits are swapped, and an infinite value is
// clamped.
TEST_F(UiSlider, BadValuesAndRangesAreRefusedOrMadeSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    slider->set_value(0.5f);
    slider->set_value(nan);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(logged_error_containing("Slider 'sound_slider': value NaN refused"));

    // The NaN message contains the word "refused" too. Without clearing the log, the check below
    // would pass even if the bad range were accepted in silence.
    Log::clear();
    slider->set_range(0.0f, inf);
    // The upper limit keeps its starting value of 1, so the bad call left it alone.
    EXPECT_EQ(slider->max_value(), 1.0f);
    EXPECT_TRUE(logged_error_containing("refused"));

    Log::clear();
    slider->set_range(1.0f, 0.1f);
    // The limits were given as 1 and 0.1 and are kept the other way round, so the range still runs
    // from low to high.
    EXPECT_EQ(slider->min_value(), 0.1f);
    EXPECT_EQ(slider->max_value(), 1.0f);
    EXPECT_TRUE(logged_error_containing("reversed"));

    slider->set_value(inf);  // clamps like any large value
    EXPECT_EQ(slider->value(), 1.0f);
}

// `point` is in screen units, and its x also tells the test which of the two sliders to press.
struct DragCase {
    SliderDirection direction;
    glm::vec2 point;
    float expected;
};

// Screen y grows upwards. At (510, 150) the pointer is (150 - 100) / 200 = 0.25 of the way up the
// vertical slider, which gives 25 from bottom to top and 75 from top to bottom.
TEST_F(UiSlider, DraggingSetsTheValueAlongTheRect) {
    slider->set_range(0.0f, 100.0f);
    SceneNode* vertical_node = image_box(canvas_node, "vertical", {500, 100}, {20, 200});
    Slider* vertical = vertical_node->add_script<Slider>();
    vertical->set_range(0.0f, 100.0f);
    const DragCase cases[] = {
        {SliderDirection::LeftToRight, {150, 110}, 25.0f},
        {SliderDirection::LeftToRight, {300, 110}, 100.0f},
        {SliderDirection::RightToLeft, {150, 110}, 75.0f},
        {SliderDirection::BottomToTop, {510, 150}, 25.0f},
        {SliderDirection::TopToBottom, {510, 150}, 75.0f},
    };
    for (const auto& c : cases) {
        // The horizontal slider ends at x = 300 and the vertical one starts at 500, so 400
        // separates their points.
        Slider* target = c.point.x > 400 ? vertical : slider;
        target->direction = c.direction;
        // No case expects 50, so a press that did nothing would be noticed.
        target->set_value(50.0f);
        ui_input().pointer_down(UiInput::kMousePointer, c.point);
        // Checked before any move, so the press alone has to set the value. The point at x = 300
        // shows that the slider's right edge still takes the press.
        EXPECT_FLOAT_EQ(target->value(), c.expected);
        ui_input().pointer_up(UiInput::kMousePointer, c.point);
    }

    // Once held, the drag follows the pointer anywhere, clamped at the ends.
    slider->direction = SliderDirection::LeftToRight;
    ui_input().pointer_down(UiInput::kMousePointer, {200, 110});
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    // Only the direction of the slider counts: x = 900 is past the right end and gives 100, and y
    // = 600, far off the rect, makes no difference.
    ui_input().pointer_move(UiInput::kMousePointer, {900, 600});
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    ui_input().pointer_move(UiInput::kMousePointer, {-50, 600});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    ui_input().pointer_up(UiInput::kMousePointer, {-50, 600});
    // If the slider were still held, x = 250 would give (250 - 100) / 200, or 75. The 0 shows that
    // the release ended the drag.
    ui_input().pointer_move(UiInput::kMousePointer, {250, 110});  // released: hovering only
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

// The value can still be set from code, but the pointer must not change it. On a slider that took
// the pointer, the press at 120 would give 0.1 and the move to 280 would give 0.9.
TEST_F(UiSlider, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    slider->set_value(0.5f);
    ui_input().pointer_down(UiInput::kMousePointer, {120, 110});
    ui_input().pointer_move(UiInput::kMousePointer, {280, 110});
    ui_input().pointer_up(UiInput::kMousePointer, {280, 110});
    EXPECT_EQ(slider->value(), 0.5f);
}

}  // namespace
}  // namespace vk
