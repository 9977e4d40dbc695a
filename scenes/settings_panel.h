// The settings panel (sound and music volumes and mute switches, steering sensitivity, control
// type, fullscreen) and the control-type panel it opens, wired to the main menu.
#pragma once

namespace vk {

class SceneNode;
class main_menu_1;

// Fills menu.setting_menu_panel.
SceneNode* build_settings_panel(SceneNode* canvas, main_menu_1& menu);
// Fills menu.car_Control_Panel and menu.control_Ticks.
SceneNode* build_control_type_panel(SceneNode* canvas, main_menu_1& menu);

}  // namespace vk
