// ModalPanel: a panel that owns Enter and Esc while it is the top-most one open. Enter presses its
// main button and Esc its back button; a panel without one of them ignores that key, and nothing
// drawn behind the top-most panel hears either. Top-most means drawn last, the order the pointer
// also hits in (ui_raycast.h), so the panel the keys reach is the one the player sees on top.
#pragma once

#include "engine/script.h"
#include "engine/ui/button.h"

namespace vk {

class Engine;

class ModalPanel : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Button> main_button;  // Enter: the panel's go-on button
    Ref<Button> back_button;  // Esc: its close or back button

    // Presses the main or back button as a click would; false when there is none that is active
    // and interactable.
    bool press_main();
    bool press_back();
};

// The open panel drawn last over every active canvas, or nullptr when none is open.
ModalPanel* top_most_modal_panel(Engine& engine);

}  // namespace vk
