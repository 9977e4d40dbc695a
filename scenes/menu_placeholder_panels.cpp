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
        static const HandlerTable table(
            "weapon_selection", {handler<&weapon_selection::next_pressed>("next_pressed"),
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
    ui_text(panel, "garage_title", anchor::top, {0, -30}, {900, 90}, "GARAGE", 64.0f,
            TextAlign::MiddleCenter, palette::gold);
    ui_text(panel, "garage_note", anchor::bottom, {0, 150}, {900, 50}, "Your car is ready",
            30.0f);
    Button* next = ui_button(panel, "garage_next", anchor::bottom_right, {-40, 40}, {260, 84},
                             "NEXT", palette::good, garage, "next_pressed");
    Button* back = ui_button(panel, "garage_back", anchor::bottom_left, {40, 40}, {220, 84},
                             "BACK", palette::quiet, garage, "back_pressed");
    panel_keys(panel, next, back);
    return panel;
}

LevelListPanels build_placeholder_level_lists(SceneNode* canvas, main_menu_1& menu,
                                              const RaceContent& content) {
    const char* const kNames[] = {"", "simple_level_selection_panel", "ramp_level_selection_panel",
                                  "pro_level_selection_panel"};
    const char* const kTitles[] = {"", "NORMAL LEVELS", "RAMP LEVELS", "PRO LEVELS"};
    SceneNode* panels[4] = {};
    PrefStore& prefs = canvas->engine().prefs();
    for (int mode = 1; mode <= 3; ++mode) {
        SceneNode* panel = menu_panel(canvas, kNames[mode], {0.06f, 0.09f, 0.18f, 1.0f});
        panels[mode] = panel;
        ui_text(panel, std::string(kNames[mode]) + "_title", anchor::top, {0, -30}, {900, 90},
                kTitles[mode], 56.0f, TextAlign::MiddleCenter, palette::gold);
        const int unlocked = std::max(1, prefs.get_int(unlock_key_of_mode(mode)));
        const auto& levels = content.levels[mode];
        Button* first = nullptr;
        for (size_t level = 1; level < levels.size() && level <= 27; ++level) {
            const int index = static_cast<int>(level) - 1;
            const glm::vec2 at{(index % 9 - 4) * 124.0f, 120.0f - (index / 9) * 124.0f};
            const std::string name =
                "level_" + std::to_string(mode) + "_" + std::to_string(level) + "_button";
            Button* button = ui_button(panel, name, anchor::centre, at, {108, 108},
                                       std::to_string(level), palette::button, nullptr, "");
            button->add_binding(&menu, "level_btn_pressed", &button->node());
            button->node().add_script<LevelUnlockHandler>()->levelNo = static_cast<int>(level);
            button->interactable = static_cast<int>(level) <= unlocked;
            if (!first) first = button;
        }
        Button* back = ui_button(panel, std::string(kNames[mode]) + "_back", anchor::bottom_left,
                                 {40, 40}, {220, 84}, "BACK", palette::quiet, nullptr, "");
        if (mode == 1) {
            // The first list is also where a race's next button lands: back goes to the garage.
            back->add_binding(&menu, "back_of_level_selection_pressed");
            back->add_binding(&menu, "close_offers", menu.mode_selection_panel.get());
        } else {
            back->add_binding(&menu, "close_offers", panel);
        }
        panel_keys(panel, first, back);
    }
    return {panels[1], panels[2], panels[3]};
}

SceneNode* build_placeholder_store_panel(SceneNode* canvas, main_menu_1&) {
    SceneNode* panel = menu_panel(canvas, "store_penel_play", palette::dim);
    panel->set_tag("store");
    auto* store = panel->add_script<store_selection>();
    SceneNode* card = menu_card(panel, "STORE", {760, 420});
    ui_text(card, "store_note", anchor::centre, {0, 10}, {680, 120},
            "Medic kits and air strikes arrive soon", 32.0f);
    Button* back = ui_button(card, "store_back", anchor::bottom, {0, 36}, {260, 80}, "BACK",
                             palette::quiet, store, "back_pressed");
    panel_keys(panel, back, back);
    return panel;
}

SceneNode* build_placeholder_language_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "languages_panel", {0.06f, 0.09f, 0.18f, 1.0f});
    SceneNode* card = menu_card(panel, "LANGUAGE", {760, 640});
    const char* const kLanguages[] = {"English", "Spanish", "French", "German", "Arabic"};
    Button* first = nullptr;
    for (int language = 1; language <= 5; ++language) {
        Button* button = ui_button(card, "language_" + std::to_string(language), anchor::top,
                                   {0, -110.0f - (language - 1) * 84.0f}, {420, 70},
                                   kLanguages[language - 1], palette::button, &menu,
                                   "language_selection_panel", language);
        if (!first) first = button;
    }
    Button* back = ui_button(card, "language_back", anchor::bottom, {0, 30}, {260, 64}, "BACK",
                             palette::quiet, &menu, "Language_has_been_change");
    panel_keys(panel, first, back);
    return panel;
}

SceneNode* build_placeholder_spin_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "spinPanel", palette::dim);
    auto* wheel = panel->add_script<spin_wheel_stand_in>();
    wheel->main_menu = menu.main_menu_panel;
    SceneNode* card = menu_card(panel, "FORTUNE WHEEL", {760, 420});
    ui_text(card, "spin_note", anchor::centre, {0, 10}, {680, 120},
            "The wheel turns in the next update", 32.0f);
    Button* back = ui_button(card, "spin_back", anchor::bottom, {0, 36}, {260, 80}, "BACK",
                             palette::quiet, wheel, "close_pressed");
    panel_keys(panel, back, back);
    return panel;
}

}  // namespace vk
