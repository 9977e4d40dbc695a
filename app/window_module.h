// The window module: the window front-end and its sound, built as vorrakin_window.so and loaded
// only when a window opens, so a headless run never loads SDL, the mixer, OpenGL or ImGui. The
// module takes the game's own code from the program, which exports it, and hands back these two.
//
// Where it is looked for: $VORRAKIN_WINDOW_MODULE when set (tests point it elsewhere), else
// <prefix>/lib/vorrakin/ beside an installed <prefix>/bin/vorrakin, else next to the program (the
// build folder).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frontend.h"
#include "app/options.h"
#include "engine/audio/audio_output.h"

namespace vk {

inline constexpr const char* kWindowModuleFile = "vorrakin_window.so";
inline constexpr const char* kWindowModuleVariable = "VORRAKIN_WINDOW_MODULE";
inline constexpr int kWindowModuleVersion = 1;  // raised whenever WindowModule changes

struct WindowModule {
    // A module left over from another build must not be called into: both have to agree.
    int version = kWindowModuleVersion;
    size_t options_size = sizeof(Options);

    // The window the options ask for; null with *why_not when none can be opened here.
    std::unique_ptr<Frontend> (*open_window)(const Options& options,
                                             std::string* why_not) = nullptr;
    // The sound device; null with *why_not when there is none (the game plays on, silent).
    std::unique_ptr<AudioOutput> (*open_sound)(std::string* why_not) = nullptr;
};

// The module's two halves, defined in it and not in the program (which reaches them only through
// WindowModule): the window in app/window/, the sound in app/audio/.
std::unique_ptr<Frontend> open_window_frontend(const Options& options, std::string* why_not);
std::unique_ptr<AudioOutput> open_sound_output(std::string* why_not);

// The module file for a program at this path, with the override (may be null or empty).
std::filesystem::path window_module_path(const std::filesystem::path& program,
                                         const char* override_path);
std::filesystem::path window_module_path();  // for this process

// Loads the module at `file` and stays loaded for the rest of the process. Null with *why_not
// when it is missing or will not load: one line naming the file and the loader's reason.
const WindowModule* load_window_module(const std::filesystem::path& file, std::string* why_not);

}  // namespace vk

// The module's one entry, looked up by this name.
extern "C" const vk::WindowModule* vorrakin_window_module();
