// Every collider shape rests where it should on a triangle-mesh ground, and kinematic bodies move
// only when a script moves them, pushing dynamic ones out of the way.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace vk {
namespace {

// Drops a body of each shape onto a flat mesh and checks where its centre settles, then drives a
// kinematic box into a dynamic one, and last checks layer names and masks. The physics tests each
// build their own fixed-step engine, advance it with run_frame and read the result from node
// positions. Layer names outlive a test, so the test that changes them resets them before and
// after.
struct ShapeCase {
    const char* name;
    ColliderShape shape;
    float resting_centre_height;  // over the ground at y = 0
};

class ColliderShapes : public ::testing::TestWithParam<ShapeCase> {};

void mesh_ground(Engine& engine) {
    SceneNode* ground = engine.create_node("mesh_ground");
    ground->set_layer(layers::Ground);
    auto* collider = ground->add_script<Collider>();
    collider->shape = ColliderShape::Mesh;
    collider->points = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    // Both triangles are wound so that their normals point up: for 0, 2, 1 the edges (100, 0, 100)
    // and (100, 0, 0) have a cross product along +y.
    collider->triangles = {0, 2, 1, 0, 3, 2};
}

TEST_P(ColliderShapes, RestOnAMeshGround) {
    Engine engine({.fixed_step = true});
    mesh_ground(engine);
    SceneNode* node = engine.create_node(GetParam().name);
    node->set_position({0, 3, 0});
    auto* collider = node->add_script<Collider>();
    collider->shape = GetParam().shape;
    collider->radius = 0.5f;
    collider->height = 2.0f;
    collider->points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                        {-0.5f, -0.5f, 0.5f},  {0, 0.5f, 0}};  // a pyramid
    auto* body = node->add_script<RigidBody>();
    // A capsule that tipped over would also rest at its radius, 0.5, instead of 1.0.
    body->freeze_rotation = {true, true, true};  // no rolling away
    // Three seconds at 60 steps a second, enough for a drop of 2.5 m or less to settle.
    for (int i = 0; i < 180; ++i) engine.run_frame();
    EXPECT_NEAR(node->position().y, GetParam().resting_centre_height, 0.06f) << GetParam().name;
    EXPECT_NEAR(node->position().x, 0.0f, 0.05f);
}

// Each height is the distance from the centre to the lowest point: the sphere's radius, half the
// capsule's full height of 2.0, and the pyramid's base at -0.5. The box sets no size and rests on
// the collider's default.
INSTANTIATE_TEST_SUITE_P(Physics, ColliderShapes,
                         ::testing::Values(ShapeCase{"box", ColliderShape::Box, 0.5f},
                                           ShapeCase{"sphere", ColliderShape::Sphere, 0.5f},
                                           ShapeCase{"capsule", ColliderShape::Capsule, 1.0f},
                                           ShapeCase{"pyramid", ColliderShape::Convex, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsKinematic, MovesOnlyWhenMovedAndPushesDynamicBodies) {
    Engine engine({.fixed_step = true});
    mesh_ground(engine);
    SceneNode* pusher = engine.create_node("pusher");
    pusher->set_position({0, 1, 0});
    pusher->add_script<Collider>()->size = {1, 2, 4};
    pusher->add_script<RigidBody>()->is_kinematic = true;
    SceneNode* crate = engine.create_node("crate");
    crate->set_position({1.5f, 0.5f, 0});
    crate->add_script<Collider>();
    crate->add_script<RigidBody>();
    for (int i = 0; i < 30; ++i) engine.run_frame();
    EXPECT_NEAR(pusher->position().y, 1.0f, 1e-5);  // no gravity on a kinematic body
    for (int i = 0; i < 60; ++i) {
        // The front face is half a metre ahead of the centre, so it starts at 0.5 and meets the
        // crate's near face at 1.0 when i is 10. The last step, i = 59, leaves the centre at 2.95
        // and the face at 3.45.
        pusher->set_position({i * 0.05f, 1, 0});
        engine.run_frame();
    }
    EXPECT_NEAR(pusher->position().x, 2.95f, 1e-4);
    EXPECT_GT(crate->position().x, 3.2f);  // shoved ahead of it
}

TEST(PhysicsLayerNames, NamesAndMasks) {
    PhysicsLayers::reset();
    EXPECT_EQ(PhysicsLayers::from_name("Ground"), layers::Ground);
    EXPECT_EQ(PhysicsLayers::name(layers::Car), "Car");
    EXPECT_EQ(PhysicsLayers::from_name("nope"), -1);
    EXPECT_EQ(PhysicsLayers::mask({"Ground", "Default"}), layer_bit(layers::Ground) | layer_bit(0));
    PhysicsLayers::set_name(20, "Water2");
    EXPECT_EQ(PhysicsLayers::from_name("Water2"), 20);
    // -1 is what from_name gives for an unknown name, so a failed lookup passed on here collides
    // with nothing.
    EXPECT_FALSE(PhysicsLayers::collide(-1, 3));
    PhysicsLayers::reset();
}

}  // namespace
}  // namespace vk
