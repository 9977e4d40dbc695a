#include "app/window_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace vk {

std::filesystem::path window_module_path(const std::filesystem::path& program,
                                         const char* override_path) {
    if (override_path && *override_path) return override_path;
    std::error_code error;
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "lib" / "vorrakin" / kWindowModuleFile;
    if (!program.empty() && std::filesystem::is_regular_file(installed, error)) return installed;
    return program.parent_path() / kWindowModuleFile;
}

std::filesystem::path window_module_path() {
    std::error_code error;
    return window_module_path(std::filesystem::read_symlink("/proc/self/exe", error),
                              std::getenv(kWindowModuleVariable));
}

namespace {

// dlerror() starts with the file's name most of the time; the line names it once.
std::string loader_reason(const std::string& file) {
    const char* said = dlerror();
    std::string reason = said ? said : "unknown reason";
    if (reason.starts_with(file + ": ")) reason.erase(0, file.size() + 2);
    return reason;
}

}  // namespace

const WindowModule* load_window_module(const std::filesystem::path& file, std::string* why_not) {
    const std::string name = file.string();
    // Everything resolved now, so a module that cannot work fails here and not mid-frame. Never
    // closed: the window's and the mixer's own libraries keep threads and exit handlers.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *why_not = "cannot load the window module " + name + " (" + loader_reason(name) + ")";
        return nullptr;
    }
    using Entry = const WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "vorrakin_window_module"));
    if (!entry) {
        *why_not = "cannot load the window module " + name + " (" + loader_reason(name) + ")";
        return nullptr;
    }
    const WindowModule* module = entry();
    if (!module || module->version != kWindowModuleVersion ||
        module->options_size != sizeof(Options) || !module->open_window || !module->open_sound) {
        *why_not = "the window module " + name + " is from another build of the game";
        return nullptr;
    }
    return module;
}

}  // namespace vk
