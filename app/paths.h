// Where the player's progress lives: `--prefs`, else the XDG data folder
// ($XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not an absolute path).
#pragma once

#include <filesystem>
#include <optional>

namespace vk {

// The default progress file from these environment values (either may be null). Nothing when
// neither gives an absolute folder: progress then lives only for the run.
std::optional<std::filesystem::path> default_progress_path(const char* xdg_data_home,
                                                           const char* home);

// The same, read from this process's environment.
std::optional<std::filesystem::path> default_progress_path();

// The content folder beside an installed program (`<prefix>/bin/vorrakin` reads
// `<prefix>/share/vorrakin`), when it is there; else the source tree's data/, for a program run
// from its build folder.
std::filesystem::path default_data_dir(const std::filesystem::path& program);
std::filesystem::path default_data_dir();  // for this process

}  // namespace vk
