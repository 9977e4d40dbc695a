/*
 * Supplies the shared frame of the menu panels. A builder calls menu_panel for a hidden backdrop,
 * may add a card, and names its buttons through panel_keys once they exist.
 */
#include "scenes/menu_panel_kit.h"

#include "engine/scene_node.h"
#include "engine/ui/modal_panel.h"

namespace vk {

SceneNode* menu_panel(SceneNode* canvas, const std::string& name, Color backdrop) {
    SceneNode* panel = ui_fill(canvas, name);
    panel->add_script<Image>()->color = backdrop;
    panel->add_script<ModalPanel>();
    panel->set_active(false);
    return panel;
}

// Reuses the panel's ModalPanel or adds one, so panels not made by menu_panel work too.
ModalPanel& panel_keys(SceneNode* panel, Button* main, Button* back) {
    auto* keys = panel->get_script<ModalPanel>();
    if (!keys) keys = panel->add_script<ModalPanel>();
    keys->main_button = main;
    keys->back_button = back;
    return *keys;
}

SceneNode* menu_card(SceneNode* panel, const TextKey& title, glm::vec2 size) {
    Image* box =
        ui_panel(panel, panel->name() + "_card", anchor::centre, {0, -20}, size, palette::panel);
    ui_text(&box->node(), panel->name() + "_title", anchor::top, {0, -16}, {size.x, 80}, title,
            52.0f, TextAlign::MiddleCenter, palette::gold);
    return &box->node();
}

}  // namespace vk
