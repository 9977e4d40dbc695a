// A flat test track for the vehicle suites: a big Ground box, cars built by build_car, and time
// ticked in whole 60 Hz frames.
#pragma once

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk::test {

struct VehicleWorld : ::testing::Test {
    Engine engine{{.fixed_step = true}};

    void SetUp() override {
        PhysicsLayers::reset();
        Log::clear();
    }
    void TearDown() override { PhysicsLayers::reset(); }

    SceneNode* ground(glm::vec3 size = {400, 1, 2000}) {
        SceneNode* node = engine.create_node("road");
        node->set_layer(layers::Ground);
        node->set_position({0, -0.5f, 0});
        node->add_script<Collider>()->size = size;
        return node;
    }
    // A box on the road, turned about X so a car driving +Z climbs it.
    SceneNode* ramp(float z, float degrees, glm::vec3 size = {8, 0.5f, 14}) {
        SceneNode* node = engine.create_node("ramp");
        node->set_layer(layers::Ground);
        const float rise = std::sin(glm::radians(degrees)) * size.z * 0.5f;
        node->set_position({0, rise - 0.35f, z});
        node->set_rotation(glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0)));
        node->add_script<Collider>()->size = size;
        return node;
    }
    VehicleController* car(glm::vec3 position = {0, 0.8f, 0}, const CarHandling& handling = {}) {
        SceneNode* root = engine.create_node("car");
        root->set_position(position);
        build_car(*root, handling);
        return root->get_script<VehicleController>();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i)
            engine.run_frame();
    }
    // Runs frames until the condition holds or the time is up; true when it held.
    template <typename Condition>
    bool run_until(double s, Condition condition) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            engine.run_frame();
            if (condition()) return true;
        }
        return false;
    }
    static float up_y(const VehicleController* car) { return car->node().up().y; }
};

}  // namespace vk::test
