// Stand-ins for the menu panels that are still to come: the garage, the store, the language
// choice and the fortune wheel. Each is the panel its real builder will
// make, with the same name, tag and handlers (a title, a back button, and what the menu needs to
// get through), so the menu, its keys and the flows work the same once the real one replaces it.
#pragma once

#include "engine/scene_node.h"

namespace vk {

class main_menu_1;
struct RaceContent;

// The garage: NEXT opens the mode choice, BACK the main menu.
SceneNode* build_placeholder_garage_panel(SceneNode* canvas, main_menu_1& menu);
// The store (tag "store"): BACK returns to the panel it was opened from.
SceneNode* build_placeholder_store_panel(SceneNode* canvas, main_menu_1& menu);
// The language choice: five languages, each pressing main_menu_1.language_selection_panel.
SceneNode* build_placeholder_language_panel(SceneNode* canvas, main_menu_1& menu);
// The fortune wheel, which comes with the next update.
SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
