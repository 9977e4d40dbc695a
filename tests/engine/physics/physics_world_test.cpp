// The physics world as the race uses it: bodies falling onto ground, triggers reporting one enter
// and one exit per crossing, layer-masked rays, ignored layer pairs and gravity switched off.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace vk {
namespace {

struct ContactLog : Script {
    void on_trigger_enter(SceneNode& other) override { lines.push_back("enter " + other.name()); }
    void on_trigger_stay(SceneNode& other) override { ++stays; }
    void on_trigger_exit(SceneNode& other) override { lines.push_back("exit " + other.name()); }
    void on_collision_enter(const Collision& hit) override {
        lines.push_back("hit " + hit.other->name());
        last_speed = hit.relative_speed;
    }
    std::vector<std::string> lines;
    int stays = 0;
    float last_speed = 0.0f;
};

struct PhysicsFixture : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    void SetUp() override { PhysicsLayers::reset(); }
    void TearDown() override { PhysicsLayers::reset(); }

    SceneNode* ground(glm::vec3 size = {200, 1, 200}) {
        SceneNode* node = engine.create_node("ground");
        node->set_layer(layers::Ground);
        node->set_position({0, -0.5f, 0});
        node->add_script<Collider>()->size = size;
        return node;
    }
    SceneNode* box_body(const char* name, glm::vec3 position, float mass = 1.0f) {
        SceneNode* node = engine.create_node(name);
        node->set_layer(layers::Car);
        node->set_position(position);
        node->add_script<Collider>();
        node->add_script<RigidBody>()->mass = mass;
        return node;
    }
    SceneNode* zone(const char* name, glm::vec3 position, glm::vec3 size) {
        SceneNode* node = engine.create_node(name);
        node->set_layer(layers::Trigger);
        node->set_position(position);
        auto* collider = node->add_script<Collider>();
        collider->size = size;
        collider->is_trigger = true;
        return node;
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) engine.run_frame();
    }
};

TEST_F(PhysicsFixture, ABodyFallsAndRestsOnTheGround) {
    ground();
    SceneNode* crate = box_body("crate", {0, 5, 0});
    auto* log = crate->add_script<ContactLog>();
    seconds(2.0);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"hit ground"}));  // one enter, not one a step
    EXPECT_GT(log->last_speed, 5.0f);
}

TEST_F(PhysicsFixture, ATriggerReportsOneEnterAndOneExitPerCrossing) {
    SceneNode* gate = zone("checkPoint", {0, 0, 10}, {6, 4, 1});
    auto* gate_log = gate->add_script<ContactLog>();
    SceneNode* car = box_body("car", {0, 0, 0});
    auto* car_log = car->add_script<ContactLog>();
    auto* body = car->get_script<RigidBody>();
    body->set_use_gravity(false);
    body->set_velocity({0, 0, 10});
    seconds(2.0);  // through the gate and out the other side
    EXPECT_EQ(gate_log->lines, (std::vector<std::string>{"enter car", "exit car"}));
    EXPECT_EQ(car_log->lines, (std::vector<std::string>{"enter checkPoint", "exit checkPoint"}));
    EXPECT_GT(gate_log->stays, 0);
    EXPECT_GT(car->position().z, 15.0f);
}

