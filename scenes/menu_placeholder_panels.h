// Stand-ins for the menu panels that are still to come: the language choice and the fortune
// wheel. Each is the panel its real builder will
// make, with the same name, tag and handlers (a title, a back button, and what the menu needs to
// get through), so the menu, its keys and the flows work the same once the real one replaces it.
#pragma once

#include "engine/scene_node.h"

namespace vk {

class main_menu_1;
struct RaceContent;

// The language choice: five languages, each pressing main_menu_1.language_selection_panel.
SceneNode* build_placeholder_language_panel(SceneNode* canvas, main_menu_1& menu);
// The fortune wheel, which comes with the next update.
SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
