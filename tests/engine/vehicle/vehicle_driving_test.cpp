// Driving on a flat road: the engine's start delay, gas, brakes, handbrake, steering at speed,
// and what speed() reports.
#include <cmath>

#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

using VehicleDriving = VehicleWorld;

// One second with the engine off comes first, so that start_z is a rest position and later
// movement along z can only come from the gas.
TEST_F(VehicleDriving, TheStartDelayHoldsTheCarThenGasAcceleratesIt) {
    ground();
    VehicleController* c = car();
    seconds(1.0);  // settle on the springs
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(c->wheel(0)->compression(), 0.05f);  // loaded, not hanging
    const float start_z = c->node().position().z;

    c->switch_engine(true);
    c->gas_input = 1;
    seconds(0.4);  // still starting: gas does nothing yet
    EXPECT_FALSE(c->engine_running());
    EXPECT_LT(c->speed(), 1.0f);
    EXPECT_NEAR(c->node().position().z, start_z, 0.05f);

    seconds(5.0);
    EXPECT_TRUE(c->engine_running());
    EXPECT_GT(c->speed(), 60.0f);
    EXPECT_LT(c->speed(), c->handling.top_speed_kmh);
    const glm::vec3 velocity = c->node().get_script<RigidBody>()->velocity();
    // speed() is the length of the body's velocity in m/s times 3.6, so 60 km/h is about 16.7 m/s.
    // forward_speed() stays in m/s, which is why its bound is 15 and not 54.
    EXPECT_NEAR(c->speed(), glm::length(velocity) * 3.6f, 0.01f);
    EXPECT_GT(c->forward_speed(), 15.0f);
    EXPECT_GT(c->node().position().z, start_z + 30.0f);
    EXPECT_NEAR(c->node().position().x, 0.0f, 1.0f);  // straight on
    EXPECT_GT(up_y(c), 0.99f);
}

TEST_F(VehicleDriving, TheTopSpeedIsALimit) {
    ground();
    CarHandling quick;
    quick.top_speed_kmh = 90;
    // The road runs from z -1000 to 1000. Starting at -900 leaves ample room: 20 seconds at 90
    // km/h (25 m/s) cover at most about 500 m.
    VehicleController* c = car({0, 0.8f, -900}, quick);
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(20.0);
    EXPECT_GT(c->speed(), 75.0f);
    EXPECT_LT(c->speed(), 91.0f);
}

TEST_F(VehicleDriving, AnEngineThatIsOffOrKilledDoesNotDrive) {
    ground();
    VehicleController* c = car();
    // Gas is held before the engine is switched on, so the pedal alone must not move the car.
    c->gas_input = 1;
    seconds(2.0);
    EXPECT_LT(c->speed(), 1.0f);

    c->switch_engine(true);
    seconds(3.0);
    EXPECT_GT(c->speed(), 20.0f);
    c->kill_engine();
    EXPECT_FALSE(c->engine_running());
    // Gas stays at 1 after the kill, so the lower speed two seconds later shows that a killed
    // engine ignores the pedal.
    const float at_kill = c->speed();
    seconds(2.0);
    EXPECT_LT(c->speed(), at_kill);  // coasting, not driving
}

TEST_F(VehicleDriving, HandbrakeHoldsTheCarOnGasAndStopsItFromSpeed) {
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    // Set before the first frame, so the car gets no chance to roll before the handbrake has to
    // win against full gas.
    c->handbrake_input = 1;
    c->gas_input = 1;
    seconds(3.0);
    EXPECT_LT(c->speed(), 1.0f);

    c->handbrake_input = 0;
    seconds(4.0);
    // An assert, because a car that never got going would meet the stop condition below on its
    // first frame.
    ASSERT_GT(c->speed(), 40.0f);
    c->gas_input = 0;
    c->handbrake_input = 1;
    EXPECT_TRUE(run_until(8.0, [&] { return c->speed() < 1.0f; }));
    EXPECT_GT(up_y(c), 0.99f);
}

TEST_F(VehicleDriving, BrakeStopsTheCarThenReverses) {
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(4.0);
    ASSERT_GT(c->forward_speed(), 10.0f);
    // One input does both jobs: negative gas brakes while the car rolls forward and drives it
    // backwards once it has stopped.
    c->gas_input = -1;
    EXPECT_TRUE(run_until(5.0, [&] { return c->forward_speed() < 0.5f; }));
    seconds(3.0);
    EXPECT_LT(c->forward_speed(), -2.0f);  // now reversing
    // speed() has no sign, so it is positive in reverse too; reversing must stay under 30% of the
    // top speed.
    EXPECT_LT(c->speed(), c->handling.top_speed_kmh * 0.3f);
}

struct SteerCase {
    float steer;
    float entry_kmh;
    float gas;
};

