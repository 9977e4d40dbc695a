/*
 * Sets up the player's saved coins, air strikes and medic packs and keeps copies of them for the
 * scene. on_create fills in missing entries, so before_first_frame finds a value for each one it
 * reads. The second script closes a message panel and returns to the panel before it.
 */
#include "economy/store.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "race/race_events.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

const HandlerTable& store::handler_table() {
    static const HandlerTable table(
        "store", {handler<&store::make_game_play_false>("make_game_play_false")});
    return table;
}

void store::on_create() {
    PrefStore& prefs = engine().prefs();
    // Only a missing entry gets its starting value; a count played down to 0 is kept and not
    // refilled.
    if (!prefs.has(keys::total_coins)) prefs.set_int(keys::total_coins, 0);
    if (!prefs.has(keys::air_strike_count)) prefs.set_int(keys::air_strike_count, 4);
    if (!prefs.has(keys::medic_pack_count)) prefs.set_int(keys::medic_pack_count, 2);
}

void store::before_first_frame() {
    PrefStore& prefs = engine().prefs();
    total_coins = prefs.get_int(keys::total_coins);
    air_strike_count = prefs.get_int(keys::air_strike_count);
    medic_pack_count = prefs.get_int(keys::medic_pack_count);
    // Sent after the copies are filled, so a handler on this node that reads them finds the saved
    // values.
    if (is_game_play) send_message(&node(), "refresh_values");
}

// Changes only the two in-game fields; the saved counts stay as they are.
void store::set_count_ingame(int medic_kit, int air_strike) {
    medic_kit_value = medic_kit;
    air_strike_value = air_strike;
}

const HandlerTable& nec_selection::handler_table() {
    static const HandlerTable table("nec_selection",
                                    {handler<&nec_selection::set_prev_panel>("set_prev_panel"),
                                     handler<&nec_selection::ok_pressed>("ok_pressed"),
                                     handler<&nec_selection::show_val>("show_val")});
    return table;
}

void nec_selection::ok_pressed() {
    // Lifts a pause or slow motion, while a speed above 1 is left alone.
    if (engine().time_scale() < 1.0f) engine().set_time_scale(1.0f);
    if (engine().active_scene_name() == "2") run_state().is_Waiting = true;
    // Only a selection panel that is really visible is told; one under a hidden parent is skipped.
    if (character_Selection_panel && character_Selection_panel->active_in_hierarchy())
        send_message(character_Selection_panel.get(), "on_character");
    node().set_active(false);
    if (prev_panel) prev_panel->set_active(true);
    send_message(Camera::main_node(), "Click");
}

void nec_selection::show_val() {
    engine().bus().post(ValuesChanged{});
}

}  // namespace vk
