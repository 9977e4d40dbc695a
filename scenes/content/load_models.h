// load_models: gives loaded content its models from data/models — each car's "car_N", each
// environment's "finish_arch_N" and prop templates, the checkpoint gate and the booster pad, each
// read when first shown (model_source.h). A model the game can do without (a car, an arch, the
// gate, the pad) may be missing: that thing is then drawn as shapes. A prop template an
// environment names must have a file, or it is a problem; nothing stops the race.
#pragma once

#include <filesystem>

#include "scenes/content/content_data.h"

namespace vk {

void load_models(Content& content, const std::filesystem::path& data_dir);

}  // namespace vk
