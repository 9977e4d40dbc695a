// An autopilot that takes over a car already part-way along the course drives on to the next
// point ahead instead of turning back for the ones behind it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

TEST(AutopilotTakeover, StartsFromTheLegTheCarIsOn) {
    Engine engine({.fixed_step = true});
    struct Case {
        glm::vec3 car;
        size_t next;
    };
    const std::vector<glm::vec3> course{{0, 0, 30}, {0, 0, 110}, {20, 0, 172}};
    const Case cases[] = {
        {{0, 0, -30}, 0},   // at the start: the first point
        {{0, 5, 75}, 1},    // mid-air between the first two points
        {{3, 0, 100}, 1},   // a little off the line still counts as on it
        {{12, 0, 150}, 2},  // on the last leg
        {{60, 0, 75}, 0},   // far off every leg: from the beginning
    };
    for (const Case& c : cases) {
        SceneNode* car_node = engine.create_node("car");
        car_node->set_position(c.car);
        build_car(*car_node, CarHandling{});
        ControlCanvas& canvas = build_control_canvas(*engine.create_node("controls"));
        auto* autopilot = engine.create_node("driver")->add_script<Autopilot>();
        autopilot->drive(*car_node->get_script<VehicleController>(), canvas, course);
        EXPECT_EQ(autopilot->next_point(), c.next) << c.car.x << ", " << c.car.z;
        engine.destroy(car_node);
        engine.destroy(&canvas.node());
        engine.destroy(&autopilot->node());
        engine.run_frame();
    }
}

}  // namespace
}  // namespace vk
