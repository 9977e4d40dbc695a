// --check-content: loads every content file under the data folder and says what is wrong with
// each, one problem a line, then a summary line. For level designers and CI.
#pragma once

#include <filesystem>
#include <ostream>

namespace vk {

// Prints the problems, what leaves nothing to race ("no playable car in data/cars") and
// "content: N files, M problems"; 0 when clean, 1 when not.
int check_content(const std::filesystem::path& data_dir, std::ostream& out);

}  // namespace vk
