// The race scene "2": everything one race needs — the setup node, the environments, the in-race
// GUI with all its panels, the flag and countdown, the control canvas and the loading screen —
// built from the level, car and environment templates of the content.
#pragma once

#include "scenes/race_content.h"

namespace vk {

class Scene;

void build_race_scene(Scene& scene, const RaceContent& content);

// A minimal level list: pick a list and an open level, and the race loads. Stands in for the full
// main menu.
void build_main_menu_scene(Scene& scene, const RaceContent& content);

}  // namespace vk
