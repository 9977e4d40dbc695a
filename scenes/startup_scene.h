// "startup": the game's title, the consent dialog on a first launch and a short loading bar, with
// preloadingscene running it all. The ad host node (tag "ads_obj") is made here and kept for the
// whole run.
#pragma once

namespace vk {

class Engine;
class Scene;

void build_startup_scene(Scene& scene);

// The first-run values the start-up scene writes (only where a key is missing), with the run-wide
// volumes they set; for runs that skip the scene and go straight to a race.
void apply_startup_first_run_values(Engine& engine);

}  // namespace vk
