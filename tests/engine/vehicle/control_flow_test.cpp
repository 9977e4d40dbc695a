// The car commands of flows (`hold`, `release`, `autopilot`) on an in-process game with a small
// course: a canvas, a car tagged "Player", a straight road with checkpoints and a win point.
#include <gtest/gtest.h>

#include "app/flow/runner.h"
#include "app/headless_frontend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {
namespace {

// The box is 1 thick and centred at y -0.5, so its top lies at y 0. Its length of 260 around z 100
// covers z -30 to 230, which leaves room behind the start and past the win point at 120.
void add_road(Scene& scene) {
    SceneNode* road = scene.create_node("road");
    road->set_layer(layers::Ground);
    road->set_position({0, -0.5f, 100});
    road->add_script<Collider>()->size = {30, 1, 260};
}

void add_marker(Scene& scene, const char* name, const char* tag, glm::vec3 position) {
    SceneNode* node = scene.create_node(name);
    node->set_tag(tag);
    node->set_position(position);
}

// The whole course; `with_car` and `with_course` leave parts out for the failure cases.
void build_car_lab(Scene& scene, bool with_car, bool with_course) {
    add_road(scene);
    // Built even without a car, so that the no_car scene fails for want of a car and not for want
    // of controls.
    ControlCanvas& canvas = build_control_canvas(*scene.create_node("control_canvas"));
    if (with_car) {
        SceneNode* car_node = scene.create_node("player_car");
        car_node->set_tag("Player");
        car_node->set_position({0, 1, 0});
        build_car(*car_node, CarHandling{});
        auto* car = car_node->get_script<VehicleController>();
        car->switch_engine(true);
        // Without this link a hold would move the buttons but never reach the car.
        canvas.target = car;
    }
    if (with_course) {
        add_marker(scene, "checkpoint_1", "checkPoint", {0, 0, 40});
        // Set 6 to the side of the first checkpoint, so the course cannot be finished by driving
        // straight on.
        add_marker(scene, "checkpoint_2", "checkPoint", {6, 0, 80});
        add_marker(scene, "win_zone", "win", {6, 0, 120});
    }
}

struct ControlFlow : ::testing::Test {
    ControlFlow() {
        Log::clear();
        // The scenes differ only in what they lack: no_car and no_course miss one part each, and
        // bare has just the road, without even a canvas.
        engine.register_scene("car_lab", [](Scene& s) { build_car_lab(s, true, true); });
        engine.register_scene("no_car", [](Scene& s) { build_car_lab(s, false, true); });
        engine.register_scene("no_course", [](Scene& s) { build_car_lab(s, true, false); });
        engine.register_scene("bare", [](Scene& s) { add_road(s); });
    }

    // Loads the scene afresh for each call, so a second run in the same test starts with a new car
    // and released buttons. The name car.flow given to the parser is the prefix of the error
    // messages checked below.
    FlowResult run(std::string_view scene, std::string_view text) {
        engine.load_scene(scene);
        frontend.run_frame(engine);
        FlowParseResult parsed = parse_flow(text, "car.flow", commands);
        EXPECT_TRUE(parsed.flow) << parsed.error.message();
        // EXPECT_TRUE records the failure but does not stop, so this return keeps the empty flow
        // from being dereferenced.
        if (!parsed.flow) return {};
        return FlowRunner(engine, frontend, commands).run(*parsed.flow);
    }

    // Looked up on each call because every run replaces the scene; a reference kept from an
    // earlier run would point into the old one.
    ControlCanvas& canvas() const {
        return *engine.find_with_tag("Tarvo_Canvas")->get_script<ControlCanvas>();
    }
    VehicleController& car() const {
        return *engine.find_with_tag("Player")->get_script<VehicleController>();
    }

