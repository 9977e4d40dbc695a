// The race's templates made from the loaded content files: a level template per level file, a car
// template per car, an environment per environment file.
#pragma once

#include <filesystem>

#include "scenes/content/content_data.h"
#include "scenes/race_content.h"

namespace vk {

// Numbers with no file (or a refused one) stay empty entries; the race and the menu skip them.
// Sounds come from data_dir/sounds; a missing one is a silent clip.
RaceContent race_content_from(const Content& content, const std::filesystem::path& data_dir = {});

}  // namespace vk
