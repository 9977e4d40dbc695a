// game_data: the run-wide record of the game mode being played and the chosen car's upgrade levels
// as the garage loaded them. One instance for the whole run, through Singleton.
#pragma once

#include "engine/singleton.h"

namespace vk {

class game_data : public Singleton<game_data> {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    int mode_is = 1;        // 1 the normal level list, 2 the ramp list, 3 the pro list
    int ist_clip_size = 1;  // upgrade levels of the chosen car
    int ist_damage = 1;
    int zoom = 1;
    int ist_stability = 1;
    bool is_game_end = false;  // cleared whenever the main menu is made

    // The chosen car number (`weapon_sel_1`); reading writes 1 first when the key is missing.
    int ist_weapon_no() const;
    void set_ist_weapon_no(int car) const;
};

}  // namespace vk
