#include "scenes/content/content_builders.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"
#include "scenes/content/model_nodes.h"
#include "scenes/content/road_builder.h"
#include "scenes/content/surface_looks.h"
#include "scenes/content/time_gate_look.h"

namespace vk {

namespace {

constexpr float kRampThickness = 1.0f;

void place(SceneNode& node, const Pose& pose) {
    node.set_local_position(pose.position);
    node.set_local_euler_angles(pose.rotation);
}

// Level-space poses of children (booster paths) are kept in level space whatever their parent.
void place_in_level(SceneNode& node, const SceneNode& level_root, const Pose& pose) {
    node.set_position(level_root.transform_point(pose.position));
    node.set_rotation(level_root.rotation() * quat_from_euler(pose.rotation));
}

SceneNode* empty_node(SceneNode& root, const char* name, const Pose& pose) {
    SceneNode* node = root.create_child(name);
    place(*node, pose);
    return node;
}

// A ramp drives on its sloping top face. The wheels' rays are exact only against boxes, so the
// slope is a thin box pitched to lie along the wedge's top: from the low -Z edge at the bottom
// of the footprint up to the +Z edge at full height.
void add_ramp_surface(SceneNode& piece, const PieceData& data) {
    const float rise = data.size.y;
    const float run = data.size.z;
    const float slope = std::atan2(rise, run);
    SceneNode* surface = piece.create_child("ramp_surface");
    surface->set_tag(data.tag);
    surface->set_layer(data.layer);
    // The top face's middle is the wedge's centre; the box hangs below it.
    const glm::vec3 normal{0.0f, std::cos(slope), -std::sin(slope)};
    surface->set_local_position(-normal * (kRampThickness * 0.5f));
    surface->set_local_euler_angles({-glm::degrees(slope), 0.0f, 0.0f});
    auto* collider = surface->add_script<Collider>();
    collider->size = {data.size.x, kRampThickness, std::sqrt(rise * rise + run * run)};
}

SceneNode* build_piece(SceneNode& root, const PieceData& data, int env_num) {
    SceneNode* node = root.create_child(data.name);
    node->set_tag(data.tag);
    node->set_layer(data.layer);
    place(*node, data.pose);
    if (data.shape == MeshShape::Wedge && !data.trigger) {
        add_ramp_surface(*node, data);
    } else {
        auto* collider = node->add_script<Collider>();
        collider->size = data.size;
        collider->is_trigger = data.trigger;
    }
    // Zones are felt, not seen: a drawn volume would tint the screen while the car is inside it.
    if (data.colour.a > 0.0f && !data.trigger)
        dress_piece(*add_coloured_mesh(*node, data.shape, data.size, data.colour), data, env_num);
    if (data.trigger && data.tag == "ramps") add_edge_kerb(*node, data);
    if (data.trigger && data.tag == "lose") add_ground_below(*node, data, env_num);
    if (is_time_gate(data)) add_time_gate(*node, data);
    return node;
}

SceneNode* build_booster(SceneNode& root, const BoosterData& data) {
    SceneNode* node = root.create_child(data.name);
    node->set_tag("booster");
    node->set_layer(layers::Trigger);
    place(*node, data.pose);
    auto* collider = node->add_script<Collider>();
    collider->size = data.size;
    collider->is_trigger = true;
    add_booster_pad(*node, data.size);
    for (size_t i = 0; i < data.path.size(); ++i)
        place_in_level(*node->create_child("path_" + std::to_string(i)), root, data.path[i]);
    place_in_level(*node->create_child("end_checkpoint"), root, data.end);
    return node;
}

// One material a model across a level's props: every cone of it draws in one go.
using PropMaterials = std::map<const Model*, std::shared_ptr<Material>>;

void build_prop(SceneNode& root, const PropData& data, PropMaterials& materials) {
    SceneNode* node = root.create_child(data.name);
    node->set_layer(layers::Prop);
    place(*node, data.pose);
    auto* collider = node->add_script<Collider>();
    switch (data.shape) {
        case MeshShape::Sphere:
            collider->shape = ColliderShape::Sphere;
            collider->radius = data.size.x * 0.5f;
            break;
        case MeshShape::Cylinder: {
            // A sixteen-sided hull stands in for the round sides.
            collider->shape = ColliderShape::Convex;
            for (int i = 0; i < 16; ++i) {
                const float angle = glm::radians(22.5f * i);
                const float x = std::cos(angle) * data.size.x * 0.5f;
                const float z = std::sin(angle) * data.size.z * 0.5f;
                collider->points.push_back({x, -data.size.y * 0.5f, z});
                collider->points.push_back({x, data.size.y * 0.5f, z});
            }
            break;
        }
        default:
            collider->size = data.size;
            break;
    }
    if (data.mass > 0.0f) {
        auto* body = node->add_script<RigidBody>();
        body->mass = data.mass;
        body->start_asleep = true;  // levels stand their props on the road
    }
    if (const Model* model = data.model ? data.model->get() : nullptr) {
        std::shared_ptr<Material>& material = materials[model];
        if (!material) material = model_material(*model);
        SceneNode* look = node->create_child("look");
        look->set_layer(layers::Prop);
        look->set_local_scale(data.size);
        add_model_nodes(*look, *model, material, layers::Prop);
        return;
    }
    add_coloured_mesh(*node, data.shape, data.size, data.colour);
}

}  // namespace

LevelNodes build_level_geometry(SceneNode& root, const LevelData& level) {
    LevelNodes nodes;
    build_roads(root, level);
    for (const PieceData& piece : level.pieces) {
        SceneNode* node = build_piece(root, piece, level.env_num);
        if (piece.tag == "checkPoint") nodes.checkpoints.push_back(node);
    }
    nodes.start = empty_node(root, "player_start_pos", level.start);
    nodes.win_position = empty_node(root, "Level_Win_Position", level.finish);
    for (const BoosterData& booster : level.boosters)
        nodes.boosters.push_back(build_booster(root, booster));
    PropMaterials prop_materials;
    for (const PropData& prop : level.props)
        build_prop(root, prop, prop_materials);
    return nodes;
}

namespace {

// The car's model in place of the boxes: the body part on the body's node (which the dents
// squash), each wheel part on its wheel's model node (which turns and steers). The parts are in
// the car's metres, centred like the body box and on each wheel's centre.
bool use_car_model(SceneNode& root, const Model& model) {
    const ModelPart* body = model.find_part("body");
    SceneNode* body_node = root.find_child("body_model");
    if (!body || body->mesh < 0 || !body_node) return false;
    const auto material = model_material(model);
    auto* body_look = body_node->get_script<MeshRenderer>();
    const glm::vec3 body_scale = body_node->local_scale();
    body_look->shape = MeshShape::Named;
    body_look->mesh_name = model_mesh_name(model.name, body->mesh);
    body_look->size = 1.0f / body_scale;  // the node is scaled to the body for the dents
    body_look->set_shared_material(material);
    if (SceneNode* cabin = body_node->find_child("cabin_model"))
        if (auto* look = cabin->get_script<MeshRenderer>()) look->set_enabled(false);
    for (const char* wheel :
         {"wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"}) {
        const ModelPart* part = model.find_part(wheel);
        SceneNode* tyre = root.find(std::string(wheel) + "/wheel_model/tyre");
        if (!part || part->mesh < 0 || !tyre) continue;
        tyre->set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* look = tyre->get_script<MeshRenderer>();
        look->shape = MeshShape::Named;
        look->mesh_name = model_mesh_name(model.name, part->mesh);
        look->size = glm::vec3(1.0f);
        look->set_shared_material(material);
    }
    return true;
}

}  // namespace

void build_car_model(SceneNode& root, const CarData& car) {
    build_car(root, car.handling);
    const Model* model = car.model ? car.model->get() : nullptr;
    if (model && use_car_model(root, *model)) return;
    const glm::vec3 body = root.get_script<VehicleController>()->handling.body_size;
    if (SceneNode* model = root.find_child("body_model")) {
        auto* renderer = model->get_script<MeshRenderer>();
        auto material = std::make_shared<Material>(car.name + " paint");
        material->set_color(car.body_colour);
        renderer->set_shared_material(std::move(material));
    }
    auto tyres = std::make_shared<Material>(car.name + " tyres");
    tyres->set_color(car.wheel_colour);
    for (const char* wheel :
         {"wheel_front_left", "wheel_front_right", "wheel_rear_left", "wheel_rear_right"})
        if (SceneNode* tyre = root.find(std::string(wheel) + "/wheel_model/tyre"))
            tyre->get_script<MeshRenderer>()->set_shared_material(tyres);

    // Looks only: no colliders, so they never change how the car drives.
    SceneNode* cabin = root.create_child("cabin");
    cabin->set_layer(layers::Car);
    const glm::vec3 cabin_size{body.x * 0.8f, body.y * 0.8f, body.z * 0.45f};
    cabin->set_local_position({0.0f, (body.y + cabin_size.y) * 0.5f, -body.z * 0.08f});
    add_coloured_mesh(*cabin, MeshShape::Box, cabin_size, car.cabin_colour);
    if (car.spoiler) {
        SceneNode* spoiler = root.create_child("spoiler");
        spoiler->set_layer(layers::Car);
        spoiler->set_local_position({0.0f, body.y * 0.5f + 0.35f, -body.z * 0.45f});
        add_coloured_mesh(*spoiler, MeshShape::Box, {body.x * 0.9f, 0.08f, 0.4f}, car.cabin_colour);
    }
}

namespace {

// The arch without its model: two posts and a chequered banner.
void build_finish_boxes(SceneNode& root, const EnvironmentData& environment) {
    const glm::vec3 opening = environment.finish_size;
    const float post_width = 0.6f;
    for (float side : {-1.0f, 1.0f}) {
        SceneNode* post = root.create_child(side < 0 ? "finish_post_left" : "finish_post_right");
        post->set_local_position({side * (opening.x + post_width) * 0.5f, opening.y * 0.5f, 0.0f});
        add_coloured_mesh(*post, MeshShape::Box, {post_width, opening.y, post_width},
                          environment.finish_colour);
    }
    // The banner: a row of squares, finish colour and white by turns.
    SceneNode* banner = root.create_child("finish_banner");
    const float banner_height = 1.2f;
    banner->set_local_position({0.0f, opening.y + banner_height * 0.5f, 0.0f});
    const int squares = std::max(2, static_cast<int>(opening.x / banner_height));
    const float square = (opening.x + post_width * 2.0f) / squares;
    for (int i = 0; i < squares; ++i) {
        SceneNode* cell = banner->create_child("banner_" + std::to_string(i));
        cell->set_local_position(
            {-(opening.x + post_width * 2.0f) * 0.5f + square * (i + 0.5f), 0.0f, 0.0f});
        add_coloured_mesh(*cell, MeshShape::Box, {square, banner_height, 0.3f},
                          i % 2 == 0 ? environment.finish_colour : kWhite);
    }
}

}  // namespace

void build_finish_marker(SceneNode& root, const EnvironmentData& environment) {
    const glm::vec3 opening = environment.finish_size;
    if (const Model* arch = environment.finish_arch ? environment.finish_arch->get() : nullptr) {
        add_model_nodes(root, *arch, model_material(*arch), 0);
    } else {
        build_finish_boxes(root, environment);
    }

    SceneNode* trigger = root.create_child("finish_trigger");
    trigger->set_tag("win");
    trigger->set_layer(layers::Trigger);
    trigger->set_local_position({0.0f, opening.y * 0.5f, 0.0f});
    auto* collider = trigger->add_script<Collider>();
    collider->size = opening;
    collider->is_trigger = true;
}

}  // namespace vk
