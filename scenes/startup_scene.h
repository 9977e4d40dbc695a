// "startup": the first thing the player sees — for now the game's title on an empty screen.
#pragma once

namespace vk {

class Scene;

void build_startup_scene(Scene& scene);

}  // namespace vk
