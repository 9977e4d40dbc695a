/*
 * Opens one race, runs it frame by frame to its end and prints the outcome. open_race puts the
 * level and list into the run-wide state, loads the race scene and runs a few frames; run_race
 * then loops until the GUI script reports the end or a limit is reached. The helpers look their
 * nodes up by tag on each call instead of keeping pointers, so they notice when the race scene is
 * gone. GameApp also calls open_race directly, to place a flow or the demo in a race.
 */
#include "app/race_run.h"

#include <cstdio>
#include <string>

#include "app/demo_run.h"
#include "app/flow/car_commands.h"
#include "app/frontend.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race/game_starter.h"
#include "race_ui/in_game_gui.h"
#include "scenes/startup_scene.h"
#include "state/game_data.h"
#include "state/race_time_text.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr double kRaceLimitSeconds = 240.0;  // of game time; every level is far shorter
constexpr double kReportSeconds = 5.0;       // a progress line this often

// Any number other than 2 or 3 reads as "normal".
const char* list_name(int mode) {
    return mode == 2 ? "ramp" : mode == 3 ? "pro" : "normal";
}

}  // namespace

InGameGUI* race_gui(Engine& engine) {
    SceneNode* node = engine.find_with_tag("ingamegui");
    return node ? node->get_script<InGameGUI>() : nullptr;
}

bool press_race_start(Engine& engine) {
    Button* start = find_bound_button(engine, "game_starter", "start_the_game", {});
    return start && click_through_ui(engine, *start, nullptr);
}

bool ready_to_drive(Engine& engine) {
    return !engine.find_with_tag("gamestarter") || run_state().is_Race_Begin;
}

bool open_race(Engine& engine, Frontend& frontend, int level, int mode, std::ostream& err) {
    // What the start-up scene would have written on the way to the menus.
    apply_startup_first_run_values(engine);
    // load_scene gets only a scene name, so the level and list must be in the shared state before
    // it is called.
    run_state().level_no = level;
    game_data::get_Instance()->mode_is = mode;
    engine.load_scene("2");
    // The scene gets three frames before its GUI is looked for. A front-end that ends the run
    // meanwhile gives false with no line on err.
    for (int i = 0; i < 3; ++i)
        if (!frontend.run_frame(engine)) return false;
    if (!race_gui(engine)) {
        err << "vorrakin: the race scene did not start\n";
        return false;
    }
    return true;
}

int played_level(Engine& engine) {
    SceneNode* node = engine.find_with_tag("gamestarter");
    game_starter* starter = node ? node->get_script<game_starter>() : nullptr;
    return starter ? starter->level_no : 0;
}

std::string stand_in_note(Engine& engine, int asked_level, int mode) {
    const int played = played_level(engine);
    // Zero means there is no race to compare with, so it is not reported as a replaced level.
    if (played == 0 || played == asked_level) return "";
    return "level " + std::to_string(asked_level) + " is not in the " + list_name(mode) +
           " list; level " + std::to_string(played) + " was played instead";
}

std::string race_result_line(Engine& engine, const InGameGUI& gui, int mode, double seconds) {
    // Cut down to the tenth, as the complete panel shows the same time.
    const long long tenths = race_tenths(seconds);
    char time[32];
    // Whole-number division keeps the cut: 432 tenths print as 43.2, where formatting 43.27 with
    // one decimal would round up to 43.3.
    std::snprintf(time, sizeof time, "%lld.%lld", tenths / 10, tenths % 10);
    // Coins show as 0 for a lost race whatever level_coins holds. The unlock value is read from
    // the store now, so it includes what the race has already written there.
    return "race: level " + std::to_string(played_level(engine)) + " of the " + list_name(mode) +
           " list " + (gui.game_status ? "won" : "lost") + " after " + time + " s; coins paid " +
           std::to_string(gui.game_status ? gui.level_coins : 0) + "; " +
           std::string(unlock_key_of_mode(mode)) + " = " +
           std::to_string(engine.prefs().get_int(unlock_key_of_mode(mode)));
}

int run_race(Engine& engine, Frontend& frontend, const Options& options, std::ostream& out,
             std::ostream& err) {
    if (!open_race(engine, frontend, *options.race_level, options.race_mode, err)) return 1;
    // Without a window there is no input, so the start button would never be pressed. The status
    // differs from the 1 of a lost race.
    if (!options.autopilot && !frontend.has_window()) {
        err << "vorrakin: nobody drives a headless race: add --autopilot\n";
        return kBadUsage;
    }
    const std::string note = stand_in_note(engine, *options.race_level, options.race_mode);
    if (!note.empty()) out << "race: " << note << '\n';

    // Empty until the race has begun; the loop tests it so that a running autopilot is not started
    // again.
    Ref<Autopilot> driver;
    if (options.autopilot) {
        // The result is not needed: if the press does not start the race, the time limit in the
        // loop ends the run.
        press_race_start(engine);  // as a player does: the button on screen
    }
    // Counts from before the race begins, for the progress lines and the limit. The final result
    // uses the GUI's own race time instead.
    const double start_time = engine.time().game_time;
    double next_report = start_time + kReportSeconds;
    int64_t frames = 0;
    for (;; ++frames) {
        // Tested before the frame runs, so --frames 1 runs exactly one frame of this loop; those
        // of open_race are not counted.
        if (options.frames && frames >= *options.frames) break;  // --frames: stop there
        if (engine.time().game_time >= next_report) {
            // Adding to the planned time, not the current one, keeps reports on the 5, 10, 15 s
            // marks even when a frame lands late.
            next_report += kReportSeconds;
            if (VehicleController* car = find_player_car(engine)) {
                char line[120];
                std::snprintf(line, sizeof line, "  %3.0f s: %3.0f km/h%s\n",
                              engine.time().game_time - start_time, car->speed(),
                              car->any_wheel_grounded() ? "" : ", flying");
                out << line << std::flush;
            }
        }
        // Looked up again each pass, because a frame may have changed the scene.
        InGameGUI* gui = race_gui(engine);
        if (!gui || gui->is_game_ended) break;
        // A player at the window without --frames has no time limit and may wait at the start
        // button.
        if (engine.time().game_time - start_time > kRaceLimitSeconds &&
            (options.autopilot || options.frames))
            break;
        if (options.autopilot && !driver && run_state().is_Race_Begin)
            driver = start_autopilot(engine);
        if (!frontend.run_frame(engine)) return 1;
    }

    InGameGUI* gui = race_gui(engine);
    if (!gui || !gui->is_game_ended) {
        err << "vorrakin: level " << played_level(engine) << " of the "
            << list_name(options.race_mode) << " list did not end within ";
        // Repeats the loop's frame test to tell which limit to name.
        if (options.frames && frames >= *options.frames)
            err << *options.frames << " frames\n";
        else
            err << static_cast<int>(kRaceLimitSeconds) << " s of game time\n";
        return 1;
    }
    // The return value is ignored because the outcome is already decided.
    frontend.run_frame(engine);  // the result panel on screen
    out << race_result_line(engine, *gui, options.race_mode, gui->race_seconds()) << '\n';
    return gui->game_status ? 0 : 1;
}

}  // namespace vk
