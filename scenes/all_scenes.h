// Every scene the game can load, registered by name on one engine.
#pragma once

#include <memory>

namespace vk {

struct RaceContent;

class Engine;

void register_all_scenes(Engine& engine);

// The race "2" and the main menu, built from this content (kept alive by the builders).
void register_race_scenes(Engine& engine, std::shared_ptr<const RaceContent> content);

}  // namespace vk
