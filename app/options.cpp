/*
 * Turns the command line into an Options value with CLI11, then applies the rules that span
 * several options. Flags and simple values are bound straight to their fields, while options that
 * must tell "not given" from a value go through a local and are copied when count() is above zero.
 * The first broken rule ends parsing with a message and kBadUsage. Headless, verbose and
 * fixed-step settings implied by other flags come after the checks, so the checks see what was
 * typed.
 */
#include "app/options.h"

#include <sstream>

#include <CLI/CLI.hpp>

#include "app/benchmark_run.h"
#include "app/flow/commands.h"
#include "app/paths.h"

namespace vk {

OptionsResult parse_options(int argc, const char* const* argv) {
    OptionsResult result;
    Options& options = result.options;
    // Set before --data is bound to the same field, so this value stands when the option is
    // absent.
    options.data_dir = default_data_dir();

    CLI::App app{"Vorrakin: stunt-car racing.", "vorrakin"};
    app.set_version_flag("--version", std::string("vorrakin ") + VK_VERSION,
                         "Print the version and exit");
    app.add_flag("--headless", options.headless, "Run the game without a window");
    // Kept as text first, so an empty path can be refused and prefs_path stays unset without the
    // option; open_progress then falls back to the default path.
    std::string prefs;
    auto* prefs_option =
        app.add_option("--prefs", prefs,
                       "Progress file (default: $XDG_DATA_HOME/vorrakin/progress.db)")
            ->type_name("PATH");
    app.add_option("--data", options.data_dir, "Content folder: levels, cars, languages")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--debug-build", options.debug_build,
                 "Turn on the debug-build behaviour (and --verbose)");
    app.add_flag("--verbose", options.verbose, "Print the game's debug log on the terminal");
    app.add_flag("--windowed", options.windowed, "Open a window");
    app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    app.add_option("--width", options.width, "Window width in pixels")
        ->type_name("N")
        ->check(CLI::Range(1, 16384));
    app.add_option("--height", options.height, "Window height in pixels")
        ->type_name("N")
        ->check(CLI::Range(1, 16384));
    std::string flow;
    auto* flow_option =
        app.add_option("--flow", flow, "Play the flow file, then exit with its status")
            ->type_name("FILE");
    app.add_flag("--dump-scene", options.dump_scene, "Print the active scene tree at the end");
    // Read as text so a negative or huge seed is an error instead of wrapping around.
    std::string seed;
    app.add_option("--seed", seed, "Seed for the game's random numbers (default 1)")
        ->type_name("N");
    app.add_flag("--fixed-step", options.fixed_step,
                 "Every frame exactly 1/60 s: deterministic runs, flat out when headless");
    auto* scene_option =
        app.add_option("--scene", options.start_scene, "Start scene (default: startup)")
            ->type_name("NAME");
    app.add_flag("--demo", options.demo,
                 "Headless demo: run the start scene a while, print what happens");
    app.add_flag("--check-content", options.check_content,
                 "Check every content file in the data folder, list the problems and exit");
    // The 0 never reaches options: race_level is copied only if --race was given, and the range
    // check has then limited it to 1..27.
    int race_level = 0;
    auto* race_option =
        app.add_option("--race", race_level,
                       "Play one level (1..27) and print the outcome; with --flow, run the flow "
                       "in that race")
            ->type_name("LEVEL")
            ->check(CLI::Range(1, 27));
    // The default text passes through the same name matching as a typed one, so a run without
    // --mode ends up with list 1.
    std::string mode = "normal";
    auto* mode_option =
        app.add_option("--mode", mode, "The --race level's list: normal, ramp or pro (or 1..3)")
            ->type_name("LIST");
    app.add_flag("--drive", options.drive,
                 "With --check-content: the autopilot races every level (or the --race/--mode "
                 "ones) with every car; list those not won in time");
    app.add_flag("--autopilot", options.autopilot, "The autopilot drives the --race car");
    app.add_flag("--benchmark", options.benchmark,
                 "Time a fixed autopilot run in the window; print frame times and fps");
    // Zero and negative counts are refused by the range, so an unset options.frames is the one way
    // to ask for no frame limit.
    int64_t frames = 0;
    auto* frames_option = app.add_option("--frames", frames, "Headless: stop after N frames")
                              ->type_name("N")
                              ->check(CLI::Range(int64_t{1}, kMaxFlowFrames));

