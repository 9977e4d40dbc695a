#include "app/window/system_chatter.h"

#include <dlfcn.h>

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/log.h"

namespace vk {

namespace {

void sdl_to_log(void*, int category, SDL_LogPriority priority, const char* message) {
    Log::write(std::string("SDL: ") + (message ? message : ""));
}

// libasound's error handler type; ALSA is loaded by SDL at run time, so it is looked up, not
// linked: a machine without it simply has nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void alsa_to_log(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::write(std::string("ALSA: ") + (function ? function : "") + ": " + text);
}

}  // namespace

void route_system_chatter_to_log() {
    SDL_LogSetOutputFunction(sdl_to_log, nullptr);
    static bool alsa_done = false;
    if (alsa_done) return;
    alsa_done = true;
    // Kept open for the life of the process, so SDL's own load finds the same library and handler.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsa_to_log);
}

}  // namespace vk
