// The window module's entry, and the window front-end made from the options.
#include "app/window/system_chatter.h"
#include "app/window/window_frontend.h"
#include "app/window_module.h"

namespace vk {

std::unique_ptr<Frontend> open_window_frontend(const Options& options, std::string* why_not) {
    route_system_chatter_to_log();
    WindowFrontendSettings settings;
    settings.window = {
        .width = options.width, .height = options.height, .fullscreen = options.fullscreen};
    settings.fixed_step = options.fixed_step;
    settings.data_dir = options.data_dir;
    // With --windowed, options.fullscreen is false too, so the flag itself has to be tested, or a
    // saved fullscreen choice would win.
    settings.saved_fullscreen_decides = !options.fullscreen && !options.windowed;
    return WindowFrontend::open(settings, why_not);
}

}  // namespace vk

// Unmangled and exported, because the loader finds it with dlsym by this exact name.
extern "C" __attribute__((visibility("default"))) const vk::WindowModule* vorrakin_window_module() {
    // Static, so the returned pointer stays valid. version and options_size keep their defaults,
    // compiled in here, for the loader to compare with its own.
    static const vk::WindowModule module{.open_window = vk::open_window_frontend,
                                         .open_sound = vk::open_sound_output};
    return &module;
}
