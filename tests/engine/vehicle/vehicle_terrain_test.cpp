// What a race track throws at the car: a ramp and a jump with a landing, and boost-pad triggers
// that must not take the wheels' grip away.
#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

using VehicleTerrain = VehicleWorld;

TEST_F(VehicleTerrain, ACarDrivesUpARampFliesLandsAndDrivesOnUpright) {
    ground();
    ramp(80, 17);
    VehicleController* c = car();
    c->switch_engine(true);
    c->gas_input = 1;

    int airborne_frames = 0, longest_flight = 0;
    float highest = 0.0f, lowest_up_in_flight = 1.0f;
    bool landed = false;
    int frames_since_landing = 0;
    for (int frame = 0; frame < 14 * 60; ++frame) {
        engine.run_frame();
        if (!c->any_wheel_grounded() && c->node().position().z > 70.0f) {
            ++airborne_frames;
            longest_flight = std::max(longest_flight, airborne_frames);
            highest = std::max(highest, c->node().position().y);
            lowest_up_in_flight = std::min(lowest_up_in_flight, up_y(c));
        } else {
            if (longest_flight > 30) landed = true;
            airborne_frames = 0;
        }
        if (landed) ++frames_since_landing;
    }
    EXPECT_GT(longest_flight, 30);  // half a second or more in the air
    EXPECT_GT(highest, 3.0f);
    EXPECT_GT(lowest_up_in_flight, 0.7f);  // no nose dive into the landing
    ASSERT_TRUE(landed);
    EXPECT_GT(frames_since_landing, 60);
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(up_y(c), 0.98f);
    EXPECT_NEAR(c->node().position().x, 0.0f, 3.0f);
    EXPECT_GT(c->forward_speed(), 15.0f);
}

// Boosters throw cars over ramps at 150 km/h: the sub-stepped world keeps that jump whole.
TEST_F(VehicleTerrain, AJumpAt150KmhLandsUprightWithoutTunnelling) {
    ground();
    ramp(60, 17);
    CarHandling fast;
    fast.top_speed_kmh = 200;
    VehicleController* c = car({0, 0.8f, 0}, fast);
    c->switch_engine(true);
    c->permanent_gas = true;
    engine.run_frame();
    engine.run_frame();
    c->node().get_script<RigidBody>()->set_velocity({0, 0, 150.0f / 3.6f});
    float lowest = 10.0f, highest = 0.0f;
    bool flew = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        engine.run_frame();
        const glm::vec3 at = c->node().position();
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        if (at.z > 70.0f && !c->any_wheel_grounded()) flew = true;
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(highest, 4.0f);
    EXPECT_GT(lowest, 0.0f);  // never below the road's top
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(up_y(c), 0.95f);
    EXPECT_NEAR(c->node().position().x, 0.0f, 4.0f);
}

TEST_F(VehicleTerrain, ATriggerOnTheRoadDoesNotTakeTractionAway) {
    ground();
    SceneNode* pad = engine.create_node("boost_pad");
    pad->set_layer(layers::Trigger);
    pad->set_position({0, 0.5f, 60});
    auto* zone = pad->add_script<Collider>();
    zone->size = {10, 1.2f, 40};
    zone->is_trigger = true;

    VehicleController* c = car();
    c->switch_engine(true);
    c->gas_input = 1;
    ASSERT_TRUE(run_until(20.0, [&] { return c->node().position().z > 42.0f; }));
    float last_speed = c->speed();
    int frames_inside = 0;
    while (c->node().position().z < 78.0f && frames_inside < 600) {
        seconds(0.1);
        frames_inside += 6;
        EXPECT_TRUE(c->all_wheels_grounded()) << "at z " << c->node().position().z;
        EXPECT_GT(c->speed(), last_speed) << "at z " << c->node().position().z;
        last_speed = c->speed();
    }
    EXPECT_LT(frames_inside, 600);
}

TEST_F(VehicleTerrain, WheelsDriveOnPlainScenery) {
    // A box on the default layer (plain scenery) is drivable too.
    SceneNode* slab = engine.create_node("slab");
    slab->set_position({0, -0.5f, 0});
    slab->add_script<Collider>()->size = {50, 1, 50};
    VehicleController* c = car({0, 0.8f, 0});
    seconds(1.0);
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(c->node().position().y, 0.4f);  // on its springs, not on its belly
}

}  // namespace
}  // namespace vk::test
