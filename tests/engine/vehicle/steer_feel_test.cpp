// How the steering doses at racing speed, through the keys and the pad as the window hands them
// in: a short tap nudges the car, a longer one turns it further, a hold turns it hard without a
// spin, and the wheels come back to straight on their own once the key is let go. A stick's
// half deflection is half the lock, straight away.
#include <cmath>

#include "engine/input/input_service.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/steering.h"
#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

struct SteerFeel : VehicleWorld {
    VehicleController* up_to_speed(float kmh) {
        ground({2000, 1, 2000});
        VehicleController* c = car({0, 0.8f, -900});
        c->switch_engine(true);
        ControlCanvas& canvas = build_control_canvas(*engine.create_node("control_canvas"));
        canvas.target = c;
        input_service().release_all();
        input_service().key_down(Key::Up);
        EXPECT_TRUE(run_until(30.0, [&] { return c->speed() >= kmh; }));
        return c;
    }
    // Degrees the car turned, right positive.
    static float heading_change(glm::vec3 from, glm::vec3 to) {
        return glm::degrees(std::atan2(glm::cross(from, to).y, glm::dot(from, to)));
    }
};

struct Tap {
    double seconds;
    float least_degrees, most_degrees;  // the car's turn, a second after the tap
};

struct SteerTap : SteerFeel, ::testing::WithParamInterface<Tap> {};

TEST_P(SteerTap, AtRacingSpeedATapNudgesAndAHoldTurns) {
    const Tap tap = GetParam();
    VehicleController* c = up_to_speed(130.0f);
    const glm::vec3 before = c->node().forward();
    input_service().key_down(Key::Right);
    seconds(tap.seconds);
    input_service().key_up(Key::Right);
    seconds(0.25);
    EXPECT_NEAR(c->wheel(0)->steer_degrees(), 0.0f, 0.05f) << "the wheels came back";
    float lowest_up = 1.0f;
    for (int frame = 0; frame < 45; ++frame) {
        engine.run_frame();
        lowest_up = std::min(lowest_up, up_y(c));
    }
    const float turned = heading_change(before, c->node().forward());
    EXPECT_GT(turned, tap.least_degrees);
    EXPECT_LT(turned, tap.most_degrees);
    EXPECT_GT(lowest_up, 0.9f);
    EXPECT_GT(c->speed(), 100.0f) << "a turn is no brake";
    std::printf("  tap %.2f s at 130 km/h: turned %.1f degrees\n", tap.seconds, turned);
}

// Growing taps turn further; their ranges barely overlap.
INSTANTIATE_TEST_SUITE_P(Keys, SteerTap,
                         ::testing::Values(Tap{0.1, 0.2f, 4.0f}, Tap{0.35, 2.0f, 10.0f},
                                           Tap{0.8, 8.0f, 25.0f}, Tap{2.0, 30.0f, 90.0f}));

TEST_F(SteerFeel, HeldKeyLocksLessAtSpeedWhileAStickSetsTheAngle) {
    VehicleController* c = up_to_speed(130.0f);
    input_service().key_down(Key::Right);
    seconds(0.1);
    const float after_a_tap = c->wheel(0)->steer_degrees();
    seconds(1.0);
    const float held = c->wheel(0)->steer_degrees();
    EXPECT_GT(after_a_tap, 0.0f);
    EXPECT_LT(after_a_tap, held * 0.4f) << "the wheels wind on with the key";
    EXPECT_LT(held, 5.0f) << "racing speed asks little lock for a hard turn";
    EXPECT_GT(held, 0.5f);
    input_service().key_up(Key::Right);
    seconds(0.25);
    EXPECT_NEAR(c->wheel(0)->steer_degrees(), 0.0f, 0.05f);

    // The stick is a measured amount: half of it is half its lock, after a moment's travel, and
    // the lock is the one the autopilot drives on.
    input_service().set_axis(GamepadAxis::LeftX, -0.5f);
    seconds(0.15);
    const float stick =
        (0.5f - InputService::kStickDeadZone) / (1.0f - InputService::kStickDeadZone);
    const float stick_lock = steer_lock_degrees({c->steer_angle}, c->forward_speed(), false);
    EXPECT_GT(stick_lock, held);
    EXPECT_NEAR(c->wheel(0)->steer_degrees(), -stick * stick_lock, 0.5f);
}

}  // namespace
}  // namespace vk::test