TEST_F(PhysicsFixture, DestroyingABodyInsideATriggerEndsItsContactWithoutHooks) {
    SceneNode* area = zone("lose", {0, 0, 0}, {10, 10, 10});
    auto* log = area->add_script<ContactLog>();
    SceneNode* car = box_body("car", {0, 0, 0});
    car->get_script<RigidBody>()->set_use_gravity(false);
    seconds(0.1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter car"}));
    car->destroy();
    seconds(0.2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter car"}));
    // Leaving by deactivation is silent too, and coming back is a new crossing.
    SceneNode* second = box_body("second", {0, 0, 0});
    second->get_script<RigidBody>()->set_use_gravity(false);
    seconds(0.1);
    second->set_active(false);
    seconds(0.1);
    second->set_active(true);
    seconds(0.1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter car", "enter second", "enter second"}));
}

TEST_F(PhysicsFixture, AGroundMaskedRayIgnoresCarsAndTriggers) {
    ground();
    box_body("car", {0, 3, 0})->get_script<RigidBody>()->set_use_gravity(false);
    zone("zone", {0, 6, 0}, {4, 1, 4});
    engine.run_frame();
    RaycastHit hit;
    ASSERT_TRUE(physics_world().raycast({0, 10, 0}, {0, -1, 0}, 50, hit, layer_bit(layers::Ground)));
    EXPECT_EQ(hit.node->name(), "ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3);
    ASSERT_TRUE(physics_world().raycast({0, 10, 0}, {0, -1, 0}, 50, hit));
    EXPECT_EQ(hit.node->name(), "car");  // everything but triggers
    EXPECT_FALSE(physics_world().raycast({0, 10, 0}, {0, -1, 0}, 5, hit));  // out of reach
    EXPECT_FALSE(physics_world().raycast({0, 10, 0}, {0, 0, 0}, 50, hit));  // no direction
}

// The chase camera's two questions: how far a ball gets along its arm, and whether a point is
// inside something solid. Triggers are no scenery, and the followed car is left out.
TEST_F(PhysicsFixture, BallQueriesSeeSolidsButNotTriggersOrTheIgnoredCar) {
    ground();
    SceneNode* wall = engine.create_node("wall");
    wall->set_position({0, 2, 10});
    wall->add_script<Collider>()->size = {10, 4, 1};  // from z = 9.5 to 10.5
    SceneNode* car = box_body("car", {0, 2, 0});
    car->get_script<RigidBody>()->set_use_gravity(false);
    SceneNode* wheel = car->create_child("wheel");
    wheel->add_script<Collider>()->size = {0.2f, 0.2f, 0.2f};
    zone("zone", {0, 2, 5}, {4, 4, 4});
    engine.run_frame();
    const PhysicsWorld& world = physics_world();

    // From beside the car towards the wall: the ball of 0.5 stops 0.5 before it, past the zone.
    EXPECT_NEAR(world.sphere_cast({0, 2, 1}, {0, 2, 21}, 0.5f), 8.0f / 20.0f, 0.01f);
    EXPECT_FLOAT_EQ(world.sphere_cast({0, 2, 1}, {0, 2, 8}, 0.5f), 1.0f);  // short of it
    // Through the car: only with the car left out does the ball get through.
    EXPECT_LT(world.sphere_cast({0, 2, -5}, {0, 2, 5}, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(world.sphere_cast({0, 2, -5}, {0, 2, 5}, 0.3f, car), 1.0f);

    const struct {
        glm::vec3 point;
        const SceneNode* ignore;
        const char* found;  // nullptr: nothing
    } cases[] = {
        {{0, 2, 10}, nullptr, "wall"},     // inside it
        {{0, 2, 9.3f}, nullptr, "wall"},   // 0.2 in front: the ball of 0.3 touches it
        {{0, 2, 9.0f}, nullptr, nullptr},  // clear
        {{0, 2, 5}, nullptr, nullptr},     // in the zone only
        {{0, 2, 0}, nullptr, "car"},
        {{0, 2, 0}, car, nullptr},  // the car and its wheel are left out
        {{0, 0, 20}, nullptr, "ground"},
    };
    for (const auto& c : cases) {
        const SceneNode* found = world.solid_at(c.point, 0.3f, c.ignore);
        EXPECT_EQ(found ? found->name() : std::string("nothing"), c.found ? c.found : "nothing")
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST_F(PhysicsFixture, RaysHitALongRoadExactlyFarFromItsCentre) {
    ground({12, 1, 2000});
    RaycastHit hit;
    for (float z : {0.0f, -500.0f, -900.0f, 990.0f}) {
        ASSERT_TRUE(physics_world().raycast({3, 1, z}, {0, -1, 0}, 5, hit, layer_bit(layers::Ground))) << z;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4) << z;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-4) << z;
    }
}

TEST_F(PhysicsFixture, IgnoredLayersPassThroughEachOther) {
    ground();
    SceneNode* wreck = engine.create_node("wreck");
    wreck->set_layer(layers::Wreck);
    wreck->set_position({0, 0.5f, 0});
    wreck->add_script<Collider>()->size = {4, 1, 4};
    PhysicsLayers::ignore_layer_collision(layers::Car, layers::Wreck);
    SceneNode* car = box_body("car", {0, 3, 0});
    seconds(1.5);
    EXPECT_NEAR(car->position().y, 0.5f, 0.05f);  // fell through the wreck onto the ground
    EXPECT_FALSE(PhysicsLayers::collide(layers::Wreck, layers::Car));
}

TEST_F(PhysicsFixture, GravityOffHoldsABodyAndOnLetsItFall) {
    SceneNode* car = box_body("car", {0, 10, 0});
    auto* body = car->get_script<RigidBody>();
    body->set_use_gravity(false);
    seconds(1.0);
    EXPECT_NEAR(car->position().y, 10.0f, 1e-4);
    body->set_use_gravity(true);
    seconds(0.5);
    EXPECT_LT(car->position().y, 9.0f);
    physics_world().set_gravity({0, 0, 0});
    EXPECT_EQ(physics_gravity(), glm::vec3(0));
}

TEST_F(PhysicsFixture, MovingANodeMovesItsBodyAndTimeScaleZeroStopsTheWorld) {
    ground();
    SceneNode* car = box_body("car", {0, 0.5f, 0});
    seconds(0.5);
    car->set_position({20, 5, 0});
    engine.run_frame();
    EXPECT_NEAR(car->position().x, 20.0f, 1e-3);
    engine.set_time_scale(0.0f);
    const float held = car->position().y;
    seconds(1.0);
    EXPECT_EQ(car->position().y, held);
}

TEST_F(PhysicsFixture, AKeptBodyGoesOnFallingInTheNextScene) {
    engine.register_scene("next", [](Scene& scene) {
        SceneNode* floor = scene.create_node("floor");
        floor->set_position({0, -0.5f, 0});
        floor->add_script<Collider>()->size = {50, 1, 50};
    });
    SceneNode* crate = box_body("crate", {0, 6, 0});
    seconds(0.2);
    engine.keep_across_scenes(crate);
    engine.load_scene("next");
    seconds(2.0);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);  // fell on, and stopped on, the new floor
}

TEST_F(PhysicsFixture, BadShapeDataIsLeftOutWithALogLine) {
    Log::clear();
    engine.create_node("fine")->add_script<Collider>();
    SceneNode* mesh = engine.create_node("mesh");
    mesh->set_active(false);
    auto* bad = mesh->add_script<Collider>();
    bad->shape = ColliderShape::Mesh;
    bad->points = {{0, 0, 0}, {1, 0, 0}};
    bad->triangles = {0, 1, 2};  // index 2 does not exist
    mesh->set_active(true);
    // Shapes are built at the next step (or query), from the fields as they are then.
    EXPECT_EQ(physics_world().object_count(), 1u);
    EXPECT_TRUE(Log::contains("collider on 'mesh' has no usable shape data; it is left out"));
    bad->points.push_back({0, 0, 1});
    bad->triangles = {0, 1, 2};
    bad->refresh();  // mended: it comes in
    EXPECT_EQ(physics_world().object_count(), 2u);
}

}  // namespace
}  // namespace vk