    // One line per option in --help.
    app.get_formatter()->column_width(36);

    // CLI11 writes its help and error text into these streams, so the caller decides where to
    // print it and tests can read it.
    std::ostringstream out;
    std::ostringstream err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version arrive here as exceptions too, with status 0 and their text in out.
        // Every other CLI11 status becomes kBadUsage, so its own numbers don't leak into the
        // program's exit codes.
        const int status = app.exit(error, out, err);
        result.exit_code = status == 0 ? 0 : kBadUsage;
        result.output = out.str();
        result.error = err.str();
        return result;
    }

    // Checked here rather than with CLI11's excludes, which would crowd the --help lines.
    auto refuse = [&](const std::string& what) {
        // result.run is still false at this point, so a code and a message are enough to make the
        // caller stop.
        result.exit_code = kBadUsage;
        result.error = what + "\nRun with --help for more information.\n";
        return result;
    };
    if (options.windowed && options.fullscreen)
        return refuse("--windowed and --fullscreen cannot be used together");
    if (options.demo && flow_option->count() > 0)
        return refuse("--demo and --flow cannot be used together");
    if (options.benchmark && (options.demo || flow_option->count() > 0))
        return refuse("--benchmark cannot be used with --demo or --flow");

    if (!seed.empty()) {
        uint64_t value = 0;
        std::istringstream in(seed);
        // The digit test comes first because reading "-1" into an unsigned number would wrap
        // instead of failing. After it, a failed read means overflow: 18446744073709551615 is
        // accepted, 18446744073709551616 is refused.
        if (seed.find_first_not_of("0123456789") != std::string::npos || !(in >> value))
            return refuse("--seed: '" + seed + "' is not a whole number from 0 to " +
                          std::to_string(UINT64_MAX));
        options.seed = value;
    }
    if (prefs_option->count() > 0) {
        if (prefs.empty()) return refuse("--prefs: the path is empty");
        options.prefs_path = prefs;
    }
    if (flow_option->count() > 0) options.flow_file = flow;
    // The match is exact, so "pro" and "3" both give 3 but "Pro" is refused. It runs even without
    // --race, so a bad list name is reported either way.
    if (mode == "normal" || mode == "1") {
        options.race_mode = 1;
    } else if (mode == "ramp" || mode == "2") {
        options.race_mode = 2;
    } else if (mode == "pro" || mode == "3") {
        options.race_mode = 3;
    } else {
        return refuse("--mode: '" + mode + "' is not a level list (normal, ramp or pro)");
    }
    // race_mode is 1 both by default and for --mode normal. GameApp::run needs the difference: a
    // content drive with neither --mode nor --race is not limited to one list.
    options.race_mode_given = mode_option->count() > 0;
    if (options.drive && !options.check_content) return refuse("--drive needs --check-content");
    if (race_option->count() > 0) {
        if (options.benchmark) return refuse("--race cannot be used with --benchmark");
        options.race_level = race_level;
    }
    // Must follow the --race block above, which is what fills race_level.
    if (options.autopilot && !options.race_level) return refuse("--autopilot needs --race");
    if (options.autopilot && flow_option->count() > 0)
        return refuse(
            "--autopilot cannot be used with --flow: the flow drives (its autopilot "
            "command)");
    if (frames_option->count() > 0) options.frames = frames;
    if (options.demo) options.headless = true;
    if (options.debug_build) options.verbose = true;
    if (options.benchmark) {
        // The same run every time, measured flat out.
        options.fixed_step = true;
        // Asks whether --scene was typed instead of comparing names, so an explicit "--scene
        // startup" is kept for the benchmark.
        if (scene_option->count() == 0) options.start_scene = kBenchmarkScene;
    }
    // The one place that sets run, reached after every check has passed.
    result.run = true;
    return result;
}

}  // namespace vk
