// The garage: the cars one at a time, each with its card (locked face with price and buy button,
// owned face with equip and play), its 3D model on the stand, buying with coins and choosing the
// car to race. The cars keep their old weapon names: a `guns` script is a card, "weapons_unlocked_"
// + number marks a car owned, `weapon_sel_1` is the chosen car.
//
// Cards and models are indexed by car number; entry 0 is a spare shown only when the saved car
// number is 0.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/script.h"

namespace vk {

// The model stand: one car model per car number.
class characer_selection_env : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> characters;  // index = car number

    void make_charater_on(int id);  // only that model shows; a number with no model shows none
    void make_allcharater_off();
};

// The garage panel.
class weapon_selection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr glm::vec3 kStandGravity{0.0f, -15.0f, 0.0f};  // the models settle on the stand

    std::vector<Ref<SceneNode>> guns;  // the car cards, index = car number
    Ref<characer_selection_env> cars_obj_script;
    Ref<SceneNode> main_menu, level_Selection_Panel, upgrade_panel, oneTimeOffer,
        not_enough_coinobj;
    int total_weapons = 4;  // the highest car number: cards − 1 once the panel exists
    int current_weapon = 1;
    glm::vec3 orignal_gravity{0.0f};
    Ref<SceneNode> playButtonSound;  // the main camera's node: its button sounds

    void on_create() override;
    void on_activate() override;
    void on_deactivate() override;

    void activate_weapon();
    void set_game_data_values();
    void next_weapon_btn_click();
    void prev_weapon_btn_click();
    void next_weapon_btn_click_no(int wep_no);  // straight to a card; the model stays
    void buy_weapon(SceneNode* coins_req);      // the price is the number that text shows
    void next_pressed();
    void back_pressed();
    void on_character();
    void upgrade_weapon(int weapon_num);
    void rate_us_pressed();
    void show_total_coins();

private:
    void show_card(int number, bool shown);
    void show_model(int number);
    void hide_models();
    void play_sound(std::string_view sound);
};

// One car card: its locked or owned face by the saved ownership key.
class guns : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int this_weapon_no = 1;
    Ref<SceneNode> locked_obj, unlocked_obj;
    std::string weapon_string;

    void on_create() override;
    void on_activate() override;
};

// A card's equip and play buttons: the chosen car shows play, the others equip.
class equip_weapon_buttons : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> equip_btn_obj, equiped_btn_obj, play_button;
    int my_weapon_no = -1;
    int weapon_no = 1;

    void before_first_frame() override { evaluate(); }
    void on_activate() override { evaluate(); }
    void btn_equip();

private:
    void evaluate();
};

// The whole number a price text shows ("2000", spaces around allowed); none for anything else.
std::optional<int> price_from_text(std::string_view text);

}  // namespace vk
