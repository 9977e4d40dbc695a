// Frontend: what runs the engine's frames for the player — input in, pictures out, pacing. The
// headless one runs the same game without a window; the window one (app/window/) draws it.
#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input_service.h"

namespace vk {

class Engine;

class Frontend {
public:
    virtual ~Frontend() = default;

    // Runs one engine frame with this front-end's input, drawing and pacing. False once the run
    // must end (window closed, Ctrl-C), in which case no frame was run.
    virtual bool run_frame(Engine& engine) = 0;

    // Saves what is on screen as PNG. Without a window there is nothing to save: true, no file.
    virtual bool save_screenshot(const std::filesystem::path& file, std::string* why_not) = 0;

    virtual bool has_window() const = 0;

    // The share of the window's pixels the 3D scene is drawn with; 1 without a window.
    virtual float render_scale() const { return 1.0f; }

    // A left click at a window point (pixels from the top-left corner), taking the same path as
    // the player's mouse. The window queues it for its next frame's events; without a window it
    // goes straight to the UI's pointer 0, on a screen of Canvas::screen_size().
    virtual void click_at(glm::vec2 window_point);

    // A key going down or up, taking the same path as the player's keyboard. The window queues it
    // for its next frame's events; without a window it goes straight to the InputService.
    virtual void key_event(Key key, bool down);
};

// The game asked to end (the menu's quit): front-ends run no further frame once it has.
bool game_asked_to_quit(Engine& engine);

}  // namespace vk
