// A minimal main menu: three mode buttons, each opening its level list. Pressing an open level
// chooses it and loads the race through the loading screen.
#include <string>

#include "engine/engine.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/ui/canvas.h"
#include "menus/level_unlock_handler.h"
#include "menus/loading_text.h"
#include "menus/main_menu_start.h"
#include "race/game_manager.h"
#include "race_ui/show_values.h"
#include "scenes/language_manager.h"
#include "scenes/level_lists.h"
#include "scenes/loading_screen.h"
#include "scenes/race_scene.h"
#include "scenes/sound_nodes.h"
#include "scenes/ui_build.h"
#include "state/game_data.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

class quick_level_menu : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "quick_level_menu", {handler<&quick_level_menu::mission_selection>("mission_selection"),
                                 handler<&quick_level_menu::level_btn_pressed>("level_btn_pressed"),
                                 handler<&quick_level_menu::back_of_level_selection_pressed>(
                                     "back_of_level_selection_pressed")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> loading_obj;
    Ref<SceneNode> main_menu_panel;
    Ref<SceneNode> lists[4];  // by mode

    // The list buttons' 2D bodies stay where the layout puts them.
    void on_create() override { node().scene().physics2d().set_gravity({0.0f, 0.0f}); }

    void before_first_frame() override {
        // The lists stand in for the language choice too: a first start goes straight to them.
        write_main_menu_start_values(engine());
        // Back from a race's next or upgrade button: the normal list, whatever was played.
        if (!GameManager1::make_character_selection) return;
        GameManager1::make_character_selection = false;
        show(main_menu_panel, false);
        show(lists[1], true);
    }

    void mission_selection(int mode) {
        if (mode < 1 || mode > 3) return;
        game_data::get_Instance()->mode_is = mode;
        show(main_menu_panel, false);
        show(lists[mode], true);
    }

    void level_btn_pressed(SceneNode* button) {
        const LevelUnlockHandler* level =
            button ? button->get_script<LevelUnlockHandler>() : nullptr;
        if (!level) return;
        GameManager::level_no = level->levelNo;
        for (int mode = 1; mode <= 3; ++mode)
            show(lists[mode], false);
        engine().set_time_scale(1.0f);
        if (!loading_obj) return;
        loading_obj->set_active(true);
        send_message(loading_obj.get(), "start_loading", std::string("2"));
    }

    void back_of_level_selection_pressed() {
        for (int mode = 1; mode <= 3; ++mode)
            show(lists[mode], false);
        show(main_menu_panel, true);
    }

private:
    static void show(const Ref<SceneNode>& panel, bool shown) {
        if (SceneNode* node = panel.get()) node->set_active(shown);
    }
};

}  // namespace

void build_main_menu_scene(Scene& scene, const RaceContent& content) {
    add_language_manager(scene);
    SceneNode* canvas = scene.create_node("main_menu_canvas");
    canvas->add_script<Canvas>();
    ui_fill(canvas, "backdrop")->add_script<Image>()->color = {0.07f, 0.10f, 0.20f, 1.0f};
    ui_text(canvas, "title_text", anchor::top, {0, -30}, {900, 110}, "VORRAKIN", 96.0f,
            TextAlign::MiddleCenter, palette::gold);
    ui_text(canvas, "coins_label", anchor::top_right, {-170, -30}, {140, 40}, "coins"_key, 26.0f,
            TextAlign::MiddleRight, palette::gold);
    ui_text(canvas, "coins_value", anchor::top_right, {-30, -30}, {130, 40}, "0", 30.0f,
            TextAlign::MiddleLeft)
        ->node()
        .add_script<show_values>()
        ->type = show_values::value_type::coins;

    auto* menu = scene.create_node("main_menu")->add_script<quick_level_menu>();
    SceneNode* panel = ui_fill(canvas, "main_menu_panel");
    menu->main_menu_panel = panel;
    const char* const kModes[] = {"", "NORMAL", "RAMP", "PRO"};
    const char* const kModeKeys[] = {"", "list_normal", "list_ramp", "list_pro"};
    for (int mode = 1; mode <= 3; ++mode)
        ui_button(panel, std::string("mode_") + kModes[mode] + "_button", anchor::centre,
                  {(mode - 2) * 320.0f, 0}, {280, 120}, TextKey{kModeKeys[mode]}, palette::button,
                  menu, "mission_selection", mode);
    const LevelLists lists = build_level_lists(canvas, content, menu);
    menu->lists[1] = lists.simple;
    menu->lists[2] = lists.ramp;
    menu->lists[3] = lists.pro;

    menu->loading_obj = build_loading_screen(scene);

    build_button_sound_node(scene, content.sounds);
    if (content.sounds.menu_music) build_music_node(scene, "menu_music", content.sounds.menu_music);
}

}  // namespace vk
