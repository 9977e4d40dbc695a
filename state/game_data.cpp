/*
 * Passes the chosen car number straight to and from the preference store on each call, so this
 * object holds no copy that could go stale.
 */
#include "state/game_data.h"

#include "state/saved_keys.h"

namespace vk {

const HandlerTable& game_data::handler_table() {
    static const HandlerTable table("game_data");
    return table;
}

int game_data::ist_weapon_no() const {
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::weapon_sel_1)) prefs.set_int(keys::weapon_sel_1, 1);
    return prefs.get_int(keys::weapon_sel_1);
}

void game_data::set_ist_weapon_no(int car) const { engine().prefs().set_int(keys::weapon_sel_1, car); }

}  // namespace vk
