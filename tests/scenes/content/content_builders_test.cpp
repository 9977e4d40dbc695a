// Content builders: the nodes the race scripts and the autopilot look for are there, named,
// tagged and layered as the level file says, and only the looks are without colliders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "race/checkpoints.h"
#include "scenes/checkpoint_gate.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/content_parsers.h"
#include "tests/scenes/content/content_samples.h"
#include "tools/make_models/model_recipes.h"

namespace vk {
namespace {

// Builds nodes from sample level, environment and car data and checks the names, tags, layers,
// places, colliders and materials that come out. The fixture's constructor sends the sample JSON
// through the parsers, and a failed parse becomes a test failure plus a default value, so the test
// body still runs. A test may then change its own copy of the data before it hands it to a builder
// with a fresh root node, and inspects the tree below that root. The checkpoint gate tests spawn a
// template under a zone instead, and run one frame before they look.
template <typename T>
T parsed(std::optional<T> value, const std::vector<ContentProblem>& problems) {
    // A parse can fail with an empty problem list as far as this helper knows, so the first
    // message is read only when there is one.
    if (!value) ADD_FAILURE() << (problems.empty() ? "" : problems[0].message());
    return value ? *value : T{};
}

struct ContentBuilders : ::testing::Test {
    ContentBuilders() {
        // The layer settings are static and outlive a test. Resetting them here, before anything
        // is parsed, and again in the destructor keeps one test's layers out of the next.
        PhysicsLayers::reset();
        level = parsed(parse_level(test::sample_level().dump(), "level.json", problems), problems);
        env = parsed(parse_environment(test::sample_environment().dump(), "env.json", problems),
                     problems);
        car = parsed(parse_car(test::sample_car().dump(), "car.json", problems), problems);
    }
    ~ContentBuilders() override { PhysicsLayers::reset(); }

    std::vector<ContentProblem> problems;
    LevelData level;
    EnvironmentData env;
    CarData car;
    // Declared last, so it is destroyed first, while the parsed data above still exists.
    Engine engine{{.fixed_step = true}};
};

TEST_F(ContentBuilders, LevelPiecesAreNodesAsTheFileSays) {
    SceneNode* root = engine.create_node("level");
    root->set_position({100, 0, 0});  // everything is built in the root's space
    const LevelNodes nodes = build_level_geometry(*root, level);

    SceneNode* road = root->find_child("road");
    // ASSERT leaves the test at once, where EXPECT would go on and use the null pointer in the
    // next line. The same pairing guards the lookups further down.
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->tag(), "Ground");
    EXPECT_EQ(road->layer(), layers::Ground);
    // The 100 in x is the root's offset. The box is 1 high and centred at y -0.5, so the surface
    // the car drives on lies at y 0; with a length of 120 around z 40 it runs from z -20 to 100.
    EXPECT_EQ(road->position(), glm::vec3(100, -0.5f, 40));
    ASSERT_NE(road->get_script<Collider>(), nullptr);
    EXPECT_EQ(road->get_script<Collider>()->size, glm::vec3(12, 1, 120));
    EXPECT_FALSE(road->get_script<Collider>()->is_trigger);

    // The ramp drives on a box lying along its slope: its top face runs from the low end at
    // the bottom of the wedge to the high end at the top.
    SceneNode* kicker = root->find_child("kicker");
    ASSERT_NE(kicker, nullptr);
    EXPECT_EQ(kicker->get_script<MeshRenderer>()->shape, MeshShape::Wedge);
    SceneNode* surface = kicker->find_child("ramp_surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->layer(), layers::Ground);
    // Takes the two ends of the box's top face in its own space and carries them into the world.
    // They must land on (y 0, z 25) and (y 2, z 35), a rise of 2 over 10, so the slope is about
    // 11.3 degrees and the face about 10.2 long. Checking both ends fixes the tilt, the length and
    // the height together; a box with the right angle but the wrong length would miss one of them.
    const glm::vec3 half = surface->get_script<Collider>()->size * 0.5f;
    const glm::vec3 low = surface->transform_point({0, half.y, -half.z});
    const glm::vec3 high = surface->transform_point({0, half.y, half.z});
    EXPECT_NEAR(low.y, 0.0f, 1e-4f);
    EXPECT_NEAR(low.z, 25.0f, 1e-4f);
    EXPECT_NEAR(high.y, 2.0f, 1e-4f);
    EXPECT_NEAR(high.z, 35.0f, 1e-4f);

    ASSERT_EQ(nodes.checkpoints.size(), 1u);
    EXPECT_EQ(nodes.checkpoints[0]->name(), "gate");
    EXPECT_EQ(nodes.checkpoints[0]->layer(), layers::Trigger);
    EXPECT_TRUE(nodes.checkpoints[0]->get_script<Collider>()->is_trigger);
    EXPECT_EQ(nodes.checkpoints[0]->get_script<MeshRenderer>(), nullptr)
        << "a zone is not drawn, even with a colour: it would tint the screen from inside";
    SceneNode* pit = root->find_child("pit");
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->tag(), "lose");
    EXPECT_EQ(pit->get_script<MeshRenderer>(), nullptr) << "zones without a colour are not drawn";

