// Cones by the road fall asleep; a car driving into one wakes it and knocks it along, and the
// car itself never falls asleep while it can drive, however long it stands still.
#include <cmath>

#include <glm/trigonometric.hpp>

#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

struct VehicleProps : VehicleWorld {
    // A traffic cone as the levels make one: a sixteen-sided hull of 2 kg on the Prop layer.
    RigidBody* cone(glm::vec3 position) {
        SceneNode* node = engine.create_node("cone");
        node->set_layer(layers::Prop);
        node->set_position(position);
        auto* hull = node->add_script<Collider>();
        hull->shape = ColliderShape::Convex;
        for (int i = 0; i < 16; ++i) {
            const float angle = glm::radians(22.5f * i);
            const glm::vec3 rim{std::cos(angle) * 0.25f, 0.0f, std::sin(angle) * 0.25f};
            hull->points.push_back(rim + glm::vec3(0, -0.4f, 0));
            hull->points.push_back(rim + glm::vec3(0, 0.4f, 0));
        }
        auto* body = node->add_script<RigidBody>();
        body->mass = 2;
        return body;
    }
};

TEST_F(VehicleProps, ACarDrivingIntoASleepingConeWakesItAndPushesItAlong) {
    ground();
    VehicleController* c = car();
    RigidBody* in_the_way = cone({0, 0.4f, 25});
    seconds(4);
    ASSERT_TRUE(in_the_way->is_sleeping());
    EXPECT_FALSE(c->node().get_script<RigidBody>()->is_sleeping());  // parked, yet awake

    c->switch_engine(true);
    c->gas_input = 1;
    const glm::vec3 was = in_the_way->node().position();
    ASSERT_TRUE(run_until(8, [&] { return c->node().position().z > 30; }));
    seconds(0.2);
    EXPECT_GT(in_the_way->node().position().z - was.z, 3.0f);  // knocked ahead of the car
}

// A cone the level stands on the road sleeps from its first frame, the road built around it
// notwithstanding, and the car still knocks it over.
TEST_F(VehicleProps, AConePlacedAsleepStaysAsleepUntilTheCarHitsIt) {
    VehicleController* c = car();
    RigidBody* in_the_way = cone({0, 0.4f, 25});
    in_the_way->start_asleep = true;
    ground();
    seconds(0.05);
    ASSERT_TRUE(in_the_way->is_sleeping());
    const glm::vec3 was = in_the_way->node().position();
    seconds(1);
    EXPECT_TRUE(in_the_way->is_sleeping());
    EXPECT_EQ(in_the_way->node().position(), was);

    c->switch_engine(true);
    c->gas_input = 1;
    ASSERT_TRUE(run_until(8, [&] { return c->node().position().z > 30; }));
    seconds(0.2);
    EXPECT_GT(in_the_way->node().position().z - was.z, 3.0f);
}

}  // namespace
}  // namespace vk::test
