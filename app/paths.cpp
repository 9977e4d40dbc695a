/*
 * Works out where progress is saved and where content is read from. The overloads with parameters
 * hold the rules, and those without feed them this process's environment or its own path, so the
 * rules can be tried with any input.
 */
#include "app/paths.h"

#include <cstdlib>

namespace vk {

namespace {

// XDG: a relative path in these variables is invalid and must be ignored.
std::optional<std::filesystem::path> absolute_folder(const char* value) {
    if (!value || !*value) return std::nullopt;
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> default_progress_path(const char* xdg_data_home,
                                                           const char* home) {
    if (auto data_home = absolute_folder(xdg_data_home))
        return *data_home / "vorrakin" / "progress.db";
    // With HOME=/home/me and a relative XDG_DATA_HOME, this gives
    // /home/me/.local/share/vorrakin/progress.db.
    if (auto home_folder = absolute_folder(home))
        return *home_folder / ".local" / "share" / "vorrakin" / "progress.db";
    return std::nullopt;
}

std::optional<std::filesystem::path> default_progress_path() {
    return default_progress_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path default_data_dir(const std::filesystem::path& program) {
    std::error_code error;
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share" / "vorrakin";
    // /usr/bin/vorrakin looks in /usr/share/vorrakin. An empty program path would make that folder
    // relative to the current directory, hence the first test.
    if (!program.empty() && std::filesystem::is_directory(installed / "levels", error))
        return installed;
    return VK_SOURCE_DATA_DIR;
}

std::filesystem::path default_data_dir() {
    std::error_code error;
    // A failed read gives an empty path, which selects the source tree's data.
    return default_data_dir(std::filesystem::read_symlink("/proc/self/exe", error));
}

}  // namespace vk
