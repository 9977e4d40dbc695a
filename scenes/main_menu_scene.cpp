// The main menu scene: main_menu_1 on the menu's root and its panels, each from its own builder
// (the garage brings the car stand and the menu's camera), and the loading screen that takes the
// player to the race.
#include <string>

#include "economy/store.h"
#include "economy/store_selection.h"
#include "economy/weapon_selection.h"
#include "economy/weapons_upgrade.h"
#include "engine/engine.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "menus/main_menu_1.h"
#include "menus/panel_animators.h"
#include "menus/scene_decorations.h"
#include "race_ui/show_values.h"
#include "scenes/garage_panel.h"
#include "scenes/language_manager.h"
#include "scenes/language_panel.h"
#include "scenes/level_lists.h"
#include "scenes/loading_screen.h"
#include "scenes/menu_keys.h"
#include "scenes/menu_panel_kit.h"
#include "scenes/race_scene.h"
#include "scenes/settings_panel.h"
#include "scenes/sound_nodes.h"
#include "scenes/spin_panel.h"
#include "scenes/store_panel.h"
#include "scenes/ui_build.h"

namespace vk {

namespace {

// Callers step `y` by 92 and a button is 76 high, which leaves 16 units between neighbours. `y`
// counts from the top of the column, so it goes negative on the way down.
Button* menu_button(SceneNode* column, const std::string& name, float y, const TextKey& label,
                    Color colour, main_menu_1& menu, const char* handler) {
    return ui_button(column, name, anchor::top, {0, y}, {380, 76}, label, colour, &menu, handler);
}

// Play is the main button, where the keyboard's focus starts, and exit is the back button, so Esc
// here leads to the exit handler.
SceneNode* build_main_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "main_menu_panel", {0.05f, 0.07f, 0.16f, 0.88f});
    // The backdrop fades in over the car stand.
    auto* fade = panel->add_script<curve_fadeout_image>();
    fade->curve = AnimationCurve::linear(0.0f, 0.05f, 1.0f, 0.3f);
    fade->initial_offset = 0.4f;
    // Equal to the backdrop's alpha in the menu_panel call above, so the fade's end value and the
    // panel's own colour agree.
    fade->final_offset = 0.88f;
    ui_text(panel, "title_text", anchor::top, {0, -40}, {900, 120}, "VORRAKIN", 100.0f,
            TextAlign::MiddleCenter, palette::gold);

    // The five buttons have a node of their own so that popup_scaling grows them together while
    // the title and the exit button keep their size.
    SceneNode* column = ui_node(panel, "menu_buttons", anchor::centre, {0, -60}, {400, 470});
    auto* grow = column->add_script<popup_scaling>();
    grow->initial_scale_factor = 0.85f;
    grow->final_scale_factor = 1.0f;
    grow->speed = 3.0f;
    grow->curve = AnimationCurve::ease_in_out(0.0f, 0.2f, 1.0f, 1.0f);
    Button* play =
        menu_button(column, "play_button", 0, "play"_key, palette::good, menu, "play_btn_presssed");
    menu_button(column, "settings_button", -92, "settings"_key, palette::button, menu,
                "setting_btn_pressed");
    menu_button(column, "store_button", -184, "store"_key, palette::button, menu, "store_open");
    menu_button(column, "wheel_button", -276, "fortune_wheel"_key, palette::button, menu,
                "OpenSpinPanel");
    menu_button(column, "language_button", -368, "language"_key, palette::button, menu,
                "language_change");
    Button* exit = ui_button(panel, "exit_button", anchor::bottom_left, {40, 40}, {200, 70},
                             "exit"_key, palette::quiet, &menu, "exit");
    panel_keys(panel, play, exit);
    return panel;
}

