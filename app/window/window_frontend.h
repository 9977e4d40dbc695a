// WindowFrontend: the game in a desktop window. Each frame it reads the window's events into the
// engine, runs the engine's frame (whose render step draws the scene and the UI into an off-screen
// frame), shows that frame and swaps. Closing the window ends the run like Ctrl-C does: between
// frames, so progress is flushed and every script gets its destroy hooks.
//
// Pacing: vsync when the driver has it; without it a wall-clock run sleeps to 60 frames a second.
// Fixed-step runs (flows, tests, the benchmark) go flat out with vsync off.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frontend.h"
#include "app/fullscreen_keeper.h"
#include "app/window/corner_view_cache.h"
#include "app/window/frame_target.h"
#include "app/window/gamepads.h"
#include "app/window/render_scale.h"
#include "app/window/sdl_window.h"

namespace vk {

class SceneRenderer;
class SdlInput;
class UiDrawer;
struct SceneView;

struct WindowFrontendSettings {
    WindowSettings window;
    bool fixed_step = false;
    std::filesystem::path data_dir;        // textures, gamepad mappings
    bool saved_fullscreen_decides = true;  // false when --fullscreen or --windowed was given
};

class WindowFrontend final : public Frontend {
public:
    // Nothing (and why in *why_not) when no window with OpenGL 3.3 core can be opened here.
    static std::unique_ptr<WindowFrontend> open(const WindowFrontendSettings& settings,
                                                std::string* why_not);
    ~WindowFrontend() override;

    bool run_frame(Engine& engine) override;
    bool save_screenshot(const std::filesystem::path& file, std::string* why_not) override;
    bool has_window() const override { return true; }
    // Through SDL's event queue, so the click takes the same path as the player's mouse.
    void click_at(glm::vec2 window_point) override;
    // Through SDL's event queue as well: the key reaches the game the way a real key press does.
    void key_event(Key key, bool down) override;

    glm::ivec2 drawable_size() const { return window_->drawable_size(); }
    // The share of the window's pixels the 3D scene is drawn with (see render_scale.h).
    float render_scale() const override { return render_scale_.scale(); }
    bool vsync() const { return window_->vsync(); }

private:
    WindowFrontend() = default;
    void draw(Engine& engine);
    void pace();

    // Declared first, so the GL context outlives everything drawn with it.
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    std::unique_ptr<FrameTarget> frame_;        // the window's pixels: the scene scaled up, the UI
    std::unique_ptr<FrameTarget> scene_frame_;  // the scene at its render scale, below 1
    RenderScale render_scale_;
    Gamepads gamepads_;
    std::unique_ptr<SdlInput> input_;
    CornerViewCache corner_;  // the minimap, redrawn every other frame
    FullscreenKeeper fullscreen_{true};

    Engine* hooked_ = nullptr;  // the engine whose render step draws through us
    bool fixed_step_ = false;
    bool closed_ = false;
    bool drawn_ = false;  // a frame is in frame_
    std::chrono::steady_clock::time_point next_frame_{};
    bool paced_before_ = false;
};

}  // namespace vk
