/*
 * Plays the active scene with the autopilot at the wheel and prints a timestamped account of it.
 * run_demo() owns the loop: each turn runs one frontend frame, hands the car over once it can be
 * driven, reports on the car, tests for the end and then prints new log lines and scene changes.
 * The frame count, the race's outcome and the texts on screen close the account, and the outcome
 * sets the exit status.
 */
#include "app/demo_run.h"

#include <cstdio>

#include "app/flow/car_commands.h"
#include "app/flow/values.h"
#include "app/frontend.h"
#include "app/race_run.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race_ui/in_game_gui.h"
#include "state/game_data.h"

namespace vk {

namespace {

void print_at(std::ostream& out, double game_time, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", game_time);
    out << stamp << what << '\n';
}

}  // namespace

// Null until the car, the canvas and a course all exist. No node is created before that test, so a
// caller can simply try again on a later frame.
Autopilot* start_autopilot(Engine& engine) {
    VehicleController* car = find_player_car(engine);
    SceneNode* canvas_node = engine.find_with_tag("Tarvo_Canvas");
    ControlCanvas* canvas = canvas_node ? canvas_node->get_script<ControlCanvas>() : nullptr;
    std::vector<glm::vec3> course = find_course(engine);
    if (!car || !canvas || course.empty()) return nullptr;
    auto* autopilot = engine.create_node("demo_autopilot")->add_script<Autopilot>();
    autopilot->drive(*car, *canvas, std::move(course));
    return autopilot;
}

int run_demo(Engine& engine, Frontend& frontend, std::optional<int64_t> frame_limit,
             std::ostream& out) {
    // The start scene is in place after the first frame: a race plays to its outcome unless a
    // number of frames was asked for.
    if (!frontend.run_frame(engine)) return 1;
    const bool race = race_gui(engine) != nullptr;
    // A frame limit that was asked for wins over both defaults, in a race as well.
    const int64_t frames = frame_limit.value_or(race ? kDemoRaceFrameLimit : kDemoFrames);
    if (frame_limit || !race)
        out << "demo: " << frames << " frames";
    else
        out << "demo: a race, played to its outcome";
    out << (engine.fixed_step() ? ", fixed step" : "") << '\n';
    // Starts at the present count, so lines logged up to here are not printed again.
    size_t lines_seen = Log::lines().size();
    std::string scene = engine.active_scene_name();
    // The first frame has already run above; with a limit of 1 the loop is not entered.
    int64_t done = 1;
    Ref<Autopilot> autopilot;
    Ref<VehicleController> car;
    double next_report = 1.0;
    // -1 until the autopilot finishes, which also keeps the finish from being announced twice.
    int64_t frames_after_finish = -1;
    for (; done < frames; ++done) {
        if (!frontend.run_frame(engine)) break;
        const double now = engine.time().game_time;
        if (!autopilot && !car) {
            // A race waits for its start button, then for the countdown.
            if (press_race_start(engine)) print_at(out, now, "start pressed");
            Autopilot* started = ready_to_drive(engine) ? start_autopilot(engine) : nullptr;
            if (started) {
                autopilot = started;
                car = find_player_car(engine);
                print_at(out, now, "the autopilot takes the car");
            }
        }
        if (VehicleController* driven = car.get(); driven && now >= next_report) {
            // Counted from now, not from the last due time, so a long frame is not followed by a
            // burst of reports: one at 1.4 s puts the next at 2.4 s or later.
            next_report = now + 1.0;
            const glm::vec3 at = driven->node().position();
            char line[96];
            std::snprintf(line, sizeof line, "car at (%.0f, %.1f, %.0f), %.0f km/h%s", at.x, at.y,
                          at.z, driven->speed(),
                          driven->any_wheel_grounded() ? "" : ", in the air");
            print_at(out, now, line);
        }
        if (Autopilot* driving = autopilot.get();
            driving && driving->finished() && frames_after_finish < 0) {
            print_at(out, now, "the autopilot reached the end of the course");
            frames_after_finish = 0;
        }
        // A race ends with its result panel; a course of another scene once the car is there.
        if (race) {
            InGameGUI* gui = race_gui(engine);
            if (!gui || gui->is_game_ended) {
                // The break skips the loop's own increment, and this frame did run.
                ++done;
                break;
            }
        } else if (frames_after_finish >= 0 && ++frames_after_finish > 60) {
            // The count is already 1 in the frame of arrival, so 60 more frames run before it
            // passes 60.
            ++done;
            break;
        }
        const auto& lines = Log::lines();
        if (lines.size() < lines_seen) lines_seen = 0;  // the log dropped its oldest half
        for (; lines_seen < lines.size(); ++lines_seen) {
            const LogLine& line = lines[lines_seen];
            // The game's debug lines are for developers: --verbose or --debug-build.
            if (line.level == LogLevel::Info && !Log::verbose()) continue;
            const char* level = line.level == LogLevel::Error     ? "error: "
                                : line.level == LogLevel::Warning ? "warning: "
                                                                  : "";
            print_at(out, now, level + line.text);
        }
        if (engine.active_scene_name() != scene) {
            scene = engine.active_scene_name();
            print_at(out, now, "scene " + quoted_for_message(scene));
        }
    }
    int status = 0;
    if (InGameGUI* gui = race ? race_gui(engine) : nullptr; gui && gui->is_game_ended) {
        // This frame is not added to `done`, so the summary does not count it.
        frontend.run_frame(engine);  // the result panel on screen
        out << race_result_line(engine, *gui, game_data::get_Instance()->mode_is,
                                gui->race_seconds())
            << '\n';
        // 0 for a won race, 1 for a lost one.
        status = gui->game_status ? 0 : 1;
    } else if (race && !frame_limit) {
        // Reaching the default limit without a result is a failure; stopping at a limit that was
        // asked for is not, and leaves the status 0.
        print_at(out, engine.time().game_time, "the race had not ended");
        status = 1;
    }
    out << "texts on screen:";
    for (const std::string& text : active_texts(engine))
        out << ' ' << quoted_for_message(text);
    char summary[128];
    std::snprintf(summary, sizeof summary, "\nran %lld frames: %.2f s of game time\n",
                  static_cast<long long>(done), engine.time().game_time);
    out << summary;
    return status;
}

}  // namespace vk