    Engine engine{{.fixed_step = true}};
    HeadlessFrontend frontend{false};
    FlowCommandTable commands = FlowCommandTable::standard();
};

TEST_F(ControlFlow, HoldForSecondsThenLetsGo) {
    // The car starts at y 1, above the road, so the wait gives it time to drop onto its wheels
    // before the gas comes on.
    FlowResult result = run("car_lab", "wait 0.6\nhold gas 2\nframes 1\n");
    ASSERT_EQ(result.exit_code, kFlowPassed) << result.message;
    EXPECT_FALSE(canvas().gas->pressing);
    EXPECT_GT(car().node().position().z, 3.0f) << "two seconds of gas moved the car";
}

TEST_F(ControlFlow, HoldWithoutSecondsStaysUntilReleased) {
    // With no seconds given, hold returns at once and the button stays down while the next command
    // runs its 30 frames.
    FlowResult result = run("car_lab", "hold right\nframes 30\n");
    ASSERT_EQ(result.exit_code, kFlowPassed) << result.message;
    EXPECT_TRUE(canvas().right->pressing);
    EXPECT_FLOAT_EQ(canvas().right->input, 1.0f);
    EXPECT_FLOAT_EQ(car().steer_input, 1.0f);

    // The 30 frames after the release give the steer time to travel back to exactly zero.
    result = run("car_lab", "hold right\nframes 5\nrelease right\nframes 30\n");
    ASSERT_EQ(result.exit_code, kFlowPassed) << result.message;
    EXPECT_FALSE(canvas().right->pressing);
    EXPECT_FLOAT_EQ(car().steer_input, 0.0f);
}

TEST_F(ControlFlow, AutopilotDrivesTheCourseAndEndsEarly) {
    FlowResult result = run("car_lab", "autopilot 60\n");
    ASSERT_EQ(result.exit_code, kFlowPassed) << result.message;
    const glm::vec3 at = car().node().position();
    // The win point is at z 120 and x 6, so this asks the car to come within 6 of it along the
    // road.
    EXPECT_GT(at.z, 114.0f);
    EXPECT_NEAR(at.x, 6.0f, 4.0f);
    // At 60 frames a second this bound is 1800 frames, or 30 s, half of the time the command
    // allows.
    EXPECT_LT(result.frames_run, 30u * 60u) << "ended when the course was done, not at 60 s";
    EXPECT_FLOAT_EQ(canvas().gas->scripted_hold(), 0.0f);
    // The driver's removal gets one more frame to take effect before the lookup by name.
    frontend.run_frame(engine);
    EXPECT_EQ(engine.find_by_name("autopilot"), nullptr) << "the driver is cleaned up";
}

TEST_F(ControlFlow, AutopilotForAMomentDrivesThatLong) {
    FlowResult result = run("car_lab", "autopilot 1.5\n");
    ASSERT_EQ(result.exit_code, kFlowPassed) << result.message;
    // 1.5 s is 90 frames; the range leaves a little room for frames spent starting and ending the
    // command.
    EXPECT_GE(result.frames_run, 89u);
    EXPECT_LE(result.frames_run, 92u);
    EXPECT_LT(car().node().position().z, 40.0f);
}

TEST_F(ControlFlow, FailuresSayWhatIsMissing) {
    struct Case {
        const char* scene;
        const char* flow;
        const char* message;
    };
    // The second row fails on its second command, which shows that the number after the file name
    // is the line of the failing command.
    const Case cases[] = {
        {"bare", "hold gas\n",
         "car.flow:1: hold is not available in this scene: it has no car controls"},
        {"bare", "frames 1\nrelease left\n",
         "car.flow:2: release is not available in this scene: it has no car controls"},
        {"bare", "autopilot 5\n",
         "car.flow:1: autopilot is not available in this scene: it has no car controls"},
        {"no_car", "autopilot 5\n", "car.flow:1: autopilot: no car to drive"},
        {"no_course", "autopilot 5\n", "car.flow:1: autopilot: no course to drive"},
    };
    for (const Case& c : cases) {
        FlowResult result = run(c.scene, c.flow);
        EXPECT_EQ(result.exit_code, kFlowFailed) << c.flow;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test and the message may go on after the expected text.
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << c.flow << "\n-> " << result.message;
    }
}

TEST_F(ControlFlow, PausedGameDoesNotHangAHold) {
    engine.load_scene("car_lab");
    frontend.run_frame(engine);
    // The scale is set on the engine and must outlast the scene load inside run, or the hold would
    // simply succeed.
    engine.set_time_scale(0.0f);
    // The hold waits for a second of game time, which never passes at scale 0, so the command has
    // to give up by some other measure and report a failure.
    FlowResult result = run("car_lab", "hold gas 1\n");
    EXPECT_EQ(result.exit_code, kFlowFailed);
    EXPECT_NE(result.message.find("only 0.000 s of game time passed"), std::string::npos)
        << result.message;
    EXPECT_FLOAT_EQ(canvas().gas->scripted_hold(), 0.0f) << "a failed hold still lets go";
}

}  // namespace
}  // namespace vk
