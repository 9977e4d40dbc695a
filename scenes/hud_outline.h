// The race canvas's loose texts (labels and values straight on the 3D view, not on a button) get a
// dark rim, so they read over a bright sky, fog or snow.
#pragma once

namespace vk {

class SceneNode;

void outline_hud_texts(SceneNode* hud);

}  // namespace vk
