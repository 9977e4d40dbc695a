// The autopilot on a real car and a real road: a run-up, a ramp over a gap, a landing with a bend
// to the finish; and what it does when a wall is in the way.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/ui/ui_input.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

// Each test builds a car, a control canvas and box colliders in a fresh fixed-step engine, gives
// the autopilot a list of points and steps frames by hand while it samples the car and the
// buttons. The constructor makes the canvas, place_car ties a car to it, and start dereferences
// both, so place_car has to run before start. The autopilot presses buttons on the canvas, the
// canvas hands them to its target car, and physics moves the car over the boxes.
constexpr double kFrame = 1.0 / 60.0;

struct AutopilotTest : ::testing::Test {
    AutopilotTest() {
        Log::clear();
        canvas = &build_control_canvas(*engine.create_node("control_canvas"));
        ui_input();
    }

    // The position is the centre of the box, so a 1 m thick slab at y = -0.5 has its driving
    // surface at y = 0. A negative pitch raises the end at higher z.
    SceneNode* ground_box(const char* name, glm::vec3 centre, glm::vec3 size,
                          float pitch_degrees = 0.0f) {
        SceneNode* node = engine.create_node(name);
        node->set_layer(layers::Ground);
        node->set_tag("Ground");
        node->set_position(centre);
        node->set_euler_angles({pitch_degrees, 0.0f, 0.0f});
        node->add_script<Collider>()->size = size;
        return node;
    }

    // Run-up from z = -40 to 68 with a 15° ramp whose lip is 4 m up at z ≈ 68, a gap, then a
    // wide landing from z = 82 on.
    void build_jump_course() {
        ground_box("run_up", {0, -0.5f, 14}, {12, 1, 108});
        // Half the 16 m length at 15° is 7.7 m along z and 2.1 m up, so the upper edge of the lip
        // comes out near z = 67.6, y = 4.05. The lower edge ends just under y = 0, sunk into the
        // run-up, which leaves no step for the wheels.
        ground_box("ramp", {0, 1.5f, 60}, {8, 1, 16}, -15.0f);
        ground_box("landing", {0, -0.5f, 142}, {80, 1, 120});
    }

    VehicleController& place_car(glm::vec3 position) {
        SceneNode* node = engine.create_node("player_car");
        node->set_position(position);
        build_car(*node, CarHandling{});
        car = node->get_script<VehicleController>();
        canvas->target = car;
        car->switch_engine(true);
        return *car;
    }

    // Takes the path by value so that it can be moved on into the autopilot. Each call adds a new
    // autopilot node.
    Autopilot& start(std::vector<glm::vec3> path) {
        autopilot = engine.create_node("autopilot")->add_script<Autopilot>();
        autopilot->drive(*car, *canvas, std::move(path));
        return *autopilot;
    }

    // Members are initialised before the constructor body runs, so the engine is ready when the
    // body creates nodes. The pointers below do not own what they point to.
    Engine engine{{.fixed_step = true}};
    ControlCanvas* canvas = nullptr;
    VehicleController* car = nullptr;
    Autopilot* autopilot = nullptr;
};

TEST_F(AutopilotTest, JumpsTheGapAndReachesTheFinish) {
    build_jump_course();
    place_car({0, 1, -30});
    const std::vector<glm::vec3> path = {{0, 0, 30}, {0, 0, 110}, {20, 0, 140}, {20, 0, 170}};
    start(path);

    float lowest = 1e9f, highest = -1e9f;
    bool airborne = false;
    double seconds = 0;
    // Runs for up to 30 s of game time, longer than the 25 s allowed below, so a slow drive still
    // gets to report where it ended.
    for (; seconds < 30 && !autopilot->finished(); seconds += kFrame) {
        engine.step_frame(kFrame);
        const glm::vec3 at = car->node().position();
        lowest = std::min(lowest, at.y);
        // Only heights near the ramp and the gap count. The surface passes 3 m about 4 m before
        // the lip, so the check on 3 m fails for a car that went round the ramp.
        if (at.z > 55 && at.z < 90) highest = std::max(highest, at.y);
        if (at.z > 68 && at.z < 82 && !car->any_wheel_grounded()) airborne = true;
        ASSERT_GT(at.y, -3.0f) << "fell into the gap at z = " << at.z << " after " << seconds;
    }
    EXPECT_TRUE(autopilot->finished()) << "stopped at point " << autopilot->next_point()
                                       << ", car at z = " << car->node().position().z;
    EXPECT_LT(seconds, 25.0);
    EXPECT_TRUE(airborne);
    EXPECT_GT(highest, 3.0f) << "went over the ramp";
    EXPECT_EQ(autopilot->resets(), 0);
    const glm::vec3 end = car->node().position();
    EXPECT_NEAR(end.x, 20.0f, 6.0f);
    EXPECT_GT(end.z, 160.0f);

    // Done: it lets go of every button.
    engine.step_frame(kFrame);
    // Reads the scripted hold and not the input, because the input eases and may still be on its
    // way down.
    for (const char* name : {"left", "right", "gas", "brake"})
        EXPECT_FLOAT_EQ(canvas->button(name)->scripted_hold(), 0.0f) << name;
}

