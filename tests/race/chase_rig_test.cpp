// The chase view: behind and above the car, swinging round after it, steady while the car
// tumbles, unshaken by numbers that are no numbers; its arm shortened before scenery and grown
// back once the way is clear; settling behind the car again after a fall and a revive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "race/chase_rig.h"
#include "state/run_state.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Where the camera sits relative to the car, flat, as a unit direction.
glm::vec3 flat_offset(const ChaseRig& camera, glm::vec3 car) {
    glm::vec3 offset = camera.eye() - car;
    offset.y = 0.0f;
    return glm::normalize(offset);
}

TEST(ChaseRig, StartsBehindAndAboveLookingAtTheCar) {
    ChaseRig camera;
    const glm::vec3 car(5.0f, 1.0f, 20.0f);
    camera.update(car, {0.0f, 0.0f, 1.0f}, kFrame);
    EXPECT_NEAR(camera.eye().z, car.z - ChaseRig::kDistance, 1e-4f);
    EXPECT_NEAR(camera.eye().x, car.x, 1e-4f);
    EXPECT_GT(camera.eye().y, car.y + 2.0f);
    EXPECT_GT(camera.target().z, car.z);  // looks a little ahead of the car
}

TEST(ChaseRig, SwingsBehindATurnOverTimeAndKeepsItsHeadingInAFlip) {
    ChaseRig camera;
    glm::vec3 car(0.0f);
    camera.update(car, {0, 0, 1}, kFrame);
    // The car turns to drive along +X: one frame later the camera has barely moved round...
    camera.update(car, {1, 0, 0}, kFrame);
    EXPECT_LT(glm::dot(flat_offset(camera, car), glm::vec3(-1, 0, 0)), 0.5f);
    // ...two seconds later it is behind the car again.
    for (int i = 0; i < 120; ++i)
        camera.update(car, {1, 0, 0}, kFrame);
    EXPECT_GT(glm::dot(flat_offset(camera, car), glm::vec3(-1, 0, 0)), 0.95f);

    // Nose straight up mid-flip: no heading to follow, so the view stays behind the car.
    const glm::vec3 before = flat_offset(camera, car);
    for (int i = 0; i < 30; ++i)
        camera.update(car, {0, 1, 0}, kFrame);
    EXPECT_GT(glm::dot(flat_offset(camera, car), before), 0.999f);
}

TEST(ChaseRig, ACarPutFarAwaySnapsTheViewAndBadNumbersAreIgnored) {
    // A revive at a checkpoint far on, and a reset to one just behind, nose the other way: either
    // way the view is behind the car at once, not trailing in from where it was.
    for (const float back : {300.0f, -20.0f}) {
        ChaseRig put;
        put.update({0, 0, 0}, {0, 0, 1}, kFrame);
        const glm::vec3 at(0.0f, 0.0f, back);
        const glm::vec3 nose(0.0f, 0.0f, back > 0 ? 1.0f : -1.0f);
        put.update(at, nose, kFrame);
        EXPECT_NEAR(glm::length(put.eye() - (at - nose * ChaseRig::kDistance)), ChaseRig::kHeight,
                    1e-3f)
            << back;
    }
    ChaseRig camera;
    camera.update({0, 0, 0}, {0, 0, 1}, kFrame);
    const glm::vec3 revived(0.0f, 0.0f, 300.0f);
    camera.update(revived, {0, 0, 1}, kFrame);

    const glm::vec3 eye = camera.eye();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera.update({nan, 0, 0}, {0, 0, 1}, kFrame);
    camera.update(revived, {nan, nan, nan}, kFrame);
    camera.update(revived, {0, 0, 1}, nan);
    camera.update(revived, {0, 0, 1}, -1.0f);
    for (float value : {camera.eye().x, camera.eye().y, camera.eye().z, camera.target().x})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_LT(glm::length(camera.eye() - eye), 1e-3f);
}