// Fills menu.modeBtns as well as returning the panel. The vector is indexed by mode, so it has
// four entries and the first stays null.
SceneNode* build_mode_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "mode_selection_panel", {0.06f, 0.09f, 0.18f, 1.0f});
    ui_text(panel, "mode_title", anchor::top, {0, -40}, {900, 100}, "choose_mode"_key, 60.0f,
            TextAlign::MiddleCenter, palette::gold);
    const char* const kModes[] = {"", "list_normal", "list_ramp", "list_pro"};
    menu.modeBtns.assign(4, Ref<SceneNode>());
    Button* first = nullptr;
    for (int mode = 1; mode <= 3; ++mode) {
        const std::string name = std::string("mode_") + std::to_string(mode) + "_button";
        // Mode 2 sits in the centre: (mode - 2) * 340 gives -340, 0 and 340, and buttons 300 wide
        // leave 40 units between them. The button's own label is empty because the two texts below
        // carry the words. The mode goes along as the handler's argument, so one handler serves
        // all three.
        Button* button =
            ui_button(panel, name, anchor::centre, {(mode - 2) * 340.0f, 0}, {300, 220}, "",
                      palette::button, &menu, "mission_selection", mode);
        // Child 0 is the normal look, child 1 the chosen one.
        ui_text(&button->node(), name + "_normal", anchor::centre, {0, 0}, {300, 220},
                TextKey{kModes[mode]}, 52.0f);
        Text* chosen =
            ui_text(&button->node(), name + "_selected", anchor::centre, {0, 0}, {300, 220},
                    TextKey{kModes[mode]}, 52.0f, TextAlign::MiddleCenter, palette::gold);
        // The chosen look starts hidden, so a new panel shows no mode as chosen.
        chosen->node().set_active(false);
        menu.modeBtns[mode] = &button->node();
        if (!first) first = button;
    }
    Button* back = ui_button(panel, "mode_back", anchor::bottom_left, {40, 40}, {220, 84},
                             "back"_key, palette::quiet, &menu, "back_of_mission_pressed");
    panel_keys(panel, first, back);
    return panel;
}

// No is both the main and the back button, so Enter on the starting focus and Esc both cancel.
// Quitting takes a deliberate move to Yes.
SceneNode* build_exit_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "exitPanel", palette::dim);
    SceneNode* card = menu_card(panel, "exit_question"_key, {760, 380});
    ui_button(card, "exit_yes", anchor::bottom, {-150, 40}, {260, 84}, "yes"_key, palette::bad,
              &menu, "quit");
    // No: close this panel and go back to the menu.
    Button* no = ui_button(card, "exit_no", anchor::bottom, {150, 40}, {260, 84}, "no"_key,
                           palette::good, &menu, "close_offers", panel);
    // ui_button binds one handler, so the second step of No is added to the same button here.
    no->add_binding(&menu, "back_of_setting_pressed");
    panel_keys(panel, no, no);
    return panel;
}

// OK is also the back button, so leaving with Esc runs close_notification_reward just as a press
// does.
SceneNode* build_notification_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "notification_panel", palette::dim);
    SceneNode* card = menu_card(panel, "gift_for_you"_key, {760, 380});
    ui_text(card, "notification_note", anchor::centre, {0, 10}, {680, 100}, "gift_coins"_key, 44.0f,
            TextAlign::MiddleCenter, palette::gold);
    Button* ok = ui_button(card, "notification_ok", anchor::bottom, {0, 36}, {260, 80}, "ok"_key,
                           palette::good, &menu, "close_notification_reward");
    panel_keys(panel, ok, ok);
    return panel;
}

// The coin balance, over every panel.
void build_header(SceneNode* canvas) {
    // The labels hang on the canvas itself and not on a panel, so hiding a panel leaves them
    // visible. The value starts as "0" and carries a show_values set to coins.
    ui_text(canvas, "coins_label", anchor::top_right, {-170, -30}, {140, 40}, "coins"_key, 26.0f,
            TextAlign::MiddleRight, palette::gold);
    ui_text(canvas, "coins_value", anchor::top_right, {-30, -30}, {130, 40}, "0", 30.0f,
            TextAlign::MiddleLeft)
        ->node()
        .add_script<show_values>()
        ->type = show_values::value_type::coins;
}

}  // namespace

