// The program's command-line options. Parsing never exits the process itself: it says what to do
// (run, or print and stop with a status), so tests can drive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vk {

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> prefs_path;  // default: the XDG data folder
    std::filesystem::path data_dir;                   // content: levels, cars, language files
    bool debug_build = false;
    bool windowed = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::optional<std::filesystem::path> flow_file;
    bool dump_scene = false;
    uint64_t seed = 1;
    bool fixed_step = false;
    std::string start_scene = "startup";
    bool demo = false;
    bool benchmark = false;  // a fixed, timed run with the autopilot; see app/benchmark_run.h
    std::optional<int64_t> frames;  // headless: stop after this many frames
    bool check_content = false;     // load and check the data folder, print problems, exit
    std::optional<int> race_level;  // play this level of `race_mode`'s list, print the result
    int race_mode = 1;              // 1 normal, 2 ramp, 3 pro
    bool race_mode_given = false;   // --mode was on the command line
    bool drive = false;             // with check_content: race every level with every car
    bool autopilot = false;         // the autopilot drives the --race car
    bool verbose = false;           // the game's debug log on the terminal
};

struct OptionsResult {
    bool run = false;  // false: print `output` / `error` and exit with `exit_code`
    int exit_code = 0;
    std::string output;  // for stdout (help, version)
    std::string error;   // for stderr
    Options options;
};

constexpr int kBadUsage = 2;  // a bad flag or value, like a malformed flow

OptionsResult parse_options(int argc, const char* const* argv);

}  // namespace vk
