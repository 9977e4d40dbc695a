// The main menu's spin panel: the fortune wheel and the slot machine beside it, and the reward
// panel that opens over them when a prize is paid.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene_node.h"

namespace vk {

class main_menu_1;

// Builds both panels on the canvas; returns the spin panel ("spinPanel"). `spin_sound` clicks
// while the wheel turns or the slots flicker (none: they turn silently).
SceneNode* build_spin_panel(SceneNode* canvas, main_menu_1& menu, AudioClipPtr spin_sound);

}  // namespace vk