    ASSERT_NE(nodes.start, nullptr);
    EXPECT_EQ(nodes.start->name(), "player_start_pos");
    EXPECT_EQ(nodes.start->position(), glm::vec3(100, 1, 0));
    ASSERT_NE(nodes.win_position, nullptr);
    EXPECT_EQ(nodes.win_position->name(), "Level_Win_Position");
    EXPECT_EQ(nodes.win_position->position(), glm::vec3(100, 0, 90));

    ASSERT_EQ(nodes.boosters.size(), 1u);
    SceneNode* booster = nodes.boosters[0];
    EXPECT_EQ(booster->tag(), "booster");
    EXPECT_EQ(booster->layer(), layers::Trigger);
    EXPECT_TRUE(booster->get_script<Collider>()->is_trigger);
    ASSERT_NE(booster->find_child("path_1"), nullptr);
    // Path points are numbered from 1 and the sample has one, so a second node would mean a point
    // was invented.
    EXPECT_EQ(booster->find_child("path_2"), nullptr);
    EXPECT_EQ(booster->find_child("path_1")->position(), glm::vec3(100, 4, 30))
        << "path points are in level space";
    ASSERT_NE(booster->find_child("end_checkpoint"), nullptr);
    EXPECT_EQ(booster->find_child("end_checkpoint")->position(), glm::vec3(100, 0, 40));

    SceneNode* cone = root->find_child("cone");
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->layer(), layers::Prop);
    ASSERT_NE(cone->get_script<RigidBody>(), nullptr);
    EXPECT_FLOAT_EQ(cone->get_script<RigidBody>()->mass, 3.0f);
    EXPECT_EQ(cone->get_script<Collider>()->shape, ColliderShape::Convex);
}

// A prop with a model shows the model scaled to its size, every copy on one material, and keeps
// its shape's collider; without one (or when its file will not load) it is the plain shape.
TEST_F(ContentBuilders, PropModelsReplaceTheShapeButNotTheCollider) {
    // The model is made in memory by a lambda called on the spot, so no file is read. One empty
    // mesh, one part that uses it and one root are enough, because the test looks at nodes,
    // colliders and materials, not at geometry.
    auto cone = std::make_shared<const ModelSource>([] {
        Model model;
        model.name = "traffic_cone";
        model.meshes.push_back({});
        ModelPart part;
        part.name = "traffic_cone";
        part.mesh = 0;
        model.parts.push_back(part);
        model.roots.push_back(0);
        return model;
    }());
    // The copy is taken before the model is set, so both props are given it below. They hold the
    // same ModelSource, which is what lets the test ask for one material between them.
    level.props.push_back(level.props[0]);
    level.props[0].model = cone;
    level.props[1].model = cone;
    // Both props are looked up by name under the same root, so the copy needs a name of its own.
    level.props[1].name = "cone_2";
    SceneNode* root = engine.create_node("level");
    build_level_geometry(*root, level);

    const MeshRenderer* looks[2] = {};
    for (int i = 0; i < 2; ++i) {
        SceneNode* prop = root->find_child(level.props[i].name);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->get_script<MeshRenderer>(), nullptr) << "no shape under the model";
        ASSERT_NE(prop->get_script<Collider>(), nullptr);
        EXPECT_EQ(prop->get_script<Collider>()->shape, ColliderShape::Convex);
        SceneNode* look = prop->find_child("look");
        ASSERT_NE(look, nullptr);
        // The prop's size becomes the scale of the child that carries the model, while the
        // collider stays on the prop node itself.
        EXPECT_EQ(look->local_scale(), level.props[i].size);
        looks[i] = look->get_script_in_children<MeshRenderer>();
        ASSERT_NE(looks[i], nullptr);
        EXPECT_EQ(looks[i]->shape, MeshShape::Named);
        EXPECT_EQ(looks[i]->node().layer(), layers::Prop);
    }
    // Compares the materials themselves, not their colours: two equal but separate materials would
    // fail. The ASSERTs in the loop make sure neither entry is still null here.
    EXPECT_EQ(looks[0]->shared_material(), looks[1]->shared_material());
}

