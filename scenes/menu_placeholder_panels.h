// Stand-in for the menu panel that is still to come: the fortune wheel. It is the panel its real
// builder will make, with the same name and handlers (a title and a back button), so the menu, its
// keys and the flows work the same once the real one replaces it.
#pragma once

#include "engine/scene_node.h"

namespace vk {

class main_menu_1;
struct RaceContent;

// The fortune wheel, which comes with the next update.
SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
