// The garage's upgrade panel: one card per car, with a row per stat (its price and buy button), a
// level bar, level marks and a read-out. Every level lives in the car's saved key
// "weapon_" + car + "_" + stat and is re-read whenever a row, bar or mark is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/script.h"

namespace vk {

class Image;
class Text;
class inventory_handler;

// The panel: shows the card of the car the garage asked for (the run state's weapon_upgrade_no).
class weapons_upgrade : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> guns;  // upgrade cards, index = car number, entry 0 included
    int current_weapon = 1;
    Ref<SceneNode> weapons_selection_panel;
    Ref<SceneNode> playButtonSound;  // the main camera's node

    void on_activate() override;
    void back_pressed();
};

// A level bar: five levels fill it.
class bar_fill : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr float kFillPerLevel = 0.2f;

    std::string inventory_name;
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    Ref<Image> bar_image;
    std::string weapon_name;  // the key

    void on_create() override;
    void on_activate() override { fill_bar(); }
    void fill_bar();
};

// A stat read-out over a bar: "7 /10", or for speed "420 KM/H".
class inventory_handler : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Image> fill_bar;
    Ref<Text> percentage_txt;
    bool is_speed = false;

    void before_first_frame() override { show(); }
    void on_activate() override { show(); }  // a bar re-read on opening is shown at once
    void show();
};

// An upgrade row: the price of the next level and the button that buys it, or "UPGRADED" at the
// top level.
class inventory : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> weapon_upgrade_panel;
    std::string inventory_name;  // the stat
    int weapon_number = 1;       // the car
    int initial_value = 1;
    int final_value = 3;  // the top level
    Ref<Text> upgrade_price_text;
    Ref<SceneNode> upgrade_btn;
    Ref<SceneNode> not_enough_coinobj;
    std::vector<int> upgrade_prices;  // index = level; entries up to final_value are used
    std::string weapon_name;          // the key
    int next_invent_no = 1;           // the level the next purchase buys
    Ref<SceneNode> playButtonSound;
    // The row's own bar and read-out, brought up to date after a purchase.
    Ref<bar_fill> level_bar;
    Ref<inventory_handler> read_out;

    void on_create() override;
    void on_activate() override;
    void fill_bar();
    void upgrade_pressed();
};

// Level marks: mark k shows once the "clipsize" level reaches k.
class clip_size_controller : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    Ref<Text> upgrade_price_text;
    Ref<SceneNode> upgrade_btn;
    std::vector<Ref<SceneNode>> blips;  // entry 0 is never switched
    std::vector<int> upgrade_prices;
    std::string weapon_name;  // the car number as text

    void on_create() override;
    void on_activate() override;
};

}  // namespace vk
