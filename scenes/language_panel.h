// The main menu's language panel: the language carousel (each language under its own name, with
// arrows and a swipe; every step saves the language and loads its table) and an OK button that
// goes back to the main menu.
#pragma once

namespace vk {

class SceneNode;
class main_menu_1;

SceneNode* build_language_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
