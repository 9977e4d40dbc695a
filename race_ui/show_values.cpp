/*
 * Keeps on-screen numbers in step with the saved values. A change is announced by
 * refresh_all_value_displays, which posts one event on the engine's bus; each subscribed display
 * that is active then reads the save again through show(). The save must therefore be written
 * before the event is posted, or the displays pick up the old value.
 */
#include "race_ui/show_values.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "race/race_events.h"
#include "state/saved_keys.h"

namespace vk {

int stars_in(std::string_view stars) {
    int sum = 0;
    // Position 0 is skipped, so "0312" gives 3 + 1 + 2 = 6, and "03-2" gives 3 - 1 + 2 = 4.
    for (size_t position = 1; position <= 30 && position < stars.size(); ++position) {
        const char c = stars[position];
        sum += (c >= '0' && c <= '9') ? c - '0' : -1;
    }
    return sum;
}

void refresh_all_value_displays(Engine& engine) {
    engine.bus().post(ValuesChanged{});
}

const HandlerTable& show_values::handler_table() {
    static const HandlerTable table("show_values", {handler<&show_values::show>("show"),
                                                    handler<&show_values::cal_stars>("cal_stars")});
    return table;
}

void show_values::on_create() {
    // A display out of sight reads its value when it comes back on (on_activate).
    engine().bus().subscribe<ValuesChanged>(*this, [this](const ValuesChanged&) {
        if (node().active_in_hierarchy()) show();
    });
    // Must come before show() below, since write() does nothing without a text.
    if (!text) text = node().get_script<Text>();
    PrefStore& prefs = engine().prefs();
    coins_count = prefs.get_int(keys::total_coins);
    airstrike = prefs.get_int(keys::air_strike_count);
    medic = prefs.get_int(keys::medic_pack_count);
    show();
}

void show_values::on_activate() {
    show();
}

void show_values::write(int value) {
    if (text) text->text = std::to_string(value);
}

void show_values::show() {
    PrefStore& prefs = engine().prefs();
    switch (type) {
        case value_type::coins:
            coins_count = prefs.get_int(keys::total_coins);
            write(coins_count);
            break;
        case value_type::stars:
            cal_stars();
            write(total_str);
            break;
        case value_type::medic:
            medic = prefs.get_int(keys::medic_pack_count);
            write(medic);
            break;
        case value_type::airstrike:
            airstrike = prefs.get_int(keys::air_strike_count);
            write(airstrike);
            break;
        // Reached only when type holds a number outside the four named values; the text then keeps
        // its content.
        default:
            Log::write("select your type");
            break;
    }
}

void show_values::cal_stars() {
    PrefStore& prefs = engine().prefs();
    // The three star strings are added up afresh on each call, so total_str never accumulates
    // between refreshes.
    total_str = stars_in(prefs.get_string(keys::stars_value1)) +
                stars_in(prefs.get_string(keys::stars_value2)) +
                stars_in(prefs.get_string(keys::stars_value3));
}

}  // namespace vk
