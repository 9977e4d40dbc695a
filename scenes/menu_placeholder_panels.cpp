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
    if (Camera* camera = Camera::main()) send_message(&camera->node(), name);
}

// The garage's two ways out, under the garage's own names.
class weapon_selection : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("weapon_selection",
                                        {handler<&weapon_selection::next_pressed>("next_pressed"),
                                         handler<&weapon_selection::back_pressed>("back_pressed")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> main_menu;
    Ref<SceneNode> level_Selection_Panel;  // the mode choice

    void next_pressed() {
        node().set_active(false);
        if (level_Selection_Panel) level_Selection_Panel->set_active(true);
        click_sound("Career");
    }
    void back_pressed() {
        node().set_active(false);
        if (main_menu) main_menu->set_active(true);
        click_sound("Back");
    }
};

// The store's way back to the panel it was opened from.
class store_selection : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "store_selection", {handler<&store_selection::set_prev_panel>("set_prev_panel"),
                                handler<&store_selection::back_pressed>("back_pressed")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> prev_panel;

    void set_prev_panel(SceneNode* panel) { prev_panel = panel; }
    void back_pressed() {
        if (prev_panel) prev_panel->set_active(true);
        node().set_active(false);
        click_sound("Click");
    }
};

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
        node().set_active(false);
        if (main_menu) main_menu->set_active(true);
        click_sound("Back");
    }
};

const Color kSeeThrough{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

SceneNode* build_placeholder_garage_panel(SceneNode* canvas, main_menu_1& menu) {
    // See-through: the car stand behind it shows.
    SceneNode* panel = menu_panel(canvas, "character_Selection", kSeeThrough);
    auto* garage = panel->add_script<weapon_selection>();
    garage->main_menu = menu.main_menu_panel;
    garage->level_Selection_Panel = menu.mode_selection_panel;
    ui_text(panel, "garage_title", anchor::top, {0, -30}, {900, 90}, "garage"_key, 64.0f,
            TextAlign::MiddleCenter, palette::gold);
    ui_text(panel, "garage_note", anchor::bottom, {0, 150}, {900, 50}, "car_ready"_key, 30.0f);
    Button* next = ui_button(panel, "garage_next", anchor::bottom_right, {-40, 40}, {260, 84},
                             "next"_key, palette::good, garage, "next_pressed");
    Button* back = ui_button(panel, "garage_back", anchor::bottom_left, {40, 40}, {220, 84},
                             "back"_key, palette::quiet, garage, "back_pressed");
    panel_keys(panel, next, back);
    return panel;
}

SceneNode* build_placeholder_store_panel(SceneNode* canvas, main_menu_1&) {
    SceneNode* panel = menu_panel(canvas, "store_penel_play", palette::dim);
    panel->set_tag("store");
    auto* store = panel->add_script<store_selection>();
    SceneNode* card = menu_card(panel, "store"_key, {760, 420});
    ui_text(card, "store_note", anchor::centre, {0, 10}, {680, 120}, "store_arrives_soon"_key,
            32.0f);
    Button* back = ui_button(card, "store_back", anchor::bottom, {0, 36}, {260, 80}, "back"_key,
                             palette::quiet, store, "back_pressed");
    panel_keys(panel, back, back);
    return panel;
}

SceneNode* build_placeholder_language_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "languages_panel", {0.06f, 0.09f, 0.18f, 1.0f});
    SceneNode* card = menu_card(panel, "language"_key, {760, 640});
    const char* const kLanguages[] = {"lang_english", "lang_spanish", "lang_french", "lang_german",
                                      "lang_arabic"};
    Button* first = nullptr;
    for (int language = 1; language <= 5; ++language) {
        Button* button = ui_button(card, "language_" + std::to_string(language), anchor::top,
                                   {0, -110.0f - (language - 1) * 84.0f}, {420, 70},
                                   TextKey{kLanguages[language - 1]}, palette::button, &menu,
                                   "language_selection_panel", language);
        if (!first) first = button;
    }
    Button* back = ui_button(card, "language_back", anchor::bottom, {0, 30}, {260, 64}, "back"_key,
                             palette::quiet, &menu, "Language_has_been_change");
    panel_keys(panel, first, back);
    return panel;
}

SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "spinPanel", palette::dim);
    auto* wheel = panel->add_script<spin_wheel_stand_in>();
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
