/*
 * Runs the game in a window, from opening it to showing each frame. open() builds the parts in the
 * order their GL context needs, and run_frame() then handles events, steps the engine, shows the
 * picture and paces the loop. Drawing goes through a hook: run_frame() gives the engine a callback
 * to draw(), which leaves the finished picture in frame_. The 3D scene may be drawn smaller in
 * scene_frame_ and scaled up, while the UI is drawn at the window's full size. Made-up clicks and
 * keys go through SDL's event queue, so they take the same path as real ones.
 */
#include "app/window/window_frontend.h"

#include <SDL.h>

#include <thread>

#include <stb_image.h>

#include "app/headless_frontend.h"
#include "app/window/png_file.h"
#include "app/window/scene_renderer.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_drawer.h"
#include "engine/effects/particle_effect.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/services/platform.h"
#include "engine/ui/canvas.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// Mesa's CPU rasterisers (llvmpipe under Xvfb and in CI, softpipe, swrast).
bool is_software_renderer(const char* renderer) {
    // No name from the driver counts as real hardware.
    if (!renderer) return false;
    const std::string name = renderer;
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos || name.find("swrast") != std::string::npos;
}

// The game's icon on the window (taskbars, window switchers); a missing file leaves SDL's own.
void set_window_icon(SDL_Window* window, const std::filesystem::path& data_dir) {
    const std::filesystem::path file = data_dir / "icons" / "vorrakin.png";
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which the row length of width * 4
    // below relies on.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) return;
    if (width <= 1024 && height <= 1024) {
        // The surface only borrows the pixels, so they are freed last, once the surface is gone.
        // SDL keeps its own copy for the window.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    stbi_image_free(pixels);
}

}  // namespace

// Returns null with the reason in why_not, which must not be null. On an early return the
// unique_ptr takes down whatever was already built.
std::unique_ptr<WindowFrontend> WindowFrontend::open(const WindowFrontendSettings& settings,
                                                     std::string* why_not) {
    std::unique_ptr<WindowFrontend> frontend(new WindowFrontend());
    WindowSettings window = settings.window;
    // A fixed step does not wait for the screen: vsync is off here, and pace() does not sleep
    // either.
    window.vsync = !settings.fixed_step;
    // The window comes first because it brings the GL context that the renderer query, the
    // targets, the shaders and the UI fonts all need.
    frontend->window_ = SdlWindow::open(window, why_not);
    if (!frontend->window_) return nullptr;
    set_window_icon(frontend->window_->handle(), settings.data_dir);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = is_software_renderer(renderer);
    frontend->frame_ = std::make_unique<FrameTarget>(software ? 0 : 4);
    frontend->scene_frame_ = std::make_unique<FrameTarget>(software ? 0 : 4);
    frontend->scene_ = std::make_unique<SceneRenderer>(settings.data_dir, software);
    std::string error;
    if (!frontend->scene_->ready(&error)) {
        *why_not = "the renderer's shaders did not build (" + error + ")";
        return nullptr;
    }
    frontend->ui_ = std::make_unique<UiDrawer>();
    // Missing fonts or mappings are worth a warning but do not stop the game from opening.
    if (!frontend->ui_->note().empty()) Log::warning(frontend->ui_->note());
    const std::string mappings = frontend->gamepads_.load_mappings(settings.data_dir);
    if (!mappings.empty()) Log::warning(mappings);
    frontend->input_ = std::make_unique<SdlInput>(*frontend->window_, frontend->gamepads_);
    frontend->fixed_step_ = settings.fixed_step;
    frontend->fullscreen_ = FullscreenKeeper(settings.saved_fullscreen_decides);
    return frontend;
}

// The hook holds a pointer to this object, so it must go before the object does. The hooked engine
// therefore has to outlive the frontend.
WindowFrontend::~WindowFrontend() {
    if (hooked_) hooked_->set_render_hook({});
}

bool WindowFrontend::run_frame(Engine& engine) {
    if (stop_requested() || closed_ || game_asked_to_quit(engine)) return false;
    // The hook is set on the first frame and again only if another engine is passed; the former
    // one is unhooked so that it no longer draws here.
    if (hooked_ != &engine) {
        if (hooked_) hooked_->set_render_hook({});
        engine.set_render_hook([this, &engine] { draw(engine); });
        hooked_ = &engine;
    }
    const auto started = std::chrono::steady_clock::now();
    SDL_Event event;
    // The queue is emptied even after a close request, and the engine does not run another frame
    // after one.
    while (SDL_PollEvent(&event))
        if (!input_->handle(event)) closed_ = true;
    if (closed_) return false;
    if (auto fullscreen = fullscreen_.update(window_->fullscreen(), engine.prefs()))
        window_->set_fullscreen(*fullscreen);
    // The menu asks for the screen to stay on while the game runs.
    if (const Platform* platform = engine.services().platform)
        if (platform->sleep_timeout() == SleepTimeout::NeverSleep && SDL_IsScreenSaverEnabled())
            SDL_DisableScreenSaver();

    // A minimised window has no pixels: the UI keeps its last size.
    const glm::ivec2 size = window_->drawable_size();
    // Set before the engine runs, so this frame's layout and clicks already use the new size.
    if (size.x > 0 && size.y > 0) Canvas::set_screen_size(glm::vec2(size));
    engine.run_frame();
    // Nothing is shown until draw() has finished a picture at least once.
    if (drawn_) frame_->present();
    // The work of the frame, without the wait for the next one: with vsync the swap waits for
    // the screen, so the frame's drawing is finished and timed before it.
    const bool waits = window_->vsync();
    // GL calls may return before the work is done, so without this the time would cover only
    // handing it over. The stall is paid only when the automatic scale needs the figure.
    if (waits && render_scale_.automatic()) glFinish();
    const auto worked = std::chrono::steady_clock::now();
    window_->swap();
    // With 6 ms of work and 10 ms of waiting for the screen, 6 is reported and not 16; otherwise
    // the automatic scale would take the wait for load. Without vsync the swap counts as work.
    const auto ended = waits ? worked : std::chrono::steady_clock::now();
    render_scale_.frame_took(std::chrono::duration<double, std::milli>(ended - started).count());
    // Comes after the timing, so its sleep is not counted either.
    pace();
    return true;
}