TEST_F(ContentBuilders, FinishMarkerHasAWinTriggerAcrossTheRoad) {
    SceneNode* finish = engine.create_node("finish");
    build_finish_marker(*finish, env);
    SceneNode* trigger = finish->find_child("finish_trigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->tag(), "win");
    EXPECT_EQ(trigger->layer(), layers::Trigger);
    auto* collider = trigger->get_script<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->is_trigger);
    EXPECT_EQ(collider->size, env.finish_size);
    // A box is placed by its centre, so half its height up puts its bottom at the finish node's
    // level: a box 4 high would sit at y 2.
    EXPECT_NEAR(trigger->local_position().y, env.finish_size.y * 0.5f, 1e-5f)
        << "standing on the road, so a car on the road is inside it";
    SceneNode* post = finish->find_child("finish_post_left");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->get_script<MeshRenderer>()->shared_material()->color(), env.finish_colour);
    EXPECT_EQ(post->get_script<Collider>(), nullptr);
}

TEST_F(ContentBuilders, CarModelIsPaintedAndItsLooksHaveNoColliders) {
    SceneNode* root = engine.create_node("car");
    build_car_model(*root, car);
    ASSERT_NE(root->get_script<VehicleController>(), nullptr);
    EXPECT_EQ(root->find("body_model")->get_script<MeshRenderer>()->shared_material()->color(),
              car.body_colour);
    // find() follows a path of child names, so this also fixes how the wheel nodes are nested.
    // Renaming any step of it breaks the lookup.
    EXPECT_EQ(root->find("wheel_rear_left/wheel_model/tyre")
                  ->get_script<MeshRenderer>()
                  ->shared_material()
                  ->color(),
              car.wheel_colour);
    SceneNode* cabin = root->find_child("cabin");
    ASSERT_NE(cabin, nullptr);
    EXPECT_EQ(cabin->get_script<MeshRenderer>()->shared_material()->color(), car.cabin_colour);
    std::vector<Collider*> colliders;
    root->get_scripts_in_children<Collider>(colliders, true);
    // The wheels carry WheelCollider scripts, which are not expected in this list. A second entry
    // would mean that one of the looks had gained a collider.
    ASSERT_EQ(colliders.size(), 1u) << "only the body's box";
    EXPECT_EQ(&colliders[0]->node(), root);
}

