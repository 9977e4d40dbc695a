/*
 * These handlers press the on-screen car controls and put a driver script at the wheel for flow
 * commands. Each one looks up its nodes in the running scene when its command comes up, so nothing
 * is carried over from one line of a flow to the next. Setting a button runs no frame by itself;
 * run_game_seconds runs the frames for a timed hold and for the autopilot. The handlers unwrap
 * their numbers without testing them, so the checks registered with the commands must have
 * accepted the line first.
 */
#include "app/flow/car_commands.h"

#include <cstdio>
#include <string>

#include "app/flow/commands.h"
#include "app/flow/values.h"
#include "engine/engine.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/car_to_on_cutscene.h"
#include "scenes/content/road_builder.h"

namespace vk {

namespace {

// Null both when no active node has the tag and when the tagged node lacks the script; the
// handlers treat the two alike.
ControlCanvas* find_canvas(Engine& engine) {
    SceneNode* node = engine.find_with_tag(ControlCanvas::kTag);
    return node ? node->get_script<ControlCanvas>() : nullptr;
}

FlowStep no_canvas(FlowContext& context) {
    return context.fail_with(context.command.name +
                             " is not available in this scene: it has no car controls (no active "
                             "node tagged \"Tarvo_Canvas\" with a ControlCanvas)");
}

// Runs frames until `seconds` of game time have passed or `done` says so. Game time that stands
// still (time scale 0) is called stuck after a budget of real time, as `wait` does.
template <typename Done>
FlowStep run_game_seconds(FlowContext& context, double seconds, Done done) {
    // A reference, so each read in the loop sees the clock as the last frame left it, while the
    // starting points copied below stay fixed.
    const Time& time = context.engine.time();
    const double deadline = time.game_time + seconds;
    const double start = time.game_time;
    const double real_start = time.real_time;
    const double budget = seconds * 10.0 + kWaitGraceSeconds;
    const int64_t frame_budget = static_cast<int64_t>(budget / Time::kFixedFrame) * 4 + 60;
    // `done` is asked before each frame, so zero seconds or a condition already met runs no frame.
    // Time running out and `done` coming true give the same result; a caller that needs to know
    // which it was must look for itself.
    for (int64_t frames = 0; time.game_time < deadline && !done(); ++frames) {
        if (time.real_time - real_start > budget || frames > frame_budget) {
            char actual[160];
            std::snprintf(actual, sizeof actual, "only %.3f s of game time passed (time scale %g)",
                          time.game_time - start, time.time_scale);
            return context.fail(std::to_string(seconds) + " s of game time to pass", actual);
        }
        if (!context.run_frame())
            return context.fail_with(context.command.name + ": the game ended");
    }
    return FlowStep::next();
}

FlowStep run_hold(FlowContext& context) {
    ControlCanvas* canvas = find_canvas(context.engine);
    if (!canvas) return no_canvas(context);
    const std::string& name = context.arg(0);
    // Held as a Ref because frames run between press and release, and the button may be gone by
    // then. `release` runs no frame and makes do with a plain pointer.
    Ref<ControlButton> button = canvas->button(name);
    if (!button)
        return context.fail("the control canvas to have a " + name + " button", "it has none");
    button->set_pressed(true);
    if (!context.has_arg(1)) return FlowStep::next();  // held until `release`

    const FlowStep step =
        run_game_seconds(context, *read_number(context.arg(1)), [] { return false; });
    // Done before the result is returned, so the button is let go even when the hold got stuck or
    // the game ended.
    if (button) button->set_pressed(false);
    return step;
}

FlowStep run_release(FlowContext& context) {
    ControlCanvas* canvas = find_canvas(context.engine);
    if (!canvas) return no_canvas(context);
    const std::string& name = context.arg(0);
    ControlButton* button = canvas->button(name);
    if (!button)
        return context.fail("the control canvas to have a " + name + " button", "it has none");
    button->set_pressed(false);
    return FlowStep::next();
}

// A cutscene on screen: the player's car and its controls are switched off until it ends.
bool cutscene_playing(Engine& engine) {
    for (CarToOnCutscene* copy : engine.find_scripts<CarToOnCutscene>())
        if (copy->is_active_and_enabled()) return true;
    return false;
}

FlowStep run_autopilot(FlowContext& context) {
    Engine& engine = context.engine;
    double seconds = *read_number(context.arg(0));
    // Taking the wheel while a cutscene plays: wait for the fresh car and its controls, as a
    // finger kept on the gas does, then drive it for the time that is left.
    if (cutscene_playing(engine)) {
        const double start = engine.time().game_time;
        // The old car may be gone before the new one is in place, so the end of the cutscene is
        // not enough: the canvas and the car must both be found as well.
        const FlowStep wait = run_game_seconds(context, seconds, [&] {
            return !cutscene_playing(engine) && find_canvas(engine) && find_player_car(engine);
        });
        if (wait.kind != FlowStep::Kind::Continue) return wait;
        // With `autopilot 10` and a cutscene that gives way after 4 s, 6 s of driving are left. A
        // cutscene that uses up the whole time ends the command without an error.
        seconds -= engine.time().game_time - start;
        if (seconds <= 0.0) return FlowStep::next();
    }
    ControlCanvas* canvas = find_canvas(engine);
    if (!canvas) return no_canvas(context);
    VehicleController* car = find_player_car(engine);
    if (!car)
        return context.fail_with(
            "autopilot: no car to drive (no active node tagged \"Player\" or \"car\" with a "
            "VehicleController)");
    std::vector<glm::vec3> course = find_course(engine);
    if (course.empty())
        return context.fail_with(
            "autopilot: no course to drive (no active node tagged \"checkPoint\" or \"win\")");

    SceneNode* driver_node = engine.create_node("autopilot");
    Ref<Autopilot> driver = driver_node->add_script<Autopilot>();
    driver->drive(*car, *canvas, std::move(course));
    // A driver that has stopped driving, or has vanished with its node, ends the command early and
    // counts as success.
    const FlowStep step =
        run_game_seconds(context, seconds, [&] { return !driver || !driver->driving(); });
    if (driver) driver->stop();
    engine.destroy(driver_node);
    return step;
}

}  // namespace

// set_handler changes entries that exist and adds none, so the three names must already be in the
// table.
void add_car_commands(FlowCommandTable& table) {
    table.set_handler("hold", run_hold);
    table.set_handler("release", run_release);
    table.set_handler("autopilot", run_autopilot);
}

VehicleController* find_player_car(Engine& engine) {
    for (const char* tag : {"Player", "car"}) {
        // A tagged node with no controller on it or above it is passed over, and the search goes
        // on; \"car\" nodes get their turn after the last \"Player\" node.
        for (SceneNode* node : engine.find_all_with_tag(tag)) {
            for (SceneNode* at = node; at; at = at->parent())
                if (auto* car = at->get_script<VehicleController>()) return car;
        }
    }
    return nullptr;
}

std::vector<glm::vec3> find_course(Engine& engine) {
    std::vector<glm::vec3> course;
    // A track's centre line when the level has one; otherwise straight from checkpoint to
    // checkpoint.
    for (SceneNode* point : engine.find_all_with_tag(kCoursePointTag))
        course.push_back(point->position());
    if (course.empty())
        for (SceneNode* checkpoint : engine.find_all_with_tag("checkPoint"))
            course.push_back(checkpoint->position());
    // The finish is appended to either kind of path: three checkpoints and a \"win\" node give
    // four points, and a scene with just the \"win\" node gives a course of one.
    if (SceneNode* win = engine.find_with_tag("win")) course.push_back(win->position());
    return course;
}

}  // namespace vk