// A flat yard with scenery put where the chase view wants to be, and a box for a car.
struct ScenerySetting : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    ChaseRig rig;
    SceneNode* car = nullptr;

    void SetUp() override {
        PhysicsLayers::reset();
        solid("ground", {0, -0.5f, 0}, {200, 1, 400});
        car = solid("car", {0, 0.8f, 0}, {2, 1.2f, 4});
        car->set_layer(layers::Car);
    }
    void TearDown() override { PhysicsLayers::reset(); }

    SceneNode* solid(const char* name, glm::vec3 at, glm::vec3 size) {
        SceneNode* node = engine.create_node(name);
        node->set_position(at);
        node->add_script<Collider>()->size = size;
        return node;
    }
    const PhysicsWorld& world() { return engine.active_scene().physics(); }
    void step() {
        engine.run_frame();
        rig.update(car->position(), car->forward(), kFrame, &world(), car);
    }
    bool eye_in_the_clear() { return world().solid_at(rig.eye(), 0.3f, car) == nullptr; }
};

TEST_F(ScenerySetting, AWallBehindTheCarShortensTheArmWhichGrowsBackOnceItIsGone) {
    SceneNode* wall = solid("wall", {0, 3, -5}, {20, 6, 1});  // where the eye would be, 10 back
    step();
    EXPECT_TRUE(eye_in_the_clear());
    EXPECT_GT(rig.eye().z, -4.5f);  // this side of the wall
    EXPECT_LT(rig.arm_share(), 0.5f);
    // Close in, the car is still what the view looks at.
    EXPECT_LT(glm::length(rig.target() - car->position()), 2.5f);

    wall->set_active(false);
    step();
    EXPECT_LT(rig.arm_share(), 0.6f);  // gently, not in one jump
    for (int i = 0; i < 180; ++i)
        step();
    EXPECT_GT(rig.arm_share(), 0.98f);
    EXPECT_NEAR(rig.eye().z, -ChaseRig::kDistance, 0.3f);
}

TEST_F(ScenerySetting, DrivingUnderAGateAndPastPolesNeverPutsTheEyeInThem) {
    // A gate whose bar sits at the eye's height, and a row of poles the view swings past.
    solid("gate_bar", {0, 4.5f, 60}, {16, 1.2f, 1});
    solid("gate_left", {-7.5f, 2, 60}, {1, 4, 1});
    solid("gate_right", {7.5f, 2, 60}, {1, 4, 1});
    for (int i = 0; i < 6; ++i)
        solid("pole", {-2.5f, 3, 90.0f + i * 6.0f}, {0.4f, 6, 0.4f});
    int shortened = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        // 20 m/s up the yard; past the gate the car crabs with its nose 15 degrees right, which
        // puts the view behind it on the line of poles.
        const float z = frame * kFrame * 20.0f;
        car->set_position({0.0f, 0.8f, z});
        if (z > 75.0f) car->set_euler_angles({0.0f, 15.0f, 0.0f});
        step();
        ASSERT_TRUE(eye_in_the_clear()) << "frame " << frame << ", eye at (" << rig.eye().x << ", "
                                        << rig.eye().y << ", " << rig.eye().z << ")";
        if (rig.arm_share() < 0.99f) ++shortened;
    }
    EXPECT_GT(shortened, 0);  // the scenery was in the way
}

TEST_F(ScenerySetting, ATunnelWithALowRoofKeepsTheEyeInsideIt) {
    // Roof from 2.2 to 3.2 m, walls 1.6 m beside the car: no room for the arm's usual height.
    solid("roof", {0, 2.7f, 60}, {6, 1, 40});
    solid("wall_left", {-2.6f, 1.5f, 60}, {1, 3, 40});
    solid("wall_right", {2.6f, 1.5f, 60}, {1, 3, 40});
    for (int frame = 0; frame < 6 * 60; ++frame) {
        car->set_position({0.0f, 0.8f, frame * kFrame * 20.0f});
        step();
        ASSERT_TRUE(eye_in_the_clear()) << "frame " << frame << ", eye at (" << rig.eye().x << ", "
                                        << rig.eye().y << ", " << rig.eye().z << ")";
    }
    EXPECT_GT(rig.arm_share(), 0.9f);  // out the far end, the arm is long again
}

