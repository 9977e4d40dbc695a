/*
 * Fills the main menu's saved values at each start and reports whether a language had been stored
 * before.
 */
#include "menus/main_menu_start.h"

#include "engine/engine.h"
#include "race/race_events.h"
#include "state/saved_keys.h"

namespace vk {

bool write_main_menu_start_values(Engine& engine) {
    PrefStore& prefs = engine.prefs();
    apply_first_run_values(prefs, main_menu_first_run_values());
    engine.bus().post(ValuesChanged{});
    if (!prefs.has(keys::yes_no_rate_us)) prefs.set_int(keys::yes_no_rate_us, 1);
    prefs.set_string(keys::like_game, "yes");
    // Must be read before the next line fills the key; afterwards it would be false on every
    // start.
    const bool first_start = !prefs.has(keys::language_selected);
    if (first_start) prefs.set_int(keys::language_selected, 1);
    engine.bus().post(ValuesChanged{});
    return first_start;
}

}  // namespace vk
