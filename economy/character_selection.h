// The older showroom: the car on show drives out of the picture and the next one drives in from
// the other side. The main menu's car panel is the garage (weapon_selection); this one is kept for
// scenes that want cars arriving under their own power.
#pragma once

#include <string>
#include <vector>

#include "engine/script.h"

namespace vk {

class characer_selection_env;

class character_selection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float speed = 10.0f;  // metres per second of a run
    Ref<SceneNode> Right_Point, Left_Point, Mid_Point;
    std::vector<Ref<SceneNode>> image_btns;
    std::vector<Ref<SceneNode>> btns_Character;  // car buttons; their Image shows the sprites
    std::string Normal_Char_Sprite, Selected_Char_Sprite;
    int total_characters = 2;  // the highest car number
    int current_character = 1;
    std::vector<Ref<SceneNode>> guns;     // cards by car number
    std::vector<Ref<SceneNode>> Players;  // models by car number; the first child animates
    Ref<SceneNode> not_enough_coinobj, loading_panel, LevelSelectionPanel;
    Ref<characer_selection_env> charac_env;  // found by the tag "characters"
    float min_Pos = 2.0f;                    // a run has arrived this close in local x
    Ref<SceneNode> Character_Selected;       // the model in motion
    bool Move_Right = false, Move_Left = false, Move_Mid = false;
    bool Cancel_Updates = false;

    void on_create() override;
    void on_activate() override;
    void on_deactivate() override;
    void every_frame() override;

    void activate_character();
    void Next_CharacterBtn_Clicked();
    void Prev_CharacterBtn_Clicked();
    void character_btn_click(int i);
    void next_character_btn_click();
    void prev_character_btn_click();
    void Character_Btn_Clicked(int no);
    void buy_character(SceneNode* coins_req);
    void next_pressed(SceneNode* obj);
    void next_pressed_G3(SceneNode* obj);
    void back_pressed();
    void make_character_enable();
    void make_character_disable();

private:
    SceneNode* model(int number) const;
    void show_card(int number, bool shown);
    void hide_cards_from_1();
    void hide_models();
    void set_button_sprite(int number, const std::string& sprite);
    void enter_from(SceneNode* point, float yaw);  // the current car drives in towards the middle
    void turn(SceneNode* car, float yaw);          // the model faces yaw, its child straight
    void trigger(SceneNode* car, const char* name);
    bool step_towards(SceneNode* target);  // true once arrived
    void arrived_right();
    void arrived_left();
    void arrived_mid();
    int next_number() const;
    int prev_number() const;
    void click();
};

}  // namespace vk
