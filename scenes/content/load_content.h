// load_content: reads every content file under a data folder —
//   cars/*.json, environments/*.json, levels/normal/*.json, levels/ramp/*.json, levels/pro/*.json
// in name order. A broken file is left out with its problems listed; the rest still load. Checks
// that need more than one file are made here: a level's mode matches its folder, its environment
// and its computer cars exist, and no two files give the same number. When no car or no level at
// all is left, Content::missing says so.
#pragma once

#include <filesystem>
#include <string>

#include "scenes/content/content_data.h"

namespace vk {

Content load_content(const std::filesystem::path& data_dir);

// What a race of one level needs: that level's own file, levels/<list>/level_NN.json, its
// environment's, environments/env_N.json, and the cars. When any of them is missing, broken or
// holds another number, this is load_content, so a race reports what it always did. The other
// levels and environments are left unread.
Content load_race_content(const std::filesystem::path& data_dir, int mode, int number);

// "no playable level in DATA/levels/ramp" when that list loaded no level at all; else "".
std::string missing_levels_of(const Content& content, const std::filesystem::path& data_dir,
                              int mode);

}  // namespace vk