TEST_F(ScenerySetting, ACarRollingOffTheRoadsEdgeIsFollowedNotJoinedBesideIt) {
    // A road 20 m up, 10 m wide; the car, nose turned 60 degrees to the right, rolls off its edge
    // at 8 m/s and drops to the yard, with the view behind it still over the road.
    solid("high_road", {0, 19.5f, 25}, {10, 1, 150});
    car->set_euler_angles({0.0f, 60.0f, 0.0f});
    const glm::vec3 nose = car->forward();
    glm::vec3 at(0.0f, 20.8f, 0.0f), velocity = nose * 8.0f;
    float nearest = 1e9f;
    glm::vec3 last_eye(0.0f);
    for (int frame = 0; frame < 10 * 60 && at.y > 2.0f; ++frame) {
        const bool off_the_road = at.x > 5.5f;
        if (off_the_road) velocity.y -= 9.81f * kFrame;
        at += velocity * kFrame;
        car->set_position(at);
        engine.run_frame();
        rig.update(car->position(), car->forward(), kFrame, &world(), car);
        ASSERT_TRUE(eye_in_the_clear()) << "frame " << frame;
        if (frame > 0) {
            EXPECT_LT(glm::length(rig.eye() - last_eye), 1.0f) << "frame " << frame << ": a jump";
        }
        last_eye = rig.eye();
        if (off_the_road) nearest = std::min(nearest, glm::length(rig.eye() - at));
    }
    EXPECT_GT(nearest, 5.0f);  // never pulled in beside the car
}

// The real race: off the road into the fall zone, tumbling on the way down, then revived at the
// checkpoint, where the view settles behind the fresh car.
struct ChaseRace : RaceFixture {
    ChaseRig rig;
    void step() {
        frames(1);
        if (VehicleController* car = player_car())
            rig.update(car->node().position(), car->node().forward(), kFrame,
                       &engine.active_scene().physics(), &car->node());
    }
};

TEST_F(ChaseRace, AFallDoesNotTumbleTheViewAndARevivedCarGetsItBehindIt) {
    load_race(1);
    start_race();
    for (int i = 0; i < 30; ++i)
        step();
    SceneNode* car = &player_car()->node();
    car->set_position({0.0f, 0.8f, 30.0f});  // through the checkpoint: the revive point
    for (int i = 0; i < 10; ++i)
        step();
    ASSERT_NE(starter()->recentCheckPoint.get(), nullptr);
    const glm::vec3 behind = flat_offset(rig, car->position());
    car->set_position(car->position() + glm::vec3(30.0f, 0.0f, 0.0f));  // off the road's side
    rig.forget();
    // Down into the fall zone, nose over tail.
    Ref<SceneNode> falling = car;  // the fall zone takes the car away
    for (int i = 0; i < 240 && !run_state().is_Waiting && falling; ++i) {
        falling->set_rotation(falling->rotation() * glm::angleAxis(0.1f, glm::vec3(1, 0, 0)));
        step();
        if (!falling) break;
        EXPECT_GT(glm::dot(flat_offset(rig, falling->position()), behind), 0.99f) << "frame " << i;
        EXPECT_GT(rig.eye().y, falling->position().y + 1.0f);
    }
    ASSERT_TRUE(run_state().is_Waiting);  // the revive offer is up
    gui()->Give_The_Life(true);          // the revive offer taken
    for (int i = 0; i < 120; ++i)
        step();
    VehicleController* revived = player_car();
    ASSERT_NE(revived, nullptr);
    const glm::vec3 at = revived->node().position();
    EXPECT_NEAR(at.z, 30.0f, 3.0f);  // at the checkpoint
    EXPECT_GT(glm::dot(flat_offset(rig, at), -revived->node().forward()), 0.97f);
    EXPECT_NEAR(glm::length(rig.eye() - at),
                glm::length(glm::vec2(ChaseRig::kDistance, ChaseRig::kHeight)), 1.0f);
}

}  // namespace
}  // namespace vk