TEST_F(ContentBuilders, CarWithAModelShowsItsPartsOnTheBodyAndOnWheelsThatTurnAndSteer) {
    // The model has to be set before build_car_model() runs, since that call decides between the
    // model's parts and the plain shapes. It is made from the same car data, so the wheel places
    // can be compared below.
    car.model = std::make_shared<const ModelSource>(models::car_model(car));
    SceneNode* root = engine.create_node("car");
    build_car_model(*root, car);

    SceneNode* body = root->find("body_model");
    auto* body_look = body->get_script<MeshRenderer>();
    EXPECT_EQ(body_look->shape, MeshShape::Named);
    // A mesh name is the model's name, a '#' and the mesh's index: 0 is the body, and 1 to 4 are
    // the wheels in the order of the array below.
    EXPECT_EQ(body_look->mesh_name, "car_1#0");
    // The mesh is in the car's metres whatever the node's scale for the dents.
    EXPECT_LT(glm::distance(body->local_scale() * body_look->size, glm::vec3(1.0f)), 1e-5f);
    // This node is still built and only its renderer is off, whereas the plain "cabin" of a car
    // without a model is not built at all.
    EXPECT_FALSE(root->find("body_model/cabin_model")->get_script<MeshRenderer>()->enabled());
    EXPECT_EQ(root->find_child("cabin"), nullptr);

    // The order matters: the same index picks the node name here, the mesh number and the entry in
    // car.handling.wheels.
    const char* wheels[4] = {"wheel_front_left", "wheel_front_right", "wheel_rear_left",
                             "wheel_rear_right"};
    for (int i = 0; i < 4; ++i) {
        SceneNode* tyre = root->find(std::string(wheels[i]) + "/wheel_model/tyre");
        auto* look = tyre->get_script<MeshRenderer>();
        EXPECT_EQ(look->shape, MeshShape::Named);
        EXPECT_EQ(look->mesh_name, "car_1#" + std::to_string(i + 1));
        // The car's root was left at the origin, so a world position can be compared directly with
        // the wheel's place in the car's data.
        EXPECT_LT(glm::distance(tyre->position(), car.handling.wheels[i].position), 1e-5f);
    }
    // Steered right, the front wheel's nose turns to +X; spinning turns its rim about the axle.
    auto* front_left = root->find("wheel_front_left")->get_script<WheelCollider>();
    SceneNode* tyre = root->find("wheel_front_left/wheel_model/tyre");
    // The tyre is read only after update_model(), which brings the wheel's steer and spin to the
    // nodes. At 20 degrees the forward x is sin 20, about 0.34, just over the limit of 0.3.
    front_left->set_steer_degrees(20.0f);
    front_left->update_model();
    EXPECT_GT(tyre->forward().x, 0.3f);
    // Steering goes back to straight first, so that the axle lies along +X again and only the spin
    // shows. A quarter turn then leaves the right vector alone and points forward straight up or
    // down; the absolute value accepts either direction.
    front_left->set_steer_degrees(0.0f);
    front_left->add_spin(90.0f);
    front_left->update_model();
    EXPECT_LT(glm::distance(tyre->right(), glm::vec3(1, 0, 0)), 1e-4f);
    EXPECT_GT(std::abs(tyre->forward().y), 0.99f);
}

TEST_F(ContentBuilders, CheckpointGateStandsOnTheRoadAtTheZonesEdges) {
    const ModelPtr gate = std::make_shared<const ModelSource>(models::checkpoint_gate_model());
    SceneNode* zone = engine.create_node("landing_checkpoint");
    zone->set_position({0, 2, 50});  // a 4 m tall zone on a road whose top is at 0
    // The collider is sized before the gate is spawned, because the zone's size is what the gate's
    // width has to follow.
    zone->add_script<Collider>()->size = {20, 4, 2};
    spawn(checkpoint_gate_template(gate), zone->position(), zone->rotation(), zone);
    // One frame runs before the checks, so that anything the spawned scripts leave to their first
    // frame is done.
    engine.run_frame();
    SceneNode* left = zone->find("checkpoint_marker/checkpoint_gate/post_left");
    SceneNode* right = zone->find("checkpoint_marker/checkpoint_gate/post_right");
    SceneNode* banner = zone->find("checkpoint_marker/checkpoint_gate/banner");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(banner, nullptr);
    // The zone is 20 wide, so its edge is at x 10 and each post stands 0.4 outside it. Its centre
    // is at y 2 and it is 4 high, so the posts' feet belong at y 0, not at the zone's centre.
    EXPECT_LT(glm::distance(left->position(), glm::vec3(-10.4f, 0, 50)), 1e-4f);
    EXPECT_LT(glm::distance(right->position(), glm::vec3(10.4f, 0, 50)), 1e-4f);
    EXPECT_GT(banner->position().y, 4.0f);  // over the zone, not through a car's roof
    // 20.8 is the distance between the two posts, twice 10.4. The banner is stretched to match,
    // here by about 1.49.
    EXPECT_NEAR(banner->local_scale().x, 20.8f / 14.0f, 1e-4f);
}

