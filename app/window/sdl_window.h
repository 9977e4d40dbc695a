// SdlWindow: the game's one window with its OpenGL 3.3 core context. Sizes come in two units:
// window points (what the mouse reports) and drawable pixels (what GL draws), which differ on a
// HiDPI screen; the UI and the renderer work in drawable pixels.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace vk {

struct WindowSettings {
    int width = 1280;  // window points
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    // Nothing (and why in *why_not) when there is no display or no OpenGL 3.3 core.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* why_not);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    uint32_t id() const;
    glm::ivec2 window_size() const;
    glm::ivec2 drawable_size() const;
    // Drawable pixels per window point on each axis (2 on a typical HiDPI screen).
    glm::vec2 pixel_scale() const;

    void toggle_fullscreen();
    void set_fullscreen(bool fullscreen);
    bool fullscreen() const;
    bool vsync() const { return vsync_; }  // the driver accepted the swap interval
    void swap();

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace vk
