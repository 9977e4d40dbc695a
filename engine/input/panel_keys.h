// The keys and pad buttons that work a panel: arrows or the d-pad move the focus (Tab and
// Shift+Tab step through it in reading order), Enter or A
// presses, Esc, B or Start goes back. The race and the menus read them the same way and hand them
// to the top-most panel (modal_panel.h).
#pragma once

#include "engine/ui/modal_panel.h"

namespace vk {

class InputService;

// The panel key pressed this frame; None when there is none. One key a frame: confirm and back
// before the arrows.
PanelKey panel_key_pressed(const InputService& input);

}  // namespace vk
