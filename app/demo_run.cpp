#include "app/demo_run.h"

#include <cstdio>

#include "app/flow_car_commands.h"
#include "app/flow_values.h"
#include "app/frontend.h"
#include "app/race_run.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui_query.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"

namespace vk {

namespace {

void print_at(std::ostream& out, double game_time, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", game_time);
    out << stamp << what << '\n';
}

}  // namespace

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

void run_demo(Engine& engine, Frontend& frontend, int64_t frames, std::ostream& out) {
    out << "demo: " << frames << " frames" << (engine.fixed_step() ? ", fixed step" : "") << '\n';
    size_t lines_seen = Log::lines().size();
    std::string scene = engine.active_scene_name();
    int64_t done = 0;
    Ref<Autopilot> autopilot;
    Ref<VehicleController> car;
    double next_report = 1.0;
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
        // A race finishes in slow motion before its panel shows: give it the time.
        const int settle_frames = engine.find_with_tag("gamestarter") ? 150 : 60;
        if (frames_after_finish >= 0 && ++frames_after_finish > settle_frames) {
            ++done;
            break;
        }
        const auto& lines = Log::lines();
        if (lines.size() < lines_seen) lines_seen = 0;  // the log dropped its oldest half
        for (; lines_seen < lines.size(); ++lines_seen) {
            const LogLine& line = lines[lines_seen];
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
    out << "texts on screen:";
    for (const std::string& text : active_texts(engine))
        out << ' ' << quoted_for_message(text);
    char summary[128];
    std::snprintf(summary, sizeof summary, "\nran %lld frames: %.2f s of game time\n",
                  static_cast<long long>(done), engine.time().game_time);
    out << summary;
}

}  // namespace vk
