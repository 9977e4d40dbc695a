// The 2D world of the level lists: box distances in screen pixels, pieces that follow their nodes,
// gravity, and bodies and boxes taken away and given back.
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/node_position_2d.h"
#include "engine/physics2d/rigid_body_2d.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

// A 100×100 probe at (600, 300) on a 1280×720 canvas, and a button box placed by the tests.
struct World2D : testing::UiScene {
    SceneNode* probe = centred_box(canvas_node, "mid_coll", {650, 350}, {100, 100});
    BoxCollider2D* probe_box = probe->add_script<BoxCollider2D>(glm::vec2(100, 100));
    SceneNode* list = box(canvas_node, "list", {0, 0}, {1280, 720});
    SceneNode* button = centred_box(list, "level_1", {200, 350}, {100, 80});
    RigidBody2D* body = button->add_script<RigidBody2D>();
    BoxCollider2D* button_box = button->add_script<BoxCollider2D>(glm::vec2(100, 80));

    World2D() { engine.active_scene().physics2d().set_gravity({0, 0}); }

    static SceneNode* centred_box(SceneNode* parent, std::string name, glm::vec2 centre,
                                  glm::vec2 size) {
        SceneNode* node = box(parent, std::move(name), centre, size);
        node->get_script<RectTransform>()->pivot = {0.5f, 0.5f};
        return node;
    }
    PhysicsWorld2D& world() { return engine.active_scene().physics2d(); }
    ColliderDistance2D distance() { return world().distance(*button_box, *probe_box); }
    void place_button_centre(float x) {
        button->get_script<RectTransform>()->anchored_position.x = x;
    }
};

TEST_F(World2D, DistanceBetweenBoxesInPixels) {
    // The probe's left edge is at x 600; the button is 100 wide.
    const struct {
        float button_centre_x, distance;
        bool overlapped;
    } cases[] = {
        {200, 350, false}, {540, 10, false}, {549.9f, 0.1f, false},
        {550, 0, true},  // edges touching
        {580, 0, true},    {650, 0, true},   {760, 10, false},
    };
    for (const auto& c : cases) {
        place_button_centre(c.button_centre_x);
        const ColliderDistance2D d = distance();
        ASSERT_TRUE(d.is_valid) << c.button_centre_x;
        EXPECT_NEAR(d.distance, c.distance, 0.02f) << c.button_centre_x;
        EXPECT_EQ(d.overlapped, c.overlapped) << c.button_centre_x;
    }
}

TEST_F(World2D, BoxesScaleWithTheCanvasAndThePanel) {
    Canvas::set_screen_size({1920, 1080});  // 1.5 pixels per canvas unit
    place_button_centre(540);               // 10 units from the probe
    EXPECT_NEAR(distance().distance, 15.0f, 0.02f);
    list->set_local_scale({0.5f, 0.5f, 1.0f});  // the button shrinks towards the list's corner
    EXPECT_NEAR(world_position_2d(*button).x, 540 * 1.5f * 0.5f, 0.01f);
    // Now 457.5 pixels apart across and 157.5 up.
    EXPECT_NEAR(distance().distance, std::hypot(900.0f - (405.0f + 37.5f), 450.0f - 292.5f), 0.05f);
}

TEST_F(World2D, MovingAPositionIn2DMovesTheAnchoredPosition) {
    Canvas::set_screen_size({1920, 1080});
    set_world_position_2d(*button, {600, 300, 0});
    EXPECT_NEAR(world_position_2d(*button).x, 600, 1e-3f);
    EXPECT_NEAR(world_position_2d(*button).y, 300, 1e-3f);
    EXPECT_NEAR(button->get_script<RectTransform>()->anchored_position.x, 400, 1e-3f);
}

TEST_F(World2D, GravityMovesDynamicBodiesAndTheirNodes) {
    for (glm::vec2 gravity : {glm::vec2(0, 0), glm::vec2(0, -500)}) {
        place_button_centre(200);
        button->get_script<RectTransform>()->anchored_position.y = 350;
        world().set_gravity(gravity);
        for (int i = 0; i < 30; ++i)
            engine.step_frame(1.0 / 60.0);
        const float y = world_position_2d(*button).y;
        if (gravity.y == 0) {
            EXPECT_NEAR(y, 350, 1e-3f);
        } else {
            EXPECT_LT(y, 340);  // half a second of falling
        }
        EXPECT_NEAR(body->position().y, y, 0.01f);
        body->set_velocity({0, 0});
    }
    // A body outside the UI falls in world x and y.
    SceneNode* crate = engine.create_node("crate");
    crate->set_position({3, 10, 5});
    crate->add_script<RigidBody2D>();
    crate->add_script<BoxCollider2D>();
    for (int i = 0; i < 30; ++i)
        engine.step_frame(1.0 / 60.0);
    EXPECT_LT(crate->position().y, 9.0f);
    EXPECT_EQ(crate->position().z, 5.0f);
}

TEST_F(World2D, NotFiniteGravityIsRefused) {
    world().set_gravity({0, std::nanf("")});
    EXPECT_EQ(world().gravity(), glm::vec2(0, 0));
    EXPECT_TRUE(logged_error_containing("gravity"));
}

TEST_F(World2D, RemovedPiecesLeaveTheWorldAndComeBack) {
    place_button_centre(540);
    // Without its body the box stays, on a static body of its own.
    destroy(body);
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(button->get_script<RigidBody2D>(), nullptr);
    EXPECT_EQ(world().body_count(), 0u);
    EXPECT_NEAR(distance().distance, 10.0f, 0.02f);

    // Without the box there is nothing to measure.
    destroy(button_box);
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(world().collider_count(), 1u);  // the probe

    // Added back, body first, the pair measures again and the box rides on the body.
    body = button->add_script<RigidBody2D>();
    button_box = button->add_script<BoxCollider2D>(glm::vec2(100, 80));
    EXPECT_EQ(world().body_count(), 1u);
    EXPECT_NEAR(distance().distance, 10.0f, 0.02f);
    place_button_centre(530);
    EXPECT_NEAR(distance().distance, 20.0f, 0.02f);  // followed without a step

    // A hidden button takes its pieces out; shown again, they return.
    button->set_active(false);
    EXPECT_EQ(world().body_count(), 0u);
    EXPECT_FALSE(world().distance(*button_box, *probe_box).is_valid);
    button->set_active(true);
    EXPECT_TRUE(distance().is_valid);
}

TEST_F(World2D, ABoxWithNoSizeIsNotInTheWorld) {
    button_box->size = {0, 80};
    EXPECT_FALSE(distance().is_valid);
    button_box->size = {100, 80};
    EXPECT_TRUE(distance().is_valid);
}

}  // namespace
}  // namespace vk
