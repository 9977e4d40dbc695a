// main_menu_1: the main menu. It owns the menu's panels and switches between them as buttons are
// pressed, writes the player's choices (game mode, level, control type, mute switches, language)
// into run-wide fields and saved keys, fills its first-run values, asks for the menu's
// interstitials and hands over to the loading screen, which loads the race "2".
//
// Sounds go to the main camera's node as messages ("Click", "Back", "Exit", "LevelClick"), where
// the button-sound player answers them; with no player the menu is silent.
#pragma once

#include <vector>

#include "engine/script.h"

namespace vk {

class main_menu_1 : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> sound_objs;  // not used
    Ref<SceneNode> car_Control_Panel;
    std::vector<Ref<SceneNode>> control_Ticks;  // one per control type, by its number
    Ref<SceneNode> simple_level_selection_panel;  // mode 1
    Ref<SceneNode> ramp_level_selection_panel;    // mode 2
    Ref<SceneNode> pro_level_selection_panel;     // mode 3
    Ref<SceneNode> setting_menu_panel;
    Ref<SceneNode> main_menu_panel;
    Ref<SceneNode> mode_selection_panel;
    Ref<SceneNode> character_Selection;  // the garage
    Ref<SceneNode> adv_panel;            // shown again on the way back from the mode-1 list
    Ref<SceneNode> store_penel_play;
    Ref<SceneNode> nec_panel;            // not enough coins
    Ref<SceneNode> loading_panel;        // carries the loading screen
    Ref<SceneNode> languages_panel;
    Ref<SceneNode> notification_panel;
    Ref<SceneNode> spinPanel;  // the fortune wheel
    Ref<SceneNode> exitPanel;
    int level_no = 0;          // the level chosen last
    int levels_unlocked = 1;   // read at start; nothing else reads it
    Ref<SceneNode> ads_obj;
    bool isMusicMute = false;  // the menu's own flags: false on every load, not read from the keys
    bool isSoundMute = false;
    bool once = false;          // not used
    Ref<SceneNode> playButtonSound;  // the main camera's node
    int mission_mode_is = 0;
    std::vector<Ref<SceneNode>> modeBtns;  // by mode number; child 0 normal look, 1 selected

    void on_create() override;
    void before_first_frame() override;

    // --- panels ---
    void play_btn_presssed();
    void open_character_panel() { play_btn_presssed(); }
    void OpenSpinPanel();
    void setting_btn_pressed();
    void back_of_setting_pressed();
    void Open_Car_controls_Panel();
    void Back_Of_Car_controls_Panel();
    void controlsInSettings(int index);
    void music_clicked(SceneNode* button);
    void sound_clicked(SceneNode* button);
    void language_change();
    void language_selection_panel(int language);
    void Language_has_been_change();
    void mission_selection(int mode);
    void back_of_mission_pressed();
    void level_btn_pressed(SceneNode* button);
    void back_of_level_selection_pressed();
    void play_game();
    void store_open();
    void store_open_header() { store_open(); }
    void nec_open();
    void exit();
    void exit_rate();
    void quit();
    void rate_us_btn_pressed();
    void more_game_pressed();
    void open_more_games1();
    void privacy();
    void share_game();
    void notification_reward();
    void close_notification_reward();
    void close_offers(SceneNode* panel);
    void show_offers_popup();

    // --- ads ---
    void show_ad_with_date_checker(int type) { show_ad(type, true); }
    void show_ad_without_date_checker(int type) { show_ad(type, false); }
    // Banners belong to the ad layer; the menu's own banner handlers do nothing.
    void Show_All_Banners() {}
    void Hide_All_Banners() {}
    void show_bottom_banner() {}
    void Hide_Bottom_Banner() {}
    void show_top_banner() {}
    void Hide_top_Banner() {}
    void show_native_banner() {}
    void Hide_native_Banner() {}
    void Show_Banner() {}
    void Hide_Banner() {}
    void Fb_open() {}

private:
    void show_ad(int type, bool date_check);
    void sound(const char* name);
    void show_tick(int index);
    void open_link(const std::string& address);
};

}  // namespace vk
