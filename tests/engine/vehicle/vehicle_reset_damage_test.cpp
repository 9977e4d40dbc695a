// reset_upright and crash damage.
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

using VehicleReset = VehicleWorld;
using VehicleDamage = VehicleWorld;

TEST_F(VehicleReset, ResetUprightLiftsLevelsAndTurnsTheCar) {
    ground();
    VehicleController* c = car();
    seconds(1.0);
    SceneNode& root = c->node();
    // On its side and rolling.
    root.set_rotation(glm::angleAxis(glm::radians(100.0f), glm::vec3(0, 0, 1)) *
                      glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    // Gives the car motion that the reset has to clear.
    root.get_script<RigidBody>()->set_velocity({3, 1, 2});
    seconds(0.5);
    // Taken after the tumble, because the reset lifts the car 3 m from where it is now and not
    // from where it started.
    const glm::vec3 before = root.position();

    c->reset_upright({1, 0.5f, 0});
    EXPECT_TRUE(c->is_resetting);
    EXPECT_NEAR(root.position().y, before.y + 3.0f, 1e-4f);
    EXPECT_NEAR(root.position().x, before.x, 1e-4f);
    EXPECT_NEAR(up_y(c), 1.0f, 1e-5f);
    // Only the horizontal part of the direction counts: (1, 0.5, 0) loses its y and becomes a
    // level nose along +x.
    EXPECT_NEAR(root.forward().x, 1.0f, 1e-5f);  // heading of the direction, level
    EXPECT_EQ(root.get_script<RigidBody>()->velocity(), glm::vec3(0.0f));

    seconds(2.0);  // it drops onto its wheels
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(up_y(c), 0.99f);
    EXPECT_GT(root.forward().x, 0.99f);
}

TEST_F(VehicleReset, ADirectionWithoutAHeadingKeepsTheCarsOwn) {
    ground();
    VehicleController* c = car();
    // The pitch is applied first and the 45 degree yaw after it, so levelling the car must leave
    // the yaw alone: the nose's x is then sin 45, about 0.707.
    c->node().set_rotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Straight up has no horizontal part, and NaN and zero give no direction at all. From the
    // second pass on the car is already level, and its heading must survive each further reset.
    for (glm::vec3 direction : {glm::vec3(0, 1, 0), glm::vec3(nan, 0, nan), glm::vec3(0)}) {
        c->reset_upright(direction);
        EXPECT_NEAR(up_y(c), 1.0f, 1e-5f);
        EXPECT_NEAR(c->node().forward().x, std::sqrt(0.5f), 1e-3f);
        EXPECT_TRUE(std::isfinite(c->node().position().y));
    }
}

// A wall across the road on the default layer.
SceneNode* wall(Engine& engine, float z) {
    SceneNode* node = engine.create_node("wall");
    // Three metres high and centred at 1.5, so the wall stands on the road's top at y 0.
    node->set_position({0, 1.5f, z});
    node->add_script<Collider>()->size = {20, 3, 1};
    return node;
}

TEST_F(VehicleDamage, AHardCrashDentsTheFrontAndAResetRepairsIt) {
    ground();
    wall(engine, 40);
    VehicleController* c = car();
    SceneNode* model = c->body_model.get();
    ASSERT_NE(model, nullptr);
    // A copy from before the crash, since the dent is made by changing the model's scale and
    // position.
    const glm::vec3 intact = model->local_scale();
    c->switch_engine(true);
    c->gas_input = 1;
    // A head-on hit may mark either front corner first, so one is enough. The run stops on that
    // very frame, and the rear zones are checked before anything else can touch them.
    ASSERT_TRUE(run_until(15.0, [&] {
        return c->damage(DamageZone::FrontLeft) > 0.0f || c->damage(DamageZone::FrontRight) > 0.0f;
    }));
    EXPECT_EQ(c->damage(DamageZone::RearLeft), 0.0f);
    EXPECT_EQ(c->damage(DamageZone::RearRight), 0.0f);
    EXPECT_LT(model->local_scale().z, intact.z);  // shorter
    EXPECT_LT(model->local_position().z, 0.0f);   // pushed back from the front

    c->reset_upright({0, 0, 1});
    // No frame runs after the reset: the call itself clears the damage and restores the model.
    EXPECT_EQ(c->damage(DamageZone::FrontLeft), 0.0f);
    EXPECT_EQ(c->damage(DamageZone::FrontRight), 0.0f);
    EXPECT_EQ(model->local_scale(), intact);
    EXPECT_EQ(model->local_position(), glm::vec3(0.0f));
}

TEST_F(VehicleDamage, SoftBumpsLandingsAndDamageOffLeaveNoDent) {
    ground();
    // A short run-up: together with the light gas it keeps the contact below what leaves a dent.
    wall(engine, 12);
    VehicleController* c = car({0, 3.0f, 0});  // dropped onto its wheels
    seconds(1.0);
    c->switch_engine(true);
    c->gas_input = 0.3f;  // creeps into the wall
    seconds(6.0);
    for (DamageZone zone : {DamageZone::FrontLeft, DamageZone::FrontRight, DamageZone::RearLeft,
                            DamageZone::RearRight})
        EXPECT_EQ(c->damage(zone), 0.0f);

    c->reset_upright({0, 0, 1});
    // Comes after the reset, replacing its 3 m lift, and puts the car 42 m from the wall, about
    // the run-up of the crash that does leave a dent. So use_damage is what keeps the zones at
    // zero.
    c->node().set_position({0, 0.8f, -30});
    c->use_damage = false;
    c->gas_input = 1;
    seconds(8.0);  // a hard hit, with damage off
    EXPECT_EQ(c->damage(DamageZone::FrontLeft), 0.0f);
    EXPECT_EQ(c->damage(DamageZone::FrontRight), 0.0f);
}

}  // namespace
}  // namespace vk::test
