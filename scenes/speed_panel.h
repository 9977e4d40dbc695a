// The race HUD's speedometer: the player's speed in km/h at the bottom of the screen, between the
// steering and the pedals.
#pragma once

namespace vk {

class ControlCanvas;
class SceneNode;

void build_speed_panel(SceneNode* hud, ControlCanvas& controls);

}  // namespace vk
