#include "engine/ui/modal_panel.h"

#include "engine/scene_node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

bool press(const Ref<Button>& button) {
    if (!button || !button->interactable || !button->is_active_and_enabled()) return false;
    button->click();
    return true;
}

}  // namespace

const HandlerTable& ModalPanel::handler_table() {
    static const HandlerTable table("ModalPanel");
    return table;
}

bool ModalPanel::press_main() {
    return press(main_button);
}

bool ModalPanel::press_back() {
    return press(back_button);
}

ModalPanel* top_most_modal_panel(Engine& engine) {
    const std::vector<Canvas*> canvases = canvases_in_draw_order(engine);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<SceneNode*> nodes = ui_nodes_in_draw_order(**canvas);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            for (ModalPanel* panel : (*node)->get_scripts<ModalPanel>())
                if (panel->enabled()) return panel;
    }
    return nullptr;
}

}  // namespace vk
