// A minimal main menu: the three level lists side by side, each open level a button. Pressing one
// chooses the list and the level and loads the race through the loading screen.
#include <string>

#include "economy/weapon_selection.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "menus/loading_text.h"
#include "menus/main_menu_start.h"
#include "race/game_manager.h"
#include "race_ui/show_values.h"
#include "scenes/garage_panel.h"
#include "scenes/loading_screen.h"
#include "scenes/race_scene.h"
#include "scenes/store_panel.h"
#include "scenes/ui_build.h"
#include "state/game_data.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

class quick_level_menu : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "quick_level_menu", {handler<&quick_level_menu::play_level>("play_level"),
                                 handler<&quick_level_menu::play_btn_presssed>("play_btn_presssed"),
                                 handler<&quick_level_menu::store_open>("store_open")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> loading_obj;
    Ref<SceneNode> character_Selection, store_penel_play;

    void play_btn_presssed() {
        node().set_active(false);
        if (character_Selection) character_Selection->set_active(true);
    }

    void store_open() {
        if (!store_penel_play) return;
        store_penel_play->set_active(true);
        send_message(store_penel_play.get(), "set_prev_panel", &node());
        node().set_active(false);
    }

    // The list stands in for the language choice too: a first start goes straight to the lists.
    void before_first_frame() override { write_main_menu_start_values(engine()); }

    // `choice` is the list times 100 plus the level number: 203 is level 3 of the ramp list.
    void play_level(int choice) {
        game_data::get_Instance()->mode_is = choice / 100;
        GameManager::level_no = choice % 100;
        GameManager1::make_character_selection = false;
        engine().set_time_scale(1.0f);
        if (!loading_obj) return;
        loading_obj->set_active(true);
        send_message(loading_obj.get(), "start_loading", std::string("2"));
    }
};

}  // namespace

void build_main_menu_scene(Scene& scene, const RaceContent& content) {
    SceneNode* root_canvas = scene.create_node("main_menu_canvas");
    root_canvas->add_script<Canvas>();
    // The lists and their backdrop hide while the garage shows its stand.
    SceneNode* canvas = ui_fill(root_canvas, "main_menu_panel");
    ui_fill(canvas, "backdrop")->add_script<Image>()->color = {0.07f, 0.10f, 0.20f, 1.0f};
    ui_text(canvas, "title_text", anchor::top, {0, -30}, {900, 110}, "VORRAKIN", 96.0f,
            TextAlign::MiddleCenter, palette::gold);
    ui_text(canvas, "coins_label", anchor::top_right, {-170, -30}, {140, 40}, "COINS", 26.0f,
            TextAlign::MiddleRight, palette::gold);
    ui_text(canvas, "coins_value", anchor::top_right, {-30, -30}, {130, 40}, "0", 30.0f,
            TextAlign::MiddleLeft)
        ->node()
        .add_script<show_values>()
        ->type = show_values::value_type::coins;

    auto* menu = canvas->add_script<quick_level_menu>();
    PrefStore& prefs = scene.engine().prefs();
    const char* const kLists[] = {"", "NORMAL", "RAMP", "PRO"};
    for (int mode = 1; mode <= 3; ++mode) {
        const float x = (mode - 2) * 400.0f;
        ui_text(canvas, std::string("list_") + kLists[mode], anchor::centre, {x, 170}, {360, 60},
                kLists[mode], 44.0f, TextAlign::MiddleCenter, palette::text);
        const int unlocked = std::max(1, prefs.get_int(unlock_key_of_mode(mode)));
        const auto& levels = content.levels[mode];
        for (size_t level = 1; level < levels.size(); ++level) {
            const int row = static_cast<int>(level - 1) / 3;
            const int column = static_cast<int>(level - 1) % 3;
            const std::string name =
                "level_" + std::to_string(mode) + "_" + std::to_string(level) + "_button";
            Button* button = ui_button(canvas, name, anchor::centre,
                                       {x + (column - 1) * 115.0f, 80 - row * 100.0f}, {100, 84},
                                       std::to_string(level), palette::button, menu, "play_level",
                                       mode * 100 + static_cast<int>(level));
            button->interactable = static_cast<int>(level) <= unlocked;
        }
    }

    ui_button(canvas, "garage_button", anchor::bottom, {-130, 30}, {220, 70}, "GARAGE",
              palette::good, menu, "play_btn_presssed");
    ui_button(canvas, "store_button", anchor::bottom, {130, 30}, {220, 70}, "STORE", palette::warn,
              menu, "store_open");
    const GaragePanel garage = build_garage_panel(root_canvas, scene, content);
    garage.garage->main_menu = canvas;
    garage.garage->level_Selection_Panel = canvas;
    menu->character_Selection = garage.panel;
    SceneNode* nec = build_not_enough_coins_panel(root_canvas, garage.panel);
    menu->store_penel_play = build_store_panel(root_canvas, nec, false);
    garage.garage->not_enough_coinobj = nec;

    menu->loading_obj = build_loading_screen(scene);
}

}  // namespace vk
