// --check-content: loads every content file under the data folder and says what is wrong with
// each, one problem a line, then a summary line. For level designers and CI.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>

namespace vk {

// Prints the problems, what leaves nothing to race ("no playable car in data/cars") and
// "content: N files, M problems"; 0 when clean, 1 when not. With `show_level` (list, number;
// --check-content --race N --mode LIST) it first prints where that level's start, each track
// segment and the finish lie: for placing cutscenes, yards and props by a track.
int check_content(const std::filesystem::path& data_dir, std::ostream& out,
                  std::optional<std::pair<int, int>> show_level = std::nullopt);

}  // namespace vk
