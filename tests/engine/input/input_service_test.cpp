// The input service: what the app feeds it, how odd values from outside are taken, and how keys
// and the pad fold into the car's four controls.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/log.h"

namespace vk {
namespace {

// Members are built before the constructor body runs, so the log is emptied after the engine has
// started. Lines written during start-up therefore cannot satisfy a later check on the log.
struct InputFeed : ::testing::Test {
    InputFeed() { Log::clear(); }
    Engine engine{{.fixed_step = true}};
    InputService& input = input_service();
};

// The fixture took its reference before the scene change, so an equal address on both sides of it
// means code may hold on to the service while scenes come and go.
TEST_F(InputFeed, OneInstanceKeptAcrossScenes) {
    EXPECT_EQ(&input_service(), &input);
    engine.register_scene("other", [](Scene&) {});
    engine.load_scene("other");
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(&input_service(), &input);
}

TEST_F(InputFeed, KeysStayDownAndCountOnePressPerFrame) {
    input.key_down(Key::Space);
    input.key_down(Key::Space);  // key repeat
    EXPECT_TRUE(input.is_down(Key::Space));
    EXPECT_TRUE(input.went_down(Key::Space));
    // The frame step ends the press but not the hold: went_down turns false while is_down stays
    // true until key_up.
    engine.step_frame(1.0 / 60.0);
    EXPECT_TRUE(input.is_down(Key::Space));
    EXPECT_FALSE(input.went_down(Key::Space));
    input.key_up(Key::Space);
    EXPECT_FALSE(input.is_down(Key::Space));
}

// A lost focus lets go of everything but the keys a flow holds; those stay down with no new press.
TEST_F(InputFeed, ReleasingAllKeepsTheKeptKeysDownWithoutANewPress) {
    input.key_down(Key::Up);
    input.key_down(Key::Left);
    input.set_axis(GamepadAxis::LeftX, 0.5f);
    // This step uses up the first press of Up. Without it went_down would still be true from
    // key_down, and the check below could not tell whether release_all had made a new press.
    engine.step_frame(1.0 / 60.0);
    const Key kept[] = {Key::Up, Key::Space};  // Space is kept but was never down
    input.release_all(kept);
    EXPECT_TRUE(input.is_down(Key::Up));
    EXPECT_FALSE(input.went_down(Key::Up));
    EXPECT_FALSE(input.is_down(Key::Space));
    EXPECT_FALSE(input.is_down(Key::Left));
    EXPECT_FLOAT_EQ(input.axis(GamepadAxis::LeftX), 0.0f);
}

TEST_F(InputFeed, OutsideValuesAreCheckedNotTrusted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A nonzero value goes in first, so that keeping the old value can be told apart from falling
    // back to 0.
    input.set_axis(GamepadAxis::LeftX, 0.5f);
    input.set_axis(GamepadAxis::LeftX, nan);  // ignored, the old value kept
    EXPECT_GT(input.axis(GamepadAxis::LeftX), 0.0f);
    input.set_axis(GamepadAxis::LeftX, 7.0f);
    EXPECT_FLOAT_EQ(input.axis(GamepadAxis::LeftX), 1.0f);
    input.set_axis(GamepadAxis::RightTrigger, -1.0f);  // a trigger cannot go below 0
    EXPECT_FLOAT_EQ(input.axis(GamepadAxis::RightTrigger), 0.0f);
    // Infinity is not clamped to the end of the range as the finite 7 and -3 are: the tilt reads
    // 0, not 1.
    input.set_tilt(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(input.tilt(), 0.0f);
    input.set_tilt(-3.0f);
    EXPECT_FLOAT_EQ(input.tilt(), -1.0f);

    // Values that name no key, axis or button are refused with a warning.
    input.key_down(static_cast<Key>(99));
    input.set_axis(static_cast<GamepadAxis>(-1), 1.0f);
    input.set_button(static_cast<GamepadButton>(42), true);
    EXPECT_FALSE(input.is_down(static_cast<Key>(99)));
    EXPECT_FALSE(input.is_down(static_cast<GamepadButton>(42)));
    // The fixture emptied the log, so a line found here was written during this test.
    EXPECT_FALSE(Log::lines().empty());
}

TEST_F(InputFeed, StickDeadZoneThenFullRange) {
    // Just inside the dead zone the stick reads exactly 0, yet full deflection still reads exactly
    // -1, so the dead zone takes nothing off the end of the range and the sign is kept.
    input.set_axis(GamepadAxis::LeftX, InputService::kStickDeadZone * 0.9f);
    EXPECT_FLOAT_EQ(input.axis(GamepadAxis::LeftX), 0.0f);
    input.set_axis(GamepadAxis::LeftX, -1.0f);
    EXPECT_FLOAT_EQ(input.axis(GamepadAxis::LeftX), -1.0f);
}

TEST_F(InputFeed, KeysAndPadFoldIntoTheFourControls) {
    struct Case {
        // Printed when a check fails, to tell which row it was.
        const char* what;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // service as their argument.
        void (*feed)(InputService&);
        DrivingInput expected;
    };
    // Expected values read left, right, gas, brake.
    const Case cases[] = {
        {"left arrow", [](InputService& i) { i.key_down(Key::Left); }, {1, 0, 0, 0}},
        {"A", [](InputService& i) { i.key_down(Key::A); }, {1, 0, 0, 0}},
        {"right arrow", [](InputService& i) { i.key_down(Key::Right); }, {0, 1, 0, 0}},
        {"D", [](InputService& i) { i.key_down(Key::D); }, {0, 1, 0, 0}},
        {"up arrow", [](InputService& i) { i.key_down(Key::Up); }, {0, 0, 1, 0}},
        {"W", [](InputService& i) { i.key_down(Key::W); }, {0, 0, 1, 0}},
        {"down arrow", [](InputService& i) { i.key_down(Key::Down); }, {0, 0, 0, 1}},
        {"S", [](InputService& i) { i.key_down(Key::S); }, {0, 0, 0, 1}},
        {"stick full left",
         [](InputService& i) { i.set_axis(GamepadAxis::LeftX, -1); },
         {1, 0, 0, 0}},
        {"stick full right",
         [](InputService& i) { i.set_axis(GamepadAxis::LeftX, 1); },
         {0, 1, 0, 0}},
        {"right trigger",
         [](InputService& i) { i.set_axis(GamepadAxis::RightTrigger, 1); },
         {0, 0, 1, 0}},
        {"left trigger",
         [](InputService& i) { i.set_axis(GamepadAxis::LeftTrigger, 1); },
         {0, 0, 0, 1}},
        {"pad A", [](InputService& i) { i.set_button(GamepadButton::A, true); }, {0, 0, 1, 0}},
        {"pad B", [](InputService& i) { i.set_button(GamepadButton::B, true); }, {0, 0, 0, 1}},
        {"d-pad left",
         [](InputService& i) { i.set_button(GamepadButton::DpadLeft, true); },
         {1, 0, 0, 0}},
        {"gas key and half trigger",
         [](InputService& i) {
             // The key alone gives 1 and the half trigger less than 0.5. The expected 1 shows that
             // a weaker second source neither pulls the control down nor pushes it past full.
             i.key_down(Key::W);
             i.set_axis(GamepadAxis::RightTrigger, 0.5f);
         },
         {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        // All rows feed the same service, so each must start with nothing held. Otherwise Left
        // from the first row would still read 1 in the right arrow row.
        input.release_all();
        c.feed(input);
        const DrivingInput got = input.driving();
        EXPECT_FLOAT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_FLOAT_EQ(got.right, c.expected.right) << c.what;
        EXPECT_FLOAT_EQ(got.gas, c.expected.gas) << c.what;
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.what;
    }
    // The last row left W held, which would keep gas at 1 and hide the trigger's own value.
    input.release_all();
    input.set_axis(GamepadAxis::RightTrigger, 0.5f);
    // If the rescale is linear, a dead zone of 0.1 would turn 0.5 into 0.4 / 0.9, about 0.44,
    // which lies between the two bounds.
    EXPECT_GT(input.driving().gas, 0.4f);
    EXPECT_LT(input.driving().gas, 0.5f);  // past the dead zone, rescaled
}

}  // namespace
}  // namespace vk