void WindowFrontend::pace() {
    if (fixed_step_ || window_->vsync()) return;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(Time::kFixedFrame));
    const auto now = Clock::now();
    // A loop more than a frame late starts afresh instead of rushing to catch up. With 20 ms
    // frames and a deadline of 100, arriving at 110 sleeps until 120, but arriving at 150 sets the
    // next deadline to 170.
    if (!paced_before_ || now > next_frame_ + frame) next_frame_ = now;
    paced_before_ = true;
    // Added to the deadline and not to the present time, so small oversleeps do not add up.
    next_frame_ += frame;
    std::this_thread::sleep_until(next_frame_);
}

void WindowFrontend::draw(Engine& engine) {
    const glm::ivec2 size = window_->drawable_size();
    if (!frame_->resize(size)) return;
    // The setting is read every frame, so a change in the settings shows at once.
    render_scale_.set_fixed(engine.prefs().get_float(keys::render_scale));
    const glm::ivec2 scene_size = render_scale_.scene_size(size);
    // If the smaller target cannot be made, the scene is drawn straight into the full-size one.
    const bool scaled = scene_size != size && scene_frame_->resize(scene_size);
    const FrameTarget& scene_target = scaled ? *scene_frame_ : *frame_;
    scene_target.bind_for_drawing();
    // A scissor left on would limit the clear to its rectangle and leave old pixels around it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Views need the size of the target really in use, which is the full one when scaling fell
    // through.
    const glm::ivec2 drawn = scaled ? scene_size : size;
    // Only what a window shows moves.
    simulate_particles(engine.time().delta, engine.time().unscaled_delta);
    // A scene whose cameras leave part of the frame bare (a menu has none) gets the default view
    // under them.
    bool frame_covered = false;
    // Only a single camera over the whole frame counts: two cameras with half each still get the
    // default view drawn beneath them.
    for (const Camera* camera : Camera::all_active(engine))
        if (camera->viewport == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) frame_covered = true;
    if (!frame_covered) scene_->draw(engine, default_view(drawn));
    render_cameras(engine, [&](Camera& camera) {
        const SceneView view = camera_view(camera, drawn);
        if (camera.viewport != glm::vec4(0.0f, 0.0f, 1.0f, 1.0f))
            corner_.show(view, &camera, [&](const SceneView& v) { scene_->draw(engine, v); });
        else
            scene_->draw(engine, view);
    });

    if (scaled) {
        // Up to the window's pixels, filtered; the UI then draws sharp over it.
        scene_frame_->resolve();
        scene_frame_->scale_into(*frame_);
        // From here on the picture lives in the resolved side of frame_, so the UI is drawn there
        // directly.
        frame_->bind_resolved_for_drawing();
    }
    // The scene may have been drawn at another size or into a corner, so the viewport goes back to
    // the whole window.
    glViewport(0, 0, size.x, size.y);
    ui_->draw(engine, size, engine.time().unscaled_delta);
    // Unscaled, scene and UI share the drawing buffer and one resolve at the end covers both.
    // Scaled, the result is already in place.
    if (!scaled) frame_->resolve();
    drawn_ = true;
}

// Reads the finished frame, UI included, at the window's size whatever the render scale.
bool WindowFrontend::save_screenshot(const std::filesystem::path& file, std::string* why_not) {
    if (!drawn_) {
        *why_not = "no frame has been drawn yet";
        return false;
    }
    const glm::ivec2 size = frame_->size();
    return write_png(file, size.x, size.y, frame_->read_rgba(), why_not);
}

// Only queues the click: it takes effect when run_frame() next polls. The motion goes first so the
// pointer is there before the press, and fractions of a pixel are dropped.
void WindowFrontend::click_at(glm::vec2 window_point) {
    const Sint32 x = static_cast<Sint32>(window_point.x);
    const Sint32 y = static_cast<Sint32>(window_point.y);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_->id();
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        // SDL_Event is a union, so it is cleared to keep fields of the previous event out of this
        // one.
        event = {};
        event.type = type;
        event.button.windowID = window_->id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

void WindowFrontend::key_event(Key key, bool down) {
    // Pushing a key event does not change SDL's own record of held keys, so the input is told
    // directly as well.
    input_->flow_holds(key, down);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_->id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sdl_keycode(key);
    // Looked up through the current keyboard layout, so key code and scancode agree.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
}

}  // namespace vk
