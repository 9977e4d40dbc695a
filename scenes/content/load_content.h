// load_content: reads every content file under a data folder —
//   cars/*.json, environments/*.json, levels/normal/*.json, levels/ramp/*.json, levels/pro/*.json
// in name order. A broken file is left out with its problems listed; the rest still load. Checks
// that need more than one file are made here: a level's mode matches its folder, its environment
// and its computer cars exist, and no two files give the same number.
#pragma once

#include <filesystem>

#include "scenes/content/content_data.h"

namespace vk {

Content load_content(const std::filesystem::path& data_dir);

}  // namespace vk