// The clock's zones show as arches over the road: posts beside it, the banner high above the
// chase view, its mark pointing right on the fast (pink) gate and left on the normal (blue) one.
// The zone stays a trigger that is not drawn itself.
TEST_F(ContentBuilders, TimeGatesAreArchesOverTheRoadWithTheirMark) {
    struct Case {
        const char* tag;
        const char* gate;
        float tip;  // +1: the mark points right as the driver sees it
    };
    // The tag alone decides which gate is built: the two zones are otherwise the same, colour
    // included.
    const Case cases[] = {{"time2", "fast_clock_gate", 1.0f},
                          {"time1", "normal_clock_gate", -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        PieceData zone;
        zone.name = "clock_zone";
        zone.tag = c.tag;
        zone.trigger = true;
        zone.layer = layers::Trigger;
        zone.size = {16, 4, 2};
        zone.pose.position = {0, 2, 60};  // on a road whose top is at 0
        zone.colour = {1, 0.3f, 0.8f, 0.3f};
        // Replaces all the sample's pieces, so the clock zone is the only piece in the level. Each
        // case also gets its own root, which keeps the second search away from the first case's
        // nodes.
        level.pieces = {zone};
        SceneNode* root = engine.create_node(std::string("level_") + c.tag);
        build_level_geometry(*root, level);
        SceneNode* node = root->find_child("clock_zone");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->get_script<Collider>()->is_trigger);
        EXPECT_EQ(node->get_script<MeshRenderer>(), nullptr);
        SceneNode* gate = node->find_child(c.gate);
        ASSERT_NE(gate, nullptr);
        std::vector<Collider*> colliders;
        gate->get_scripts_in_children<Collider>(colliders, true);
        EXPECT_TRUE(colliders.empty()) << "looks only";

        for (const char* side : {"post_left", "post_right"}) {
            SceneNode* post = gate->find_child(side);
            ASSERT_NE(post, nullptr);
            // The zone is 16 wide and centred on x 0, so its edges are at 8 on both sides.
            EXPECT_GT(std::abs(post->position().x), 8.0f) << "beside the road, not on it";
        }
        SceneNode* banner = gate->find_child("banner");
        ASSERT_NE(banner, nullptr);
        // The banner's position is its centre, so half its height is taken off to get the edge a
        // car passes under.
        const float banner_bottom =
            banner->position().y - banner->get_script<MeshRenderer>()->size.y * 0.5f;
        EXPECT_GT(banner_bottom, 7.0f) << "over the chase view's eye";

        // Each triangle's base (the wedge's high end, its +Z) lies behind its tip.
        for (const char* part : {"mark_0_top", "mark_1_top", "mark_0_bottom", "mark_1_bottom"}) {
            SceneNode* mark = gate->find_child(part);
            ASSERT_NE(mark, nullptr);
            // The wedge's forward points to its high end, the base, so it must run against the
            // mark: for the fast gate the tip is to +X and forward.x is -1.
            EXPECT_NEAR(mark->forward().x, -c.tip, 1e-4f) << part;
            // A driver comes from the lower z, so the mark must be in front of the banner there or
            // the banner would hide it.
            EXPECT_LT(mark->position().z, banner->position().z) << "on the side a driver meets";
        }
        // Multiplying by the tip's sign turns both cases into one test: mark_1 lies further along
        // the pointing direction than mark_0. For the left-pointing gate, x values of -2 and -1
        // would become 2 and 1.
        EXPECT_GT(gate->find_child("mark_1_top")->position().x * c.tip,
                  gate->find_child("mark_0_top")->position().x * c.tip);
        const float top_y = gate->find_child("mark_0_top")->position().y;
        EXPECT_GT(top_y, gate->find_child("mark_0_bottom")->position().y);
        EXPECT_LT(gate->find_child("mark_0_bottom")->up().y, 0.0f) << "the lower half upside down";
    }
}

TEST_F(ContentBuilders, CheckpointGateWhoseFileWillNotLoadIsThePlainGate) {
    // Nothing is read when the source is made from this path, so the test gets as far as spawning
    // the gate, and the missing file has to be dealt with there.
    const ModelPtr gate = std::make_shared<const ModelSource>(
        std::filesystem::temp_directory_path() / "no_such_gate.glb");
    SceneNode* zone = engine.create_node("checkpoint_1");
    zone->add_script<Collider>()->size = {14, 4, 2};
    SceneNode* marker =
        spawn(checkpoint_gate_template(gate), zone->position(), zone->rotation(), zone);
    engine.run_frame();
    ASSERT_NE(marker, nullptr);
    // The script must be on the marker even when the model fails, or the gate would be only a
    // look.
    EXPECT_NE(marker->get_script<point_Checked>(), nullptr);
    // The plain gate's banner hangs directly under the marker, while the model's parts in the test
    // above sit one level deeper, under "checkpoint_gate".
    ASSERT_NE(marker->find_child("banner"), nullptr);
    EXPECT_NE(marker->find_child("banner")->get_script<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace vk
