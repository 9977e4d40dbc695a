// GameApp: one run of the program — the engine with its services, the scenes, the front-end, and
// what the options ask for: a flow, the demo, the benchmark, a number of frames, or play until the
// game ends.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"

namespace vk {

struct WindowModule;

class Frontend;

constexpr int kProgressNotSaved = 3;
constexpr int kUnexpectedError = 4;  // an exception no part of the game caught

class GameApp {
public:
    GameApp(Options options, std::ostream& out, std::ostream& err)
        : options_(std::move(options)), out_(out), err_(err) {}

    // The process exit status: 0 fine, 1 a flow expectation failed (or, with --check-content,
    // a content file has problems), 2 bad input (an unknown scene, an unreadable or malformed
    // flow), 3 progress was not saved (a write still failed at the end, or the file named by
    // --prefs is held by another copy of the game).
    int run();

private:
    Options options_;
    std::ostream& out_;
    std::ostream& err_;
};

// DISPLAY or WAYLAND_DISPLAY names a display to open a window on.
bool display_available();

// The front-end the options ask for: the window unless --headless, and headless when no window can
// be opened here, with *note saying why in one line. *module is the window module a window came
// from, for its sound; null for a headless front-end.
std::unique_ptr<Frontend> make_frontend(const Options& options, std::string* note,
                                        const WindowModule** module);

}  // namespace vk
