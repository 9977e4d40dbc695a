// The raycast vehicle comes and goes with its car: built once the body exists, rebuilt when the
// body is, removed when the car sleeps or dies; and a broken car file still gives a car.
#include "tests/engine/vehicle/vehicle_test_world.h"

namespace vk::test {
namespace {

using VehicleLifecycle = VehicleWorld;
using VehicleHandlingData = VehicleWorld;

TEST_F(VehicleLifecycle, TheVehicleFollowsTheCarsLife) {
    ground();
    VehicleController* c = car();
    // Building the car does not build the vehicle; that takes frames, and none has run yet.
    EXPECT_FALSE(c->has_vehicle());
    seconds(0.1);
    EXPECT_TRUE(c->has_vehicle());

    c->node().set_active(false);
    // Checked with no frame in between: the vehicle must be gone as soon as the node is inactive,
    // and the same holds for the disabled controller below.
    EXPECT_FALSE(c->has_vehicle());
    seconds(0.5);
    c->node().set_active(true);
    seconds(0.1);
    EXPECT_TRUE(c->has_vehicle());

    c->set_enabled(false);  // the air stunt switches the controller off
    EXPECT_FALSE(c->has_vehicle());
    seconds(0.5);
    c->set_enabled(true);
    c->switch_engine(true);
    c->gas_input = 1;
    // These three seconds have to cover the rebuild of the vehicle and the engine's start delay as
    // well as the drive.
    seconds(3.0);
    EXPECT_TRUE(c->has_vehicle());
    EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(VehicleLifecycle, AKeptCarDrivesOnInTheNextScene) {
    // The new scene brings its own road, the same box as ground() makes with its top at y 0,
    // because the old road does not come along.
    engine.register_scene("next", [](Scene& scene) {
        SceneNode* road = scene.create_node("road");
        road->set_layer(layers::Ground);
        road->set_position({0, -0.5f, 0});
        road->add_script<Collider>()->size = {400, 1, 2000};
    });
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(2.0);
    // Has to come before load_scene, which clears away what is not kept.
    engine.keep_across_scenes(&c->node());
    engine.load_scene("next");  // the old world goes; the car moves to the new one
    seconds(3.0);
    EXPECT_TRUE(c->has_vehicle());
    EXPECT_TRUE(c->all_wheels_grounded());
    // Neither the gas nor the engine is touched after the load, so this speed shows that the
    // controller's state came across with the car.
    EXPECT_GT(c->speed(), 40.0f);
    // The road's top is at y 0; a car that found no ground in the new world would have fallen
    // below it.
    EXPECT_GT(c->node().position().y, 0.0f);
}

TEST_F(VehicleLifecycle, ARebuiltBodyGetsANewVehicleAndKeepsDriving) {
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(2.0);
    // A bumper collider switched on under the car rebuilds its body.
    SceneNode* bumper = c->node().create_child("bumper");
    bumper->set_local_position({0, 0, 2.2f});
    bumper->add_script<Collider>()->size = {1.8f, 0.3f, 0.2f};
    seconds(2.0);
    EXPECT_TRUE(c->has_vehicle());
    EXPECT_TRUE(c->all_wheels_grounded());
    EXPECT_GT(c->speed(), 40.0f);
    // Taking the collider away changes the body's shape a second time, now at speed. The higher
    // bound afterwards shows that the car kept accelerating.
    bumper->set_active(false);
    seconds(1.0);
    EXPECT_TRUE(c->has_vehicle());
    EXPECT_GT(c->speed(), 50.0f);
}

TEST_F(VehicleLifecycle, DestroyingCarsMidRaceLeavesTheWorldSteppable) {
    ground();
    // The cars start 10 m apart on parallel lines, so that losing one is the only thing that could
    // disturb the other.
    VehicleController* first = car({-5, 0.8f, 0});
    VehicleController* second = car({5, 0.8f, 0});
    for (VehicleController* c : {first, second})
        c->switch_engine(true), c->gas_input = 1;
    seconds(1.0);
    // A Ref reads as false once its node is destroyed, so it can be tested afterwards, which a
    // plain pointer could not.
    Ref<SceneNode> gone = &first->node();
    engine.destroy(&first->node());
    seconds(1.0);
    EXPECT_FALSE(gone);
    EXPECT_GT(second->speed(), 10.0f);
    // The controller outlives its body here and must drop the vehicle that was built on it.
    engine.destroy(second->node().get_script<RigidBody>());  // the body alone
    seconds(0.5);
    EXPECT_FALSE(second->has_vehicle());
}

TEST_F(VehicleLifecycle, WheelModelsFollowTheWheels) {
    engine.set_render_hook([] {});  // a window draws the frames: the wheel models are posed
    ground();
    VehicleController* c = car();
    seconds(1.0);
    WheelCollider* front = c->wheel(0);
    SceneNode* model = front->model.get();
    ASSERT_NE(model, nullptr);
    EXPECT_GT(model->local_position().y, 0.01f);  // loaded: the wheel rides up
    c->switch_engine(true);
    c->gas_input = 1;
    c->steer_input = -1;
    seconds(1.0);
    EXPECT_NE(front->spin_degrees(), 0.0f);
    EXPECT_LT(front->steer_degrees(), -5.0f);
    // The model's x axis is its axle. Spinning about it leaves it at (1, 0, 0); only steering
    // gives it a z part, the sine of the angle. Five degrees give 0.087, just over the bound
    // below.
    const glm::vec3 axle = model->local_rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(std::abs(axle.z), 0.08f);  // turned with the steering

    // set_compression puts the wheel where the boosters recorded it and holds it there.
    front->set_compression(0.5f);
    EXPECT_FLOAT_EQ(front->compression(), 0.5f);
    EXPECT_FLOAT_EQ(front->target_position, 0.5f);
    c->gas_input = 0;
    seconds(2.0);
    EXPECT_GT(front->compression(), 0.45f);
    front->set_compression(std::numeric_limits<float>::quiet_NaN());  // ignored
    // Any comparison with NaN is false, so this would fail if the NaN had been stored.
    EXPECT_GT(front->compression(), 0.45f);
}

// Two runs of the same driving in fixed-step mode end in the same place, to the bit.
glm::vec3 drive_twenty_seconds() {
    // Each call makes its own engine with the same seed, so nothing carries over from the first
    // run to the second.
    Engine engine({.fixed_step = true, .seed = 7});
    SceneNode* road = engine.create_node("road");
    road->set_layer(layers::Ground);
    road->set_position({0, -0.5f, 0});
    road->add_script<Collider>()->size = {400, 1, 2000};
    SceneNode* root = engine.create_node("car");
    root->set_position({0, 0.8f, -500});
    build_car(*root, {});
    auto* c = root->get_script<VehicleController>();
    c->switch_engine(true);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        // Cycles of 300 frames: four seconds of full gas, then one second at -0.5. With the
        // steering swinging through a full sine about every 10.5 seconds, the run covers speeding
        // up, braking and turning both ways.
        c->gas_input = frame % 300 < 240 ? 1.0f : -0.5f;
        c->steer_input = std::sin(frame * 0.01f);
        engine.run_frame();
    }
    return root->position();
}

TEST(VehicleDeterminism, TheSameDrivingGivesTheSamePositions) {
    const glm::vec3 first = drive_twenty_seconds();
    const glm::vec3 second = drive_twenty_seconds();
    // Two cars that never moved would also end in equal places, so the run must first have gone
    // somewhere.
    EXPECT_GT(glm::length(first - glm::vec3(0, 0.8f, -500)), 50.0f);
    // Exact equality on purpose: a tolerance would hide small differences between the runs.
    EXPECT_EQ(first, second);
}

TEST_F(VehicleHandlingData, UnusableValuesFallBackToDefaultsAndTheCarStillDrives) {
    ground();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bad values differ in kind: negative, NaN, infinite and zero-sized, some in the car's own
    // fields and some in single wheels.
    CarHandling broken;
    broken.mass = -5;
    broken.engine_force = nan;
    broken.grip = std::numeric_limits<float>::infinity();
    broken.body_size = {0, 0, 0};
    broken.center_of_mass = {nan, 0, 0};
    broken.wheels[1].radius = -1;
    broken.wheels[2].position = {nan, 0, 0};
    // With no driven wheel the engine would have nothing to turn, so the controller has to bring
    // driven wheels back; wheel 2 is checked below.
    for (auto& w : broken.wheels)
        w.driven = false;
    VehicleController* c = car({0, 0.8f, 0}, broken);
    EXPECT_TRUE(Log::contains("car 'car': mass is out of range; using 1200.000000"));
    EXPECT_EQ(c->handling.mass, 1200.0f);
    EXPECT_EQ(c->handling.body_size, CarHandling().body_size);
    EXPECT_GT(c->wheel(1)->settings.radius, 0.0f);
    EXPECT_TRUE(c->wheel(2)->settings.driven);

    c->switch_engine(true);
    c->gas_input = 1;
    seconds(4.0);
    EXPECT_GT(c->speed(), 30.0f);
    EXPECT_GT(up_y(c), 0.99f);
    EXPECT_TRUE(std::isfinite(c->node().position().z));
}

TEST_F(VehicleHandlingData, WildInputsAreClampedNotObeyed) {
    ground();
    VehicleController* c = car();
    c->switch_engine(true);
    // One input far above its range, one NaN and one below zero. The car must behave as with full
    // gas, straight steering and no handbrake.
    c->gas_input = 1e9f;
    c->steer_input = std::numeric_limits<float>::quiet_NaN();
    c->handbrake_input = -3;
    seconds(3.0);
    EXPECT_GT(c->speed(), 20.0f);
    EXPECT_LT(c->speed(), 80.0f);  // no faster than full gas
    EXPECT_NEAR(c->node().position().x, 0.0f, 0.5f);
}

TEST_F(VehicleHandlingData, ACarWithoutABodyOrWheelsDoesNothingHarmful) {
    ground();
    SceneNode* bare = engine.create_node("bare");
    // Added directly instead of through build_car, so the node has neither a body nor wheels.
    auto* c = bare->add_script<VehicleController>();
    c->switch_engine(true);
    c->gas_input = 1;
    seconds(1.0);
    EXPECT_FALSE(c->has_vehicle());
    EXPECT_EQ(c->speed(), 0.0f);
    // wheel() answers null for a wheel that is not there, so callers have to check before using
    // it.
    EXPECT_EQ(c->wheel(0), nullptr);
    EXPECT_EQ(c->wheel(7), nullptr);
    EXPECT_FALSE(c->any_wheel_grounded());
    EXPECT_FALSE(c->all_wheels_grounded());
    // The lift works on the node itself and needs no body: from y 0 to 3.
    c->reset_upright({0, 0, 1});
    EXPECT_NEAR(bare->position().y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace vk::test
