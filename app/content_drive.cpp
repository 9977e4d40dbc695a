/*
 * Races each chosen level with each loaded car under the autopilot and reports those not won in
 * time. The parent builds the list of races, forks workers that each drive a fixed share of it,
 * and reads their results back as text lines over one pipe per worker. It then matches the results
 * against the list, so a race without a result is reported too, and sorts them before printing.
 * The content is loaded before the fork, so the workers start with it in memory.
 */
#include "app/content_drive.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/demo_run.h"
#include "app/flow/car_commands.h"
#include "app/race_run.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_layers.h"
#include "engine/services/memory_pref_store.h"
#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "race_ui/in_game_gui.h"
#include "scenes/all_scenes.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "scenes/startup_scene.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr double kLimitPerPar = 3.0;
constexpr double kLimitWithoutPar = 180.0;  // seconds, for a level with no par written
constexpr double kFrame = 1.0 / 60.0;

const char* list_name(int mode) {
    return mode == 2 ? "ramp" : mode == 3 ? "pro" : "normal";
}

// One race to drive; `limit` is in seconds of driving.
struct Race {
    int mode;
    int level;
    int car;
    double limit;
};

// One result as a line a worker sends its parent: the fields, space-separated.
std::string encode(const DriveResult& r) {
    // The order of the fields must match the one in decode(), and the newline is what tells the
    // parent that the line is complete.
    char line[256];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %.3f %.3f %.3f %.3f %.3f %.1f\n", r.mode,
                  r.level, r.car, r.won ? 1 : 0, r.lost ? 1 : 0, r.seconds, r.limit, r.where.x,
                  r.where.y, r.where.z, r.kmh);
    return line;
}

// False unless all eleven fields were read; `r` may then be half filled, and the caller drops it.
bool decode(const std::string& line, DriveResult& r) {
    int won = 0, lost = 0;
    const int read =
        std::sscanf(line.c_str(), "%d %d %d %d %d %lf %lf %f %f %f %f", &r.mode, &r.level, &r.car,
                    &won, &lost, &r.seconds, &r.limit, &r.where.x, &r.where.y, &r.where.z, &r.kmh);
    r.won = won != 0;
    r.lost = lost != 0;
    return read == 11;
}

std::string describe(const DriveResult& r) {
    char line[320];
    if (!r.problem.empty()) {
        std::snprintf(line, sizeof line, "%s %d car %d: %s", list_name(r.mode), r.level, r.car,
                      r.problem.c_str());
        return line;
    }
    std::snprintf(line, sizeof line,
                  "%s %d car %d: %s after %.1f s (limit %.0f s, three times par): the car at "
                  "[%.1f, %.1f, %.1f], %.0f km/h",
                  list_name(r.mode), r.level, r.car,
                  r.lost  ? "lost"
                  : r.won ? "won too late"
                          : "not won",
                  r.seconds, r.limit, r.where.x, r.where.y, r.where.z, r.kmh);
    return line;
}

}  // namespace

DriveResult drive_level(const std::shared_ptr<const RaceContent>& content, int mode, int level,
                        int car, double limit) {
    DriveResult result;
    result.mode = mode;
    result.level = level;
    result.car = car;
    result.limit = limit;
    PhysicsLayers::reset();
    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    MemoryPrefStore prefs;
    Engine engine({.fixed_step = true, .seed = 0});
    engine.services().prefs = &prefs;
    register_race_scenes(engine, content);
    // The car, the level and the list are all set before load_scene(), so they are in place when
    // the scene starts.
    prefs.set_int(keys::weapon_sel_1, car);
    prefs.set_int(keys::weapons_unlocked(car), 1);
    apply_startup_first_run_values(engine);
    run_state().level_no = level;
    game_data::get_Instance()->mode_is = mode;
    engine.load_scene("2");
    for (int i = 0; i < 3; ++i)
        engine.run_frame();
    if (!race_gui(engine) || !press_race_start(engine)) {
        result.problem = "the race did not start";
        return result;
    }
    Ref<Autopilot> driver;
    Ref<VehicleController> driven;
    // Time to the countdown's end and to the result panel on top of the driving limit.
    const int64_t frame_cap = static_cast<int64_t>((limit + 30.0) / kFrame);
    for (int64_t frame = 0; frame < frame_cap; ++frame) {
        InGameGUI* gui = race_gui(engine);
        if (!gui) break;
        if (gui->is_game_ended) {
            result.won = gui->game_status;
            result.lost = !gui->game_status;
            break;
        }
        if (run_state().is_Race_Begin && gui->race_seconds() > limit) break;
        // The car changes after a revive or a cutscene's beam: the autopilot takes the new one.
        VehicleController* player = find_player_car(engine);
        // `driven` is the car the autopilot was started on. If start_autopilot() returns null it
        // is cleared, so the next frame tries again.
        if (run_state().is_Race_Begin && player && player != driven.get()) {
            // The old autopilot goes first, so that two of them do not steer at once.
            if (Autopilot* old = driver.get()) old->node().destroy();
            driver = start_autopilot(engine);
            driven = driver ? player : nullptr;
        }
        // Updated while there is a car, so the result keeps the last place seen if the car is gone
        // at the end.
        if (player) {
            result.where = player->node().position();
            result.kmh = player->speed();
        }
        engine.run_frame();
    }
    if (InGameGUI* gui = race_gui(engine)) result.seconds = gui->race_seconds();
    // The end of the race is tested before the limit in the loop, so a win can arrive in the very
    // frame that passes the limit.
    if (result.won && result.seconds > limit) result.won = false;
    return result;
}

