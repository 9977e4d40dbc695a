// The control canvas: choosing a mode (saved key, tick marks, which controls show), every way the
// player steers in each mode, and handing the buttons to the car.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/steering_widgets.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

// Time is counted in these steps throughout, so frames(15) is a quarter of a second of game time
// and frames(30) half a second.
constexpr double kFrame = 1.0 / 60.0;

// Stands in for the in-race GUI: writes down the saved mode each time it is told to move its tick.
class TickRecorder : public Script {
public:
    // The table ties the message string to the method, which is how a message sent by name finds
    // it. The static is built on first use and then shared by every recorder.
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "TickRecorder", {handler<&TickRecorder::enable_Controls_Tick>("enable_Controls_Tick")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    // The fallback -99 is a value no test saves, so a -99 in the list would mean the tick was
    // moved before the key was written.
    void enable_Controls_Tick() { seen.push_back(engine().prefs().get_int("control_type", -99)); }
    std::vector<int> seen;
};

struct ControlCanvasTest : ::testing::Test {
    // Members with initialisers are built before this body runs, so the engine already exists
    // here. Input and screen size are reached without going through the engine, so they are put
    // into a known state for each test, and one frame runs before a test looks at anything.
    ControlCanvasTest() {
        Log::clear();
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        canvas = &build_control_canvas(*engine.create_node("control_canvas"));
        ui_input();
        input_service().release_all();
        frame();
    }