class VehicleSteering : public VehicleWorld, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(VehicleSteering, FullSteerAtSpeedTurnsTheWayAskedAndNeverFlips) {
    const SteerCase turn = GetParam();
    // The default road reaches only 200 m to each side. At 150 km/h the car covers about 208 m in
    // the five seconds of turning, so a wider one is needed.
    ground({2000, 1, 2000});
    VehicleController* c = car({0, 0.8f, -900});
    c->switch_engine(true);
    c->gas_input = 1;
    ASSERT_TRUE(run_until(30.0, [&] { return c->speed() >= turn.entry_kmh; }));
    const glm::vec3 entry_nose = c->node().forward();
    float turned = 0.0f;  // sine of the heading change after one second: + is to the right
    c->gas_input = turn.gas;
    c->steer_input = turn.steer;
    float lowest_up = 1.0f;
    bool grounded_throughout = true;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        engine.run_frame();
        lowest_up = std::min(lowest_up, up_y(c));
        grounded_throughout = grounded_throughout && c->any_wheel_grounded();
        // Frame 59 is the 60th, one second into the turn. It is sampled early because a sine
        // cannot tell a heading change beyond 90 degrees from a smaller one.
        if (frame == 59) turned = glm::cross(entry_nose, c->node().forward()).y;
    }
    EXPECT_GT(lowest_up, 0.9f);
    EXPECT_TRUE(grounded_throughout);
    // The product is positive when the car turned the way it was steered: steer -1 with turned
    // -0.3 gives 0.3. The bound 0.2 is a turn of about 11.5 degrees.
    EXPECT_GT(turned * turn.steer, 0.2f);
}

// Values are steer, entry speed in km/h and gas during the turn. The third case lifts off the gas
// as it turns in.
INSTANTIATE_TEST_SUITE_P(VehicleAtSpeed, VehicleSteering,
                         ::testing::Values(SteerCase{1, 100, 1}, SteerCase{-1, 100, 1},
                                           SteerCase{1, 100, 0}, SteerCase{1, 150, 1},
                                           SteerCase{-1, 40, 1}));

TEST_F(VehicleDriving, SteeringEasesInAndLocksLessAtSpeed) {
    ground({2000, 1, 2000});
    VehicleController* c = car({0, 0.8f, -900});
    c->steer_angle = 40;
    seconds(0.5);
    c->steer_input = 1;
    // Three frames: long enough for the wheels to start turning, too short to reach the lock.
    seconds(0.05);
    EXPECT_GT(c->wheel(0)->steer_degrees(), 0.0f);
    EXPECT_LT(c->wheel(0)->steer_degrees(), 40.0f);  // not at once
    seconds(0.5);
    EXPECT_NEAR(c->wheel(0)->steer_degrees(), 40.0f, 0.5f);  // standing: full lock
    EXPECT_EQ(c->wheel(2)->steer_degrees(), 0.0f);           // rear wheels never steer

    c->steer_input = 0;
    c->switch_engine(true);
    c->gas_input = 1;
    ASSERT_TRUE(run_until(30.0, [&] { return c->speed() >= 120.0f; }));
    // The wheels were centred for the run-up. Half a second is about what full lock took at a
    // standstill, so an angle under 20 here comes from the speed and not from the easing.
    c->steer_input = 1;
    seconds(0.5);
    EXPECT_LT(c->wheel(0)->steer_degrees(), 20.0f);
}

// permanent_gas: full gas, and the speed the boosters show.
struct BoostCase {
    float before_boost;
    float reported;
};

class VehicleSpeedReport : public VehicleWorld, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(VehicleSpeedReport, PermanentGasReportsTheBoostSpeed) {
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    c->speed_boost = 150;
    c->speed_before_boost = GetParam().before_boost;
    c->permanent_gas = true;
    // No frame has run and the car stands still, so this value comes from the boost fields and not
    // from the body's velocity.
    EXPECT_FLOAT_EQ(c->speed(), GetParam().reported);
    seconds(2.0);
    // The test never sets gas_input; permanent_gas makes the controller hold it.
    EXPECT_EQ(c->gas_input, 1.0f);  // held at full
    EXPECT_GT(c->forward_speed(), 3.0f);
    EXPECT_FLOAT_EQ(c->speed(), GetParam().reported);
    c->permanent_gas = false;
    // Without another frame in between, speed() is back to the measured velocity.
    EXPECT_NEAR(c->speed(), glm::length(c->node().get_script<RigidBody>()->velocity()) * 3.6f,
                0.01f);
}

// Below the boost speed of 150 the report is 150, as for 0 and 149. From 150 up it is the earlier
// speed plus 5, so 150 gives 155 and 160 gives 165: a boost always shows as a gain.
INSTANTIATE_TEST_SUITE_P(VehicleBoost, VehicleSpeedReport,
                         ::testing::Values(BoostCase{0, 150}, BoostCase{149, 150},
                                           BoostCase{150, 155}, BoostCase{160, 165}));

TEST_F(VehicleDriving, SpeedUsesTheCarsOwnFactor) {
    ground();
    CarHandling handling;
    // Takes the place of 3.6 in speed(): at 10 m/s this car reports 20 instead of 36.
    handling.speed_factor = 2.0f;
    VehicleController* c = car({0, 0.8f, 0}, handling);
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(3.0);
    EXPECT_NEAR(c->speed(), glm::length(c->node().get_script<RigidBody>()->velocity()) * 2.0f,
                0.01f);
}

}  // namespace
}  // namespace vk::test
