#include "app/game_app.h"

#include <cstdlib>

#include "app/benchmark_run.h"
#include "app/check_content.h"
#include "app/content_drive.h"
#include "app/demo_run.h"
#include "app/flow/runner.h"
#include "app/headless_frontend.h"
#include "app/paths.h"
#include "app/race_run.h"
#include "app/scene_dump.h"
#include "app/window_module.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/system_clock.h"
#include "platform/desktop_platform.h"
#include "platform/fribidi_shaper.h"
#include "platform/pugixml_reader.h"
#include "platform/sqlite_pref_store.h"
#include "scenes/all_scenes.h"
#include "scenes/content/load_content.h"
#include "scenes/content/sound_library.h"
#include "scenes/race_content_files.h"
#include "scenes/save_problem_banner.h"
#include "state/wheel_prize.h"

namespace vk {

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

std::unique_ptr<Frontend> make_frontend(const Options& options, std::string* note,
                                        const WindowModule** module) {
    *module = nullptr;
    if (!options.headless && !display_available()) {
        // Without this SDL tries its other video drivers: a window nobody sees, and their chatter.
        *note = "vorrakin: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless";
    } else if (!options.headless) {
        std::string why_not;
        if (const WindowModule* loaded = load_window_module(window_module_path(), &why_not))
            if (auto window = loaded->open_window(options, &why_not)) {
                *module = loaded;
                return window;
            }
        *note = "vorrakin: " + why_not + "; running headless";
    }
    // Fixed-step runs are for tests and measurements: as fast as the machine goes.
    return std::make_unique<HeadlessFrontend>(!options.fixed_step);
}

namespace {

OpenedPrefStore open_progress(const Options& options) {
    std::optional<std::filesystem::path> path = options.prefs_path;
    if (!path) path = default_progress_path();
    if (path) return open_pref_store(*path);
    OpenedPrefStore opened;
    opened.store = std::make_unique<MemoryPrefStore>();
    opened.message =
        "no home folder (HOME and XDG_DATA_HOME are unset): progress is kept only for this run";
    return opened;
}

std::string scene_list(const Engine& engine) {
    std::string list;
    for (const auto& name : engine.scene_names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

int GameApp::run() {
    // A check of the content files runs no scene and touches no progress.
    if (options_.check_content && options_.drive) {
        std::optional<int> mode;
        if (options_.race_level || options_.race_mode_given) mode = options_.race_mode;
        return drive_every_level(options_.data_dir, mode, options_.race_level, out_);
    }
    if (options_.check_content) {
        std::optional<std::pair<int, int>> show;
        if (options_.race_level) show = std::pair{options_.race_mode, *options_.race_level};
        return check_content(options_.data_dir, out_, show);
    }
    // A race nobody watches runs flat out in whole 1/60 s frames.
    if (options_.race_level && (options_.headless || !display_available()))
        options_.fixed_step = true;

    // The store outlives the engine: scripts may still save in their destroy hooks.
    OpenedPrefStore progress;
    PugiXmlReader xml_files(options_.data_dir);
    FribidiShaper right_to_left;
    DesktopPlatform platform;
    SystemClock wall_clock;
    Engine engine({.fixed_step = options_.fixed_step,
                   .seed = options_.seed,
                   .debug_build = options_.debug_build});
    engine.services().xml = &xml_files;
    engine.services().shaper = &right_to_left;
    engine.services().clock = &wall_clock;
    register_all_scenes(engine);
    // A broken content file costs only its own level or car; the game says so and goes on.
    // A plain race ends with its result, so it reads its own level only; anything that may
    // reach the menus (a flow, the demo, no race at all) reads every level.
    const bool one_race = options_.race_level && !options_.flow_file && !options_.demo;
    const Content content =
        one_race ? load_race_content(options_.data_dir, options_.race_mode, *options_.race_level)
                 : load_content(options_.data_dir);
    for (const ContentProblem& problem : content.problems)
        err_ << "vorrakin: content: " << problem.message() << '\n';
    for (const ContentProblem& problem : check_sound_files(options_.data_dir))
        err_ << "vorrakin: content: " << problem.message()
             << (problem.file.ends_with(".wav") ? "; the sound stays silent\n"
                                                : "; the game is silent\n");
    for (const std::string& line : content.missing)
        err_ << "vorrakin: " << line << '\n';
    if (options_.race_level) {
        // A race with no car or no level would only run out its time limit.
        const std::string no_list =
            missing_levels_of(content, options_.data_dir, options_.race_mode);
        if (!no_list.empty() && content.missing.empty()) err_ << "vorrakin: " << no_list << '\n';
        if (!no_list.empty() || !content.missing.empty()) return 1;
    }
    register_race_scenes(
        engine, std::make_shared<const RaceContent>(race_content_from(content, options_.data_dir)));
    if (!engine.has_scene(options_.start_scene)) {
        err_ << "vorrakin: unknown scene '" << options_.start_scene
             << "' (scenes: " << scene_list(engine) << ")\n";
        return kBadUsage;
    }

    const FlowCommandTable commands = FlowCommandTable::standard();
    std::optional<Flow> flow;
    if (options_.flow_file) {
        FlowParseResult parsed = load_flow_file(*options_.flow_file, commands);
        if (!parsed.flow) {
            err_ << parsed.error.message() << '\n';
            return kFlowMalformed;
        }
        flow = std::move(parsed.flow);
    }

    // The store logs its own trouble; it is said once, here, before the log starts echoing.
    progress = open_progress(options_);
    if (!progress.message.empty()) err_ << "vorrakin: " << progress.message << '\n';
    // A file named on the command line is the one the caller wants written: a run that cannot
    // keep anything there would only look like it passed.
    if (progress.in_use && options_.prefs_path) {
        err_ << "vorrakin: " << kProgressFileInUse << " (" << options_.prefs_path->string()
             << ")\n";
        return kProgressNotSaved;
    }
    if (!progress.persistent && options_.prefs_path) {
        // The message above said why (a folder or FIFO there, a full disk, no write access).
        err_ << "vorrakin: nothing can be saved to " << options_.prefs_path->string()
             << "; stopping\n";
        return kProgressNotSaved;
    }
    Log::set_echo(!options_.demo && !options_.race_level);
    Log::set_verbose(options_.verbose);
    engine.services().prefs = progress.store.get();
    pay_owed_wheel_prize(*progress.store);  // a wheel turn the last run never finished
    add_save_problem_banner(engine);
    engine.services().platform = &platform;

    std::string note;
    const WindowModule* window_module = nullptr;
    std::unique_ptr<Frontend> frontend = make_frontend(options_, &note, &window_module);
    if (!note.empty()) err_ << note << '\n';
    // Sound goes with the window; a machine without an audio device plays silent.
    std::unique_ptr<AudioOutput> sound;
    if (window_module) {
        std::string why_not;
        sound = window_module->open_sound(&why_not);
        if (sound)
            set_audio_output(sound.get());
        else
            err_ << "vorrakin: no sound: " << why_not << '\n';
    }

    int status = 0;
    if ((flow || options_.demo) && options_.race_level) {
        // A flow or the demo starts where the level list would have left the player: in the
        // race, before its start button.
        if (!open_race(engine, *frontend, *options_.race_level, options_.race_mode, err_)) return 1;
        const std::string note = stand_in_note(engine, *options_.race_level, options_.race_mode);
        if (!note.empty()) out_ << "race: " << note << '\n';
    } else if (!options_.race_level) {
        // (A race goes straight to its level: run_race opens it as the level list would.)
        engine.load_scene(options_.start_scene);
        // A flow starts where a player would: with the start scene on screen.
        if (flow) frontend->run_frame(engine);
    }
    if (flow) {
        FlowResult result = FlowRunner(engine, *frontend, commands).run(*flow);
        status = result.exit_code;
        if (status == kFlowPassed)
            out_ << flow->file << ": passed (" << result.commands_run << " commands, "
                 << result.frames_run << " frames)\n";
        else
            err_ << result.message << '\n';
    } else if (options_.demo) {
        status = run_demo(engine, *frontend, options_.frames, out_);
    } else if (options_.race_level) {
        status = run_race(engine, *frontend, options_, out_, err_);
    } else if (options_.benchmark) {
        run_benchmark(engine, *frontend, options_.frames.value_or(kBenchmarkFrames), out_);
    } else {
        for (int64_t frame = 0; !options_.frames || frame < *options_.frames; ++frame)
            if (!frontend->run_frame(engine)) break;
    }

    if (options_.dump_scene) dump_scenes(engine, out_);
    out_.flush();
    // The flush retries whatever failed before; what still fails is never reported as success.
    progress.store->flush();
    if (const std::string notice = save_problem_notice(*progress.store); !notice.empty()) {
        err_ << "vorrakin: " << notice << '\n';
        if (status == 0) status = kProgressNotSaved;
    }
    return status;
}

}  // namespace vk
