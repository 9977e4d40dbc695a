// An environment's props: an ObjectSpawner with a marker node (carrying a PropID) for each of the
// environment's prop markers and a template for each of its prop models, so the trees, rocks and
// houses around the tracks are spawned when the environment's race starts.
#pragma once

#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

// Adds the spawner and its markers under `root` (the environment's scenery).
void add_environment_props(SceneNode& root, const EnvironmentData& environment);

}  // namespace vk
