// build_car: the one way cars are put together, so tests, content and the bench drive the same car.
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {
const char* const kWheelNames[4] = {"wheel_front_left", "wheel_front_right", "wheel_rear_left",
                                    "wheel_rear_right"};

std::shared_ptr<Material> paint(const char* name, Color color) {
    auto material = std::make_shared<Material>(name);
    material->set_color(color);
    return material;
}

}  // namespace

void build_car(SceneNode& root, const CarHandling& wanted) {
    std::vector<std::string> problems;
    const CarHandling handling = sanitized(wanted, &problems);
    for (const std::string& problem : problems)
        Log::warning("car '" + root.name() + "': " + problem);

    root.set_layer(layers::Car);
    // The body's box, and its look: a unit box scaled to the body, which dents deform.
    auto* box = root.add_script<Collider>();
    box->shape = ColliderShape::Box;
    box->size = handling.body_size;
    box->friction = 0.5f;

    SceneNode* model = root.create_child("body_model");
    model->set_layer(layers::Car);
    model->set_local_scale(handling.body_size);
    auto* body_renderer = model->add_script<MeshRenderer>();
    body_renderer->shape = MeshShape::Box;
    // The look every car starts with; content gives each car its own paint.
    body_renderer->set_shared_material(paint("car_body", color_from_rgba8(222, 48, 38)));
    // The cabin sits on the body's box and dents with it.
    SceneNode* cabin = model->create_child("cabin_model");
    cabin->set_layer(layers::Car);
    cabin->set_local_position({0.0f, 0.8f, -0.12f});
    cabin->set_local_scale({0.82f, 0.75f, 0.5f});
    auto* cabin_renderer = cabin->add_script<MeshRenderer>();
    cabin_renderer->set_shared_material(paint("car_glass", color_from_rgba8(40, 52, 70)));

    auto* body = root.add_script<RigidBody>();
    body->mass = handling.mass;
    body->center_of_mass = handling.center_of_mass;
    body->angular_damping = 0.1f;

    auto* controller = root.add_script<VehicleController>();
    controller->handling = handling;
    controller->steer_angle = handling.max_steer_degrees;
    controller->speed_boost = handling.speed_boost;
    controller->body_model = model;

    const auto rubber = paint("car_tyre", color_from_rgba8(30, 30, 34));
    for (int i = 0; i < 4; ++i) {
        const WheelSettings& settings = handling.wheels[i];
        SceneNode* mount = root.create_child(kWheelNames[i]);
        mount->set_layer(layers::Car);
        mount->set_local_position(settings.position);
        auto* wheel = mount->add_script<WheelCollider>();
        wheel->settings = settings;
        wheel->suspension_strength = handling.suspension_stiffness;
        wheel->damper = handling.damping_compression;

        SceneNode* wheel_model = mount->create_child("wheel_model");
        wheel_model->set_layer(layers::Car);
        SceneNode* tyre =
            wheel_model->create_child("tyre");  // a cylinder on its side: the axle is X
        tyre->set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        auto* renderer = tyre->add_script<MeshRenderer>();
        renderer->shape = MeshShape::Cylinder;
        renderer->size = {settings.radius * 2.0f, 0.25f, settings.radius * 2.0f};
        renderer->set_shared_material(rubber);
        wheel->model = wheel_model;
        controller->set_wheel(i, wheel);
    }
}

}  // namespace vk