// With no target the autopilot still presses gas on the canvas, but the car's own gas input stays
// at zero, which shows that it does not write to the car directly.
TEST_F(AutopilotTest, DrivesOnlyThroughTheButtons) {
    build_jump_course();
    place_car({0, 1, -30});
    canvas->target = nullptr;  // the buttons reach no car
    start({{0, 0, 30}});
    for (int i = 0; i < 90; ++i)
        engine.step_frame(kFrame);
    EXPECT_TRUE(canvas->gas->pressing);
    EXPECT_FLOAT_EQ(canvas->gas->input, 1.0f);
    EXPECT_FLOAT_EQ(car->gas_input, 0.0f);
    EXPECT_NEAR(car->node().position().z, -30.0f, 0.5f);
}

TEST_F(AutopilotTest, BacksOffAWallItIsStuckOn) {
    ground_box("road", {0, -0.5f, 0}, {40, 1, 80});
    SceneNode* wall = engine.create_node("wall");
    // The wall covers z = 5.5 to 6.5 and stands 3 m high, straight between the car at z = 0 and
    // its only point at z = 30.
    wall->set_position({0, 1.5f, 6});
    wall->add_script<Collider>()->size = {30, 3, 1};
    place_car({0, 1, 0});
    start({{0, 0, 30}});

    float closest_to_wall = -1e9f;
    bool backed_off = false;
    for (int i = 0; i < 60 * 8 && !backed_off; ++i) {
        engine.step_frame(kFrame);
        const float z = car->node().position().z;
        closest_to_wall = std::max(closest_to_wall, z);
        // Needs both signs at once: brake alone could be slowing down, and moving back alone could
        // be a bounce. If the furthest z was 3.2, the car has to get below 2.2 with the brake
        // pressed.
        if (canvas->brake->pressing && z < closest_to_wall - 1.0f) backed_off = true;
    }
    EXPECT_TRUE(backed_off) << "closest z " << closest_to_wall;
    EXPECT_FALSE(autopilot->finished());
}

TEST_F(AutopilotTest, EmptyPathIsFinishedAtOnce) {
    place_car({0, 1, 0});
    start({});
    EXPECT_TRUE(autopilot->finished());
    EXPECT_FALSE(autopilot->driving());
    engine.step_frame(kFrame);
    EXPECT_FALSE(canvas->gas->pressing);
}

TEST_F(AutopilotTest, StopsWhenItsCarIsGone) {
    ground_box("road", {0, -0.5f, 0}, {40, 1, 80});
    place_car({0, 1, 0});
    start({{0, 0, 30}});
    engine.step_frame(kFrame);
    // Confirms that gas is held first, so the zero at the end can only come from letting go.
    EXPECT_GT(canvas->gas->scripted_hold(), 0.0f);
    // The fixture's car pointer is not cleared by this, so the rest of the test reads only the
    // autopilot and the canvas.
    engine.destroy(&car->node());
    engine.step_frame(kFrame);
    engine.step_frame(kFrame);
    EXPECT_FALSE(autopilot->driving());
    EXPECT_FLOAT_EQ(canvas->gas->scripted_hold(), 0.0f);
}

}  // namespace
}  // namespace vk
