// Stand-ins for the menu panels that are still to come: the garage, the store, the language
// choice, the fortune wheel and the three level lists. Each is the panel its real builder will
// make, with the same name, tag and handlers (a title, a back button, and what the menu needs to
// get through), so the menu, its keys and the flows work the same once the real one replaces it.
#pragma once

#include "engine/scene_node.h"

namespace vk {

class main_menu_1;
struct RaceContent;

struct LevelListPanels {
    SceneNode* simple = nullptr;  // mode 1
    SceneNode* ramp = nullptr;    // mode 2
    SceneNode* pro = nullptr;     // mode 3
};

// The garage: NEXT opens the mode choice, BACK the main menu.
SceneNode* build_placeholder_garage_panel(SceneNode* canvas, main_menu_1& menu);
// The three level lists: one button per level the content has, open up to the list's unlocked
// level, each pressing main_menu_1.level_btn_pressed.
LevelListPanels build_placeholder_level_lists(SceneNode* canvas, main_menu_1& menu,
                                              const RaceContent& content);
// The store (tag "store"): BACK returns to the panel it was opened from.
SceneNode* build_placeholder_store_panel(SceneNode* canvas, main_menu_1& menu);
// The language choice: five languages, each pressing main_menu_1.language_selection_panel.
SceneNode* build_placeholder_language_panel(SceneNode* canvas, main_menu_1& menu);
// The fortune wheel, which comes with the next update.
SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
