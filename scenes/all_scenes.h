// Every scene the game can load, registered by name on one engine.
#pragma once

namespace vk {

class Engine;

void register_all_scenes(Engine& engine);

}  // namespace vk