// The first list is also where a race's next button lands: its back goes to the garage. The
// others go back to the mode choice under them.
void wire_level_list_backs(const LevelLists& lists, main_menu_1& menu) {
    // Back on the first list has two bindings, the second of which passes the mode panel to
    // close_offers. That node is read from the menu here, so mode_selection_panel has to be set
    // before this call.
    lists.back[1]->add_binding(&menu, "back_of_level_selection_pressed");
    lists.back[1]->add_binding(&menu, "close_offers", menu.mode_selection_panel.get());
    lists.back[2]->add_binding(&menu, "close_offers", lists.ramp);
    lists.back[3]->add_binding(&menu, "close_offers", lists.pro);
    // Modes 1 to 3 again, with an unused entry 0. The list panels come from ui_fill and not from
    // menu_panel, so panel_keys adds their ModalPanel here; it takes a non-const node, hence the
    // cast.
    const SceneNode* panels[] = {nullptr, lists.simple, lists.ramp, lists.pro};
    for (int mode = 1; mode <= 3; ++mode)
        panel_keys(const_cast<SceneNode*>(panels[mode]), lists.first[mode], lists.back[mode]);
}

// Creates the canvas and main_menu_1 first, then builds the panels in turn and stores their nodes
// in the menu's fields. Several builders and links read what an earlier step left there, so a step
// moved up can pick up a null node: the garage needs the main and mode panels, the list backs need
// the mode panel, and the shared coin notice needs the garage.
void build_main_menu_scene(Scene& scene, const RaceContent& content) {
    add_language_manager(scene);
    SceneNode* canvas = scene.create_node("main_menu_canvas");
    canvas->add_script<Canvas>();
    auto* menu = canvas->add_script<main_menu_1>();

    // Draw order is build order: later panels lie over earlier ones.
    menu->main_menu_panel = build_main_panel(canvas, *menu);
    menu->adv_panel = ui_fill(canvas, "adv_panel");  // room for an offer; empty on the desktop
    menu->mode_selection_panel = build_mode_panel(canvas, *menu);
    const GaragePanel garage = build_garage_panel(canvas, scene, content);
    menu->character_Selection = garage.panel;
    // The garage gets its two neighbour panels, both built above.
    garage.garage->main_menu = menu->main_menu_panel;
    garage.garage->level_Selection_Panel = menu->mode_selection_panel;
    const LevelLists lists = build_level_lists(canvas, content, menu);
    menu->simple_level_selection_panel = lists.simple;
    menu->ramp_level_selection_panel = lists.ramp;
    menu->pro_level_selection_panel = lists.pro;
    wire_level_list_backs(lists, *menu);
    build_settings_panel(canvas, *menu);
    build_control_type_panel(canvas, *menu);
    // The notice lies above the store: a purchase that falls short opens it over the store.
    menu->store_penel_play = build_store_panel(canvas, nullptr, false);
    menu->nec_panel = build_not_enough_coins_panel(canvas, garage.panel);
    // The store's script is looked up on the panel node itself and used without a null test, so
    // build_store_panel has to put store_selection on the node it returns.
    menu->store_penel_play->get_script<store_selection>()->not_enough_coinobj = menu->nec_panel;
    garage.garage->not_enough_coinobj = menu->nec_panel;
    // Store, garage and upgrade rows all share the one notice panel, so they can be linked only
    // once it exists.
    for (inventory* row : garage.upgrade_rows)
        row->not_enough_coinobj = menu->nec_panel;
    menu->spinPanel = build_spin_panel(canvas, *menu, content.sounds.wheel_spin);
    menu->languages_panel = build_language_panel(canvas, *menu);
    menu->exitPanel = build_exit_panel(canvas, *menu);
    menu->notification_panel = build_notification_panel(canvas, *menu);
    build_header(canvas);

    // On a node of its own, outside the canvas, so hiding a menu panel does not stop the key
    // handling.
    scene.create_node("menu_keys")->add_script<menu_keys>();
    // This has its own canvas with sort order 100, so it covers the menu whatever the build order.
    menu->loading_panel = build_loading_screen(scene);

    // The button sounds answer on the main camera's node; the menu's music loops under it all.
    add_button_sounds(garage.camera->node(), content.sounds);
    // Music is optional: without a sound no node is made.
    if (content.sounds.menu_music) build_music_node(scene, "menu_music", content.sounds.menu_music);
}

}  // namespace vk
