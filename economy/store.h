// The immediate-mode store on the in-race GUI node: it only makes sure the item counts exist, and
// in a race asks the GUI to re-read them. It never draws.
#pragma once

#include "engine/script.h"

namespace vk {

class store : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    bool is_game_play = false;
    int total_coins = 0;
    int air_strike_count = 0;
    int medic_pack_count = 0;
    int medic_kit_value = 0;
    int air_strike_value = 0;

    void on_create() override;
    void before_first_frame() override;
    void make_game_play_false() { is_game_play = false; }
    void set_count_ingame(int medic_kit, int air_strike);
};

// The not-enough-coins panel: remembers the panel it interrupted and goes back to it.
class nec_selection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<SceneNode> prev_panel;
    Ref<SceneNode> character_Selection_panel;

    void set_prev_panel(SceneNode* setter_obj) { prev_panel = setter_obj; }
    void ok_pressed();
    void show_val();
};

}  // namespace vk