    void frame() { engine.step_frame(kFrame); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // The screen centre of a control.
    glm::vec2 centre_of(const char* name) const {
        // The name may be a path, such as steering_stick/knob. The result is dereferenced
        // unchecked, so the control must exist under the canvas.
        return ui_screen_rect_of(*canvas->node().find(name)).center();
    }
    // Asks about the whole chain of parents, so a control inside a hidden group counts as hidden
    // even if its own flag is on.
    bool shown(const char* name) const {
        return canvas->node().find_child(name)->active_in_hierarchy();
    }
    // Net steer with right positive. The two sides cancel: right at 1.0 and left at 0.25 give
    // 0.75.
    float steer() const { return canvas->right->input - canvas->left->input; }

    Engine engine{{.fixed_step = true}};
    // Points at a script on a node made through the engine, so it must not be used once that node
    // is gone.
    ControlCanvas* canvas = nullptr;
};

TEST_F(ControlCanvasTest, BuiltTaggedWithFourButtonsInTheBottomCorners) {
    EXPECT_EQ(engine.find_with_tag("Tarvo_Canvas"), &canvas->node());
    for (const char* name : {"left", "right", "gas", "brake"}) {
        ASSERT_NE(canvas->button(name), nullptr) << name;
        EXPECT_EQ(canvas->button(name)->node().name(), name);
        // Screen y grows upwards, so a value under 360 is the lower half. In the same way x = 640
        // divides the steering pair on the left from the pedals on the right.
        EXPECT_LT(centre_of(name).y, 360.0f) << name << " in the bottom half";
    }
    EXPECT_LT(centre_of("left").x, centre_of("right").x);
    EXPECT_LT(centre_of("right").x, 640.0f);
    EXPECT_GT(centre_of("brake").x, 640.0f);
    EXPECT_LT(centre_of("brake").x, centre_of("gas").x);
    // An unknown name gives null, so callers can test for it.
    EXPECT_EQ(canvas->button("jump"), nullptr);
    EXPECT_EQ(canvas->mode(), ControlMode::TouchButtons);
}

TEST_F(ControlCanvasTest, ChoosingAModeSavesItThenMovesTheTick) {
    auto* ticks = engine.create_node("in_game_gui");
    ticks->set_tag("ingamegui");
    auto* recorder = ticks->add_script<TickRecorder>();
    // Through the handler table, as setcarControls reaches it.
    send_message(&canvas->node(), "choose_control_mode", 2);
    EXPECT_EQ(engine.prefs().get_int("control_type"), 2);
    // A single entry also proves that the message goes out once per choice.
    EXPECT_EQ(recorder->seen, (std::vector<int>{2}));  // the key was there when the tick moved
}

// No node here carries the ingamegui tag, so the tick message has no receiver; the key and the
// mode must change all the same.
TEST_F(ControlCanvasTest, NoInGameGuiIsSkipped) {
    canvas->choose_control_mode(1);
    EXPECT_EQ(engine.prefs().get_int("control_type"), 1);
    EXPECT_EQ(canvas->mode(), ControlMode::Tilt);
}

// Touch buttons wait for a finger; tilt, wheel and stick are touch-screen choices already.
TEST_F(ControlCanvasTest, EachModeShowsItsControls) {
    struct Case {
        bool touched;
        int index;
        ControlMode mode;
        bool left_right, gas_brake, wheel, stick;
    };
    // The untouched rows have to come first: once a finger has been seen, nothing in this test
    // takes that back. Index 1 appears in both groups to show that a touch makes no difference to
    // tilt.
    const Case cases[] = {
        {false, 0, ControlMode::TouchButtons, false, false, false, false},
        {false, 1, ControlMode::Tilt, false, true, false, false},
        {false, 2, ControlMode::SteeringWheel, false, true, true, false},
        {false, 3, ControlMode::Joystick, false, true, false, true},
        {true, 0, ControlMode::TouchButtons, true, true, false, false},
        {true, 1, ControlMode::Tilt, false, true, false, false},
    };
    for (const Case& c : cases) {
        // One tap is enough for all the touched rows, since touch_seen stays true after the finger
        // lifts. The point lies high on the screen, away from the buttons in the bottom corners.
        if (c.touched && !ui_input().touch_seen()) {
            ui_input().pointer_down(1, {640, 600});
            ui_input().pointer_up(1, {640, 600});
        }
        // No frame runs between the choice and the checks, so the controls must be switched within
        // the call itself.
        canvas->choose_control_mode(c.index);
        EXPECT_EQ(canvas->mode(), c.mode) << c.index;
        EXPECT_EQ(shown("left"), c.left_right) << c.index;
        EXPECT_EQ(shown("right"), c.left_right) << c.index;
        EXPECT_EQ(shown("gas"), c.gas_brake) << c.index;
        EXPECT_EQ(shown("brake"), c.gas_brake) << c.index;
        EXPECT_EQ(shown("steering_wheel"), c.wheel) << c.index;
        EXPECT_EQ(shown("steering_stick"), c.stick) << c.index;
    }
}

TEST_F(ControlCanvasTest, IndexOutOfRangeChangesOnlyTheKeyAndTheMarks) {
    auto* ticks = engine.create_node("in_game_gui");
    ticks->set_tag("ingamegui");
    auto* recorder = ticks->add_script<TickRecorder>();
    // Starts from a mode other than the default, so that keeping the mode can be told apart from
    // falling back to touch buttons.
    canvas->choose_control_mode(2);
    for (int index : {7, -1}) {
        canvas->choose_control_mode(index);
        EXPECT_EQ(engine.prefs().get_int("control_type"), index);
        EXPECT_EQ(canvas->mode(), ControlMode::SteeringWheel) << index;
        EXPECT_TRUE(shown("steering_wheel")) << index;
        EXPECT_FALSE(shown("left")) << index;
    }
    // The tick is told about the bad indexes too, each time with the raw value already saved.
    EXPECT_EQ(recorder->seen, (std::vector<int>{2, 7, -1}));
}

TEST_F(ControlCanvasTest, KeyboardDrivesInEveryMode) {
    for (int index = 0; index < 4; ++index) {
        canvas->choose_control_mode(index);
        input_service().key_down(Key::Right);
        input_service().key_down(Key::Up);
        // A button's input takes time to travel, so the exact end values are read only after a
        // quarter of a second.
        frames(15);
        EXPECT_FLOAT_EQ(steer(), 1.0f) << "mode " << index;
        EXPECT_FLOAT_EQ(canvas->gas->input, 1.0f) << "mode " << index;
        // Without this the right arrow would still be held against A and the two sides would
        // cancel. No frame runs in between, so the next 15 frames must carry the steer all the way
        // from 1 to -1.
        input_service().release_all();
        input_service().key_down(Key::A);
        input_service().key_down(Key::S);
        frames(15);
        EXPECT_FLOAT_EQ(steer(), -1.0f) << "mode " << index;
        EXPECT_FLOAT_EQ(canvas->gas->input, 0.0f) << "mode " << index;
        EXPECT_FLOAT_EQ(canvas->brake->input, 1.0f) << "mode " << index;
        input_service().release_all();
        // Also brings the buttons back to rest, so the next mode does not start with leftover
        // input.
        frames(15);
        EXPECT_FLOAT_EQ(steer(), 0.0f) << "mode " << index;
        EXPECT_FLOAT_EQ(canvas->brake->input, 0.0f) << "mode " << index;
    }
}

TEST_F(ControlCanvasTest, TiltSteersOnlyInTiltMode) {
    input_service().set_tilt(ControlCanvas::kFullTilt);
    frames(15);
    EXPECT_FLOAT_EQ(steer(), 0.0f) << "touch-button mode ignores the tilt";

    // The tilt set above is still in place, so the choice of mode is the only thing that changes
    // between 0 and full steer.
    canvas->choose_control_mode(1);
    frames(15);
    EXPECT_FLOAT_EQ(steer(), 1.0f);
    input_service().set_tilt(-ControlCanvas::kFullTilt * 0.5f);
    frames(15);
    EXPECT_LT(steer(), -0.3f);
    EXPECT_GT(steer(), -0.7f);  // half a lean is about half a lock
    // A lean that is not zero but lies inside the dead zone must give exactly zero, not just a
    // small steer.
    input_service().set_tilt(ControlCanvas::kTiltDeadZone * 0.5f);
    frames(15);
    EXPECT_FLOAT_EQ(steer(), 0.0f);  // a phone held nearly flat goes straight
}

TEST_F(ControlCanvasTest, TouchButtonsAppearOnceAFingerTouchesTheScreen) {
    EXPECT_FALSE(shown("gas")) << "a desktop player sees no touch buttons";
    // The mouse and scripted clicks are not fingers.
    ui_input().pointer_down(UiInput::kMousePointer, {640, 600});
    ui_input().pointer_up(UiInput::kMousePointer, {640, 600});
    ui_input().pointer_down(UiInput::kScriptedPointer, {640, 600});
    ui_input().pointer_up(UiInput::kScriptedPointer, {640, 600});
    // Gives the canvas two frames in which it could wrongly show the buttons before they are
    // checked.
    frames(2);
    EXPECT_FALSE(shown("gas"));
    EXPECT_FALSE(shown("left"));
    ui_input().pointer_down(1, {640, 600});
    frame();
    for (const char* name : {"left", "right", "gas", "brake"})
        EXPECT_TRUE(shown(name)) << name;
}

TEST_F(ControlCanvasTest, TouchingTheButtonsSteersAndDrives) {
    // The first touch shows the buttons; then they take fingers.
    ui_input().pointer_down(1, {640, 600});
    // Lifting the finger frees pointer 1, which is used again below for the left button. The
    // buttons stay up after the lift.
    ui_input().pointer_up(1, {640, 600});
    frame();
    ui_input().pointer_down(1, centre_of("left"));
    // A second pointer id is a second finger, so each button follows its own and one can be lifted
    // without disturbing the other.
    ui_input().pointer_down(2, centre_of("gas"));
    frames(15);
    EXPECT_FLOAT_EQ(steer(), -1.0f);
    EXPECT_FLOAT_EQ(canvas->gas->input, 1.0f);
    ui_input().pointer_up(1, centre_of("left"));
    frames(15);
    EXPECT_FLOAT_EQ(steer(), 0.0f);
    EXPECT_FLOAT_EQ(canvas->gas->input, 1.0f);  // the other finger is still down
}

TEST_F(ControlCanvasTest, WheelTurnedClockwiseSteersRight) {
    canvas->choose_control_mode(2);
    const glm::vec2 centre = centre_of("steering_wheel");
    ui_input().pointer_down(1, centre + glm::vec2(0, 100));  // top of the wheel
    frame();
    // A quarter turn clockwise, in steps, as a finger moves.
    for (float degrees = 10; degrees <= 90; degrees += 10) {
        const float radians = glm::radians(90.0f - degrees);
        ui_input().pointer_move(1,
                                centre + 100.0f * glm::vec2(std::cos(radians), std::sin(radians)));
        frame();
    }
    frames(15);
    EXPECT_NEAR(canvas->wheel->wheel_degrees, 90.0f, 1.0f);
    // Steer is the wheel's angle as a share of its greatest angle, so a quarter turn gives 90 /
    // kMaxDegrees and not full lock.
    EXPECT_NEAR(steer(), 90.0f / SteeringWheel::kMaxDegrees, 0.02f);
    ui_input().pointer_up(1, centre + glm::vec2(100, 0));
    frames(30);
    EXPECT_FLOAT_EQ(canvas->wheel->wheel_degrees, 0.0f);  // springs back
    EXPECT_FLOAT_EQ(steer(), 0.0f);
}

TEST_F(ControlCanvasTest, StickPushedLeftSteersLeft) {
    canvas->choose_control_mode(3);
    const glm::vec2 centre = centre_of("steering_stick");
    ui_input().pointer_down(1, centre);
    frame();
    ui_input().pointer_move(1, centre + glm::vec2(-500, 0));  // far past the rim
    frames(15);
    // The finger is 500 to the left, yet the offset stops at -1, so dragging past the rim cannot
    // steer beyond full lock.
    EXPECT_FLOAT_EQ(canvas->stick->offset.x, -1.0f);
    EXPECT_FLOAT_EQ(steer(), -1.0f);
    EXPECT_LT(centre_of("steering_stick/knob").x, centre.x);
    ui_input().pointer_up(1, centre + glm::vec2(-500, 0));
    frames(15);
    EXPECT_FLOAT_EQ(steer(), 0.0f);
}

// The car winds its wheels on for keys and fingers (all or nothing) and sets them straight from a
// stick, the tilt or a scripted hold; with nothing held it keeps the last kind for the way back.
TEST_F(ControlCanvasTest, TellsTheCarWhetherTheSteerIsAKey) {
    SceneNode* car_node = engine.create_node("player_car");
    build_car(*car_node, CarHandling{});
    auto* car = car_node->get_script<VehicleController>();
    canvas->target = car;
    ui_input().pointer_down(1, {640, 600});  // shows the touch buttons
    ui_input().pointer_up(1, {640, 600});
    frame();
    struct Case {
        const char* source;
        std::function<void()> hold, let_go;
        bool keys;
    };
    // The expected flag flips from row to row, so after the first row a value left over from the
    // row before cannot pass.
    const Case cases[] = {
        {"right arrow", [] { input_service().key_down(Key::Right); },
         [] { input_service().key_up(Key::Right); }, true},
        {"pad stick", [] { input_service().set_axis(GamepadAxis::LeftX, -0.6f); },
         [] { input_service().set_axis(GamepadAxis::LeftX, 0.0f); }, false},
        {"d-pad", [] { input_service().set_button(GamepadButton::DpadLeft, true); },
         [] { input_service().set_button(GamepadButton::DpadLeft, false); }, true},
        {"autopilot", [&] { canvas->left->set_hold(0.4f); }, [&] { canvas->left->set_hold(0.0f); },
         false},
        {"finger", [&] { ui_input().pointer_down(2, centre_of("right")); },
         [&] { ui_input().pointer_up(2, centre_of("right")); }, true},
    };
    for (const Case& c : cases) {
        c.hold();
        frames(3);
        EXPECT_EQ(car->steer_from_keys, c.keys) << c.source;
        EXPECT_NE(car->steer_input, 0.0f) << c.source;
        c.let_go();
        frames(3);
        // Here the source is idle, and the flag must still name the kind that was last used.
        EXPECT_EQ(car->steer_from_keys, c.keys) << c.source << ", let go";
    }
}

TEST_F(ControlCanvasTest, AppliesTheButtonsToTheCar) {
    SceneNode* car_node = engine.create_node("player_car");
    build_car(*car_node, CarHandling{});
    auto* car = car_node->get_script<VehicleController>();
    ASSERT_NE(car, nullptr);
    canvas->target = car;
    canvas->right->set_hold(1.0f);
    canvas->left->set_hold(0.25f);
    canvas->gas->set_hold(1.0f);
    canvas->brake->set_hold(0.5f);
    frames(15);
    // Opposite buttons are subtracted: 1.0 right less 0.25 left is 0.75, and 1.0 gas less 0.5
    // brake is 0.5.
    EXPECT_FLOAT_EQ(car->steer_input, 0.75f);
    EXPECT_FLOAT_EQ(car->gas_input, 0.5f);
    canvas->release_all();
    // One frame is enough here, so release_all drops the inputs to zero at once instead of letting
    // them fade.
    frame();
    EXPECT_FLOAT_EQ(car->steer_input, 0.0f);
    EXPECT_FLOAT_EQ(car->gas_input, 0.0f);

    // A car that is gone is skipped.
    engine.destroy(car_node);
    frame();
    // The target turns false once its car is destroyed, which is what lets the canvas skip it.
    EXPECT_FALSE(canvas->target);
    // Real input with no car to receive it: the test passes if these frames run without a crash.
    canvas->gas->set_pressed(true);
    frames(3);
}

}  // namespace
}  // namespace vk
