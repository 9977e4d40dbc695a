// The cutscenes of a level: each zone (tag "Cutscene", with its CutsceneManager) and, beside it,
// the switched-off cutscene it plays: a timeline flying a camera and a copy of the car along the
// file's keys, the copy of every car the cutscenes show (by car number), and the point where the
// race goes on.
#pragma once

#include <map>

#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

// Builds `data` under the level's root, in the level's space. Returns the zone.
SceneNode* build_cutscene(SceneNode& level_root, const CutsceneData& data,
                          const std::map<int, CarData>& cars);

}  // namespace vk
