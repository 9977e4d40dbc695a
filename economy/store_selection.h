// The store: medic kits and air strikes bought with coins. The panel (store_selection) lives in the
// main menu and in the race, where it freezes the game while shown; each item button carries its
// count and price (purchase_meta). In the race, the item controller (store_item_controller) spends
// what was bought.
#pragma once

#include "engine/script.h"
#include "engine/ui/text.h"

namespace vk {

// On each buyable item button: what it grants and what it costs.
class purchase_meta : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Text> text_label;  // shows the price
    int number_of_items = 1;
    int price = 0;

    void before_first_frame() override;
};

class store_selection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> not_enough_coinobj;  // the not-enough-coins panel
    bool is_game_play = false;          // the panel lives in a race
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    int total_rocket_pack = 0;
    Ref<SceneNode> prev_panel, prev_panel_1;  // shown again when the store closes

    void before_first_frame() override;
    void on_activate() override;
    void on_deactivate() override;

    void get_count_of_items();
    void buy_medic_pack(SceneNode* obj_clicked);
    void buy_air_strike_pack(SceneNode* obj_clicked);
    void play_btn_pressed();
    void back_pressed();
    void back_simple();
    void set_prev_panel(SceneNode* obj) { prev_panel = obj; }
    void set_prev_1_panel(SceneNode* obj) { prev_panel_1 = obj; }
    void prev_panel_store(SceneNode* obj);
    void prev_panel_1_store(SceneNode* obj);
    void nec_open();  // shows the not-enough-coins panel unless it is shown
    void header_off();
    void show_values_function();
    void open_store_panel_no(int) {}
    void button_item_clicked(int) {}

private:
    void buy(SceneNode* obj_clicked, std::string_view count_key);
    void click();
};

// In the race: spends the items. Counts are working copies, re-read when asked.
class store_item_controller : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> item_picker;
    Ref<SceneNode> player;   // the node tagged "Player"
    Ref<Script> gui_script;  // the InGameGUI of the node tagged "ingamegui"
    int air_strike_count = 0;
    int medic_pack_count = 0;
    int grenade_count = 0;
    int shield_count = 0;
    bool can_bombar = false;

    void before_first_frame() override;

    void calculate_variable_values();
    // Spends a strike and calls it in (the race's AirStrike); with none left nothing happens.
    void bombard_enemies();
    void consume_air_strike();
    void consume_grenade();
    void use_medic_kit();
    void consume_rocket() {}
};

}  // namespace vk
