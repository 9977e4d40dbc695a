// The touch list scripts read each frame, and how UiInput treats odd input from the app.
#include <limits>

#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

// Writes down, every frame, the touches it sees as "id:phase".
class TouchReader : public Script {
public:
    // Adds exactly one entry per call, with the touches in list order and a space between them. A
    // frame without touches gives an empty string, so the number of entries still matches the
    // number of frames.
    void every_frame() override {
        std::string seen;
        for (const Touch& touch : ui_input().touches())
            seen += (seen.empty() ? "" : " ") + std::to_string(touch.id) + ":" +
                    phase_name(touch.phase);
        frames.push_back(seen);
    }
    static const char* phase_name(TouchPhase phase) {
        switch (phase) {
            case TouchPhase::Began:
                return "began";
            case TouchPhase::Moved:
                return "moved";
            case TouchPhase::Stationary:
                return "still";
            case TouchPhase::Ended:
                return "ended";
            case TouchPhase::Canceled:
                return "canceled";
        }
        // Reached only by a value that is none of the phases above. It keeps the function
        // returning text in that case too.
        return "?";
    }
    std::vector<std::string> frames;
};

using Frames = std::vector<std::string>;

// The reader is created with the fixture, before a test can step a frame, so its list starts with
// the first one.
struct UiTouch : testing::UiScene {
    TouchReader* reader = engine.create_node("reader")->add_script<TouchReader>();
    void frame() { engine.step_frame(1.0 / 60.0); }
};

// Events sent between two frames show up in the next one. The third frame gets no events, so both
// touches read as still. An ended or canceled touch is listed for one frame and is gone in the
// fifth.
TEST_F(UiTouch, PhasesFollowTheFrames) {
    ui_input();  // made before the first frame, as the app does
    ui_input().pointer_down(1, {10, 10});
    frame();
    ui_input().pointer_move(1, {20, 10});
    ui_input().pointer_down(2, {300, 300});
    frame();
    frame();
    ui_input().pointer_up(1, {20, 10});
    ui_input().pointer_cancel(2);
    frame();
    frame();
    EXPECT_EQ(reader->frames,
              (Frames{"1:began", "1:moved 2:began", "1:still 2:still", "1:ended 2:canceled", ""}));
    EXPECT_EQ(ui_input().touch_count(), 0);
}

// The tap goes down and up before any frame runs. Its ending is held back one frame, so a script
// that looks once per frame sees both "began" and "ended".
TEST_F(UiTouch, ATapBetweenTwoFramesIsSeenBeginningAndEnding) {
    ui_input();
    tap({50, 50});
    ui_input().pointer_down(5, {60, 60});
    ui_input().pointer_move(5, {70, 60});  // moved before any frame saw it: still beginning
    frame();
    // Pointer 5 has been seen beginning by now, so this release shows in the very next frame,
    // together with the held back end of the tap.
    ui_input().pointer_up(5, {70, 60});
    frame();
    frame();
    EXPECT_EQ(reader->frames, (Frames{"0:began 5:began", "0:ended 5:ended", ""}));
}

TEST_F(UiTouch, TheMouseIsATouchOnlyWhileHeldButItsPositionIsKept) {
    // Before the first event there is no position at all, which is told apart from a position of
    // (0, 0).
    EXPECT_EQ(ui_input().pointer_position(UiInput::kMousePointer), std::nullopt);
    ui_input().pointer_move(UiInput::kMousePointer, {400, 300});  // hovering
    // A move without a press is enough to store the position, though it adds no touch and does not
    // count as down.
    EXPECT_EQ(ui_input().pointer_position(UiInput::kMousePointer), glm::vec2(400, 300));
    EXPECT_EQ(ui_input().touch_count(), 0);
    EXPECT_FALSE(ui_input().is_down(UiInput::kMousePointer));
    ui_input().pointer_down(UiInput::kMousePointer, {400, 300});
    EXPECT_TRUE(ui_input().is_down(UiInput::kMousePointer));
    EXPECT_EQ(ui_input().touch_count(), 1);
}

// Bad coordinates, ids that never went down, repeated presses and too many pointers are sent in
// turn, and the touch count is checked after each group.
TEST_F(UiTouch, OddInputFromTheAppIsIgnoredSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ui_input().pointer_down(1, {nan, 10});
    EXPECT_TRUE(logged_error_containing("pointer down of pointer 1"));
    EXPECT_EQ(ui_input().touch_count(), 0);

    ui_input().pointer_up(9, {10, 10});  // never went down
    ui_input().pointer_cancel(9);
    ui_input().pointer_move(9, {std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(ui_input().touch_count(), 0);

    // A down with no up in between starts the touch again.
    ui_input().pointer_down(3, {10, 10});
    ui_input().pointer_down(3, {20, 20});
    EXPECT_EQ(ui_input().touch_count(), 1);
    // The second press takes the place of the first and does not add another touch, so the
    // position is that of the later press.
    EXPECT_EQ(ui_input().touches().front().position, glm::vec2(20, 20));

    Log::clear();
    // Pointer 3 is still down and takes one place, so this loop offers five ids more than there is
    // room for. The count must stop at the limit.
    for (int id = 100; id < 100 + static_cast<int>(UiInput::kMaxPointers) + 4; ++id)
        ui_input().pointer_down(id, {1, 1});
    EXPECT_EQ(ui_input().touch_count(), static_cast<int>(UiInput::kMaxPointers));
    // Has to stop the test when the log is empty, because `front()` on an empty list is undefined.
    ASSERT_FALSE(Log::lines().empty());
    // Running out of places is logged as a warning. The log was cleared before the loop, since the
    // refused press above had left an error at its front.
    EXPECT_EQ(Log::lines().front().level, LogLevel::Warning);
}

// The input belongs to the engine and not to a scene. After the change it must be the same object,
// and a pointer pressed before the change must still be down.
TEST_F(UiTouch, OneUiInputPerEngineKeptAcrossScenes) {
    engine.register_scene("next", [](Scene&) {});
    UiInput* input = &ui_input();
    input->pointer_down(1, {10, 10});
    engine.load_scene("next");
    frame();
    EXPECT_EQ(engine.active_scene_name(), "next");
    EXPECT_EQ(&ui_input(), input);
    EXPECT_TRUE(ui_input().is_down(1));
}

}  // namespace
}  // namespace vk
