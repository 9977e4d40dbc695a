/*
 * Owns the SDL window and its OpenGL context, from starting SDL's subsystems to shutting them
 * down. Opening goes in a fixed order: hints, subsystems, context attributes, window, context,
 * swap interval. A failing step writes its reason through why_not, which must not be null, and
 * returns no window. Sizes exist both in window points and in drawable pixels, which differ on
 * HiDPI screens.
 */
#include "app/window/sdl_window.h"

#include <SDL.h>

#include "app/window/gl.h"

namespace vk {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string* why_not) {
    // The pad and the mouse are ours to read; a finger must not also move the mouse pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        *why_not = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // These must be set before SDL_CreateWindow, as SDL uses them when it makes the window and the
    // context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off screen, then copied
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made only after the subsystems have started, so on the early returns below the destructor
    // undoes that start and whatever else was created.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->window_ = SDL_CreateWindow("Vorrakin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->window_) {
        *why_not = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        *why_not = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Under Xvfb or on some drivers the swap interval cannot be set; the front-end then paces.
    window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // The driver's default may be to wait, so off is asked for outright. The interval belongs to
    // the current context, which SDL_GL_CreateContext has just set.
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return window;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

glm::ivec2 SdlWindow::window_size() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::drawable_size() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::vec2 SdlWindow::pixel_scale() const {
    const glm::ivec2 points = window_size();
    const glm::ivec2 pixels = drawable_size();
    // A window without a size would divide by zero. Otherwise 1600 pixels over 800 points gives 2.
    if (points.x <= 0 || points.y <= 0) return glm::vec2(1.0f);
    return glm::vec2(pixels) / glm::vec2(points);
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop flag includes the plain fullscreen bit, so this is true for either kind.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggle_fullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::set_fullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace vk
