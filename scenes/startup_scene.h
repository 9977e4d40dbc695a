// "startup": the game's title and a short loading bar. On the way it writes the values a fresh
// install starts with, then hands over to the main menu.
#pragma once

namespace vk {

class Engine;
class Scene;

void build_startup_scene(Scene& scene);

// The first-run values the start-up scene writes (only where a key is missing), with the run-wide
// volumes they set.
void apply_startup_first_run_values(Engine& engine);

}  // namespace vk
