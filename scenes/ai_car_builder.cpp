#include "scenes/ai_car_builder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/car_status.h"
#include "race/custom_ai_car.h"
#include "race/way_point.h"
#include "scenes/content/computer_car_look.h"
#include "scenes/content/content_builders.h"
#include "scenes/effect_nodes.h"

namespace vk {

namespace {

constexpr Color kWreck{0.12f, 0.11f, 0.1f, 1.0f};

// What a wrecked computer car leaves: a burnt shell where it stopped, and a short burst of fire.
Template wreck_template(glm::vec3 body) {
    return Template{"ai_car_wreck", [body](SceneNode& root) {
                        SceneNode* shell = root.create_child("shell");
                        shell->set_local_position({0, -0.1f, 0});
                        add_coloured_mesh(*shell, MeshShape::Box,
                                          body * glm::vec3(1.0f, 0.7f, 1.0f), kWreck);
                    }};
}

Template explosion_template() {
    // Gone once the smoke's last puffs have faded.
    return Template{"ai_car_explosion", [](SceneNode& root) {
                        add_explosion_effect(root);
                        root.add_script<AI_Car_Explosion>()->seconds = 2.6f;
                    }};
}

// A loop's numbered way points, small triggers at the road that announce the cars passing.
void add_way_points(SceneNode& holder, const std::string& name,
                    const std::vector<glm::vec3>& points) {
    SceneNode* path = holder.create_child(name);
    auto* way = path->add_script<wayPoints_Container>();
    for (size_t p = 0; p < points.size(); ++p) {
        SceneNode* point = path->create_child("way_point_" + std::to_string(p));
        point->set_position(points[p]);
        point->set_layer(layers::Trigger);
        auto* zone = point->add_script<Collider>();
        zone->size = {3, 2, 3};
        zone->center = {0, 1, 0};
        zone->is_trigger = true;
        point->add_script<WayPoint>();
        way->wayPoints.emplace_back(point);
    }
}

}  // namespace

std::vector<SceneNode*> build_ai_cars(SceneNode& level_root, const LevelData& level,
                                      const std::map<int, CarData>& cars, AiCarOptions options) {
    std::vector<SceneNode*> made;
    if (level.ai_cars.empty()) return made;
    SceneNode* holder = level_root.create_child("AI_Cars_Container");
    auto* container = holder->add_script<AI_Cars_Container>();
    std::vector<std::vector<glm::vec3>> loops;
    for (size_t i = 0; i < level.ai_cars.size(); ++i) {
        const AiCarData& data = level.ai_cars[i];
        auto found = cars.find(data.car);
        if (found == cars.end()) found = cars.begin();  // its own car file was refused
        if (found == cars.end()) continue;
        if (data.way_points.empty()) {
            // The content check lists it too; the race goes on without this car.
            Log::warning(level.file + ": computer car " + std::to_string(i) +
                         " has no way points and is left out");
            continue;
        }
        const CarData look = computer_car_look(found->second);

        const std::string name = "ai_car_" + std::to_string(i);
        SceneNode* car = holder->create_child(name);
        car->set_tag("AI_Car");
        car->set_position(data.start.position);
        car->set_euler_angles(data.start.rotation);
        build_car_model(*car, look);
        add_car_effects(*car);

        auto* status = car->add_script<CarStatus>();
        status->Is_AiCar = true;
        status->Hit_Effect = car->find_child("body_model");
        status->Explosion = explosion_template();
        status->Destroyed_Car = wreck_template(look.handling.body_size);

        if (data.drive == AiDrive::Shuttle) {
            // Moved by its script, not by forces: a body the physics carries but never pushes,
            // aimed at points as high above the road as its wheels hold it.
            auto* body = car->get_script<RigidBody>();
            body->is_kinematic = true;
            float ride_height = 0.0f;
            for (const WheelSettings& wheel : look.handling.wheels)
                ride_height = std::max(ride_height, wheel.radius - wheel.position.y);
            // Its points are plain markers: way points announce the player's car only, and a
            // trigger at every point a shuttle slides through would be tested every sub-step.
            auto* mover = car->add_script<Custom_AI_Car>();
            SceneNode* route = holder->create_child(name + "_route");
            for (size_t p = 0; p < data.way_points.size(); ++p) {
                SceneNode* point = route->create_child("point_" + std::to_string(p));
                point->set_position(data.way_points[p] + glm::vec3(0.0f, ride_height, 0.0f));
                mover->points.emplace_back(point);
            }
            mover->speed = data.speed;
            mover->can_run = true;
        } else {
            // Cars that share a loop share its way points: each point is one trigger however many
            // cars pass it (every trigger a car drives over costs a contact test each sub-step).
            if (std::find(loops.begin(), loops.end(), data.way_points) == loops.end()) {
                loops.push_back(data.way_points);
                add_way_points(*holder, "way_points_" + std::to_string(loops.size() - 1),
                               data.way_points);
            }
            car->add_script<Autopilot>();
            auto* driver = car->add_script<AI_Car_Driver>();
            driver->loop = data.way_points;
            driver->wait_for_race_start = options.wait_for_race_start;
        }
        container->AI_Cars.emplace_back(car);
        made.push_back(car);
    }
    return made;
}

}  // namespace vk
