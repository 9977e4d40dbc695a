/*
 * Builds a spin panel holding a note and a back button but no wheel. The button calls
 * close_pressed, which hides the panel, shows the main menu and sends "Back" to the main camera's
 * node.
 */
#include "scenes/menu_placeholder_panels.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "menus/level_unlock_handler.h"
#include "menus/main_menu_1.h"
#include "scenes/menu_panel_kit.h"
#include "scenes/race_content.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void click_sound(const char* name) {
    // Without a main camera the message is dropped.
    if (Camera* camera = Camera::main()) send_message(&camera->node(), name);
}

class spin_wheel_stand_in : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "spin_wheel_stand_in", {handler<&spin_wheel_stand_in::close_pressed>("close_pressed")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> main_menu;

    void close_pressed() {
        // The script sits on the panel's root, so this hides the whole panel.
        node().set_active(false);
        if (main_menu) main_menu->set_active(true);
        click_sound("Back");
    }
};

const Color kSeeThrough{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "spinPanel", palette::dim);
    auto* wheel = panel->add_script<spin_wheel_stand_in>();
    // Taken once, at build time: the main panel has to be built first, or close_pressed finds null
    // and shows nothing.
    wheel->main_menu = menu.main_menu_panel;
    SceneNode* card = menu_card(panel, "fortune_wheel"_key, {760, 420});
    ui_text(card, "spin_note", anchor::centre, {0, 10}, {680, 120}, "wheel_arrives_soon"_key,
            32.0f);
    Button* back = ui_button(card, "spin_back", anchor::bottom, {0, 36}, {260, 80}, "back"_key,
                             palette::quiet, wheel, "close_pressed");
    panel_keys(panel, back, back);
    return panel;
}

}  // namespace vk