int drive_every_level(const std::filesystem::path& data_dir, std::optional<int> mode,
                      std::optional<int> level, std::ostream& out) {
    const Content content = load_content(data_dir);
    if (!content.missing.empty()) {
        for (const std::string& line : content.missing)
            out << "drive: " << line << '\n';
        return 1;
    }
    std::vector<Race> races;
    for (int m = 1; m <= kLevelModes; ++m) {
        if (mode && *mode != m) continue;
        for (const auto& [number, data] : content.levels[m]) {
            if (level && *level != number) continue;
            const double par = data.par_three_stars > 0.0f ? data.par_three_stars : 0.0;
            // A par of 40 s allows 120 s. A par of zero or less, or NaN, became 0 above and gets
            // the fixed 180 s.
            const double limit = par > 0.0 ? par * kLimitPerPar : kLimitWithoutPar;
            for (const auto& [car, unused] : content.cars)
                races.push_back({m, number, car, limit});
        }
    }
    if (races.empty()) {
        out << "drive: no such level loaded\n";
        return 1;
    }
    const auto race_content =
        std::make_shared<const RaceContent>(race_content_from(content, data_dir));
    // The game keeps run-wide fields, so races run side by side in processes of their own.
    const unsigned workers =
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u,
                             static_cast<unsigned>(std::min<size_t>(races.size(), 64)));
    // Set before the fork, so the workers inherit it.
    Log::set_echo(false);
    std::vector<std::pair<pid_t, int>> children;
    for (unsigned w = 0; w < workers; ++w) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) break;
        // Text still buffered in `out` would otherwise be copied into the child with the rest of
        // the memory.
        out.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipe_ends[0]);
            // Shares are dealt in strides: with three workers and eight races, worker 1 drives
            // races 1, 4 and 7.
            for (size_t i = w; i < races.size(); i += workers) {
                const Race& r = races[i];
                const std::string line =
                    encode(drive_level(race_content, r.mode, r.level, r.car, r.limit));
                // Sent after each race, so the results before a crash still reach the parent.
                if (write(pipe_ends[1], line.data(), line.size()) < 0) _exit(2);
                Log::clear();
            }
            // _exit() skips the exit handlers and static destructors the child inherited from the
            // parent.
            _exit(0);
        }
        // The parent must drop its write end, or the read below would never see the end of the
        // pipe. Doing it before the next fork also keeps later workers from inheriting it.
        close(pipe_ends[1]);
        if (pid < 0) {
            close(pipe_ends[0]);
            break;
        }
        children.emplace_back(pid, pipe_ends[0]);
    }
    std::vector<DriveResult> results;
    // Each pipe is drained before its worker is waited for: a worker blocked on a full pipe could
    // not exit.
    for (auto& [pid, fd] : children) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) text.append(buffer, static_cast<size_t>(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        size_t start = 0;
        // Text after the last newline is a line cut short and is ignored, so its race counts as
        // not reported.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            DriveResult r;
            if (decode(text.substr(start, end - start), r)) results.push_back(r);
        }
    }
    // A race a crashed worker never reported is a problem of its own.
    for (const Race& r : races) {
        const bool reported = std::any_of(results.begin(), results.end(), [&](const auto& d) {
            return d.mode == r.mode && d.level == r.level && d.car == r.car;
        });
        if (!reported)
            results.push_back({.mode = r.mode,
                               .level = r.level,
                               .car = r.car,
                               .limit = r.limit,
                               .problem = "the race never reported (its process died)"});
    }
    // Results arrive worker by worker, that is in strides, so they are put back in order of list,
    // level and car.
    std::sort(results.begin(), results.end(), [](const DriveResult& a, const DriveResult& b) {
        return std::tie(a.mode, a.level, a.car) < std::tie(b.mode, b.level, b.car);
    });
    int not_won = 0;
    for (const DriveResult& r : results) {
        if (r.won && r.problem.empty()) continue;
        ++not_won;
        out << "drive: " << describe(r) << '\n';
    }
    out << "drive: " << results.size() << " races, " << not_won << " not won\n";
    return not_won == 0 ? 0 : 1;
}

}  // namespace vk
