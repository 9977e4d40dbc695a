/*
 * Runs a self-hiding countdown, hides a node on activation when the ad setting is 0, and adds a
 * start-up check for a player to a button. The countdown fixes its end time on activation, then
 * recomputes the time left each frame for the ring and the text.
 */
#include "race_ui/panel_helpers.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "state/run_state.h"

namespace vk {

const HandlerTable& timer_counter::handler_table() {
    static const HandlerTable table("timer_counter",
                                    {handler<&timer_counter::fill_the_bar>("fill_the_bar")});
    return table;
}

void timer_counter::on_activate() {
    // total_time must hold the full length here, which is why expiry and deactivation put max_time
    // back: a leftover would become the next countdown's length.
    max_time = total_time;
    init_time = engine().time().real_time;
    end_time = init_time + total_time;
    filling_image = node().get_script<Image>();
    if (!node().get_script<Button>()) node().add_script<Button>();
}

void timer_counter::every_frame() {
    if (total_time <= 0) {
        node().set_active(false);
        total_time = max_time;
        return;
    }
    // Taken from the fixed end time, so uneven frames add no drift.
    total_time = static_cast<float>(end_time - engine().time().real_time);
    fill_the_bar(0);
    // Rounded to the nearest second within a minute: 4.6 shows 5 and 75 shows 15.
    if (counter_text)
        counter_text->text =
            std::to_string(std::lround(std::fmod(std::max(total_time, 0.0f), 60.0f)));
}

void timer_counter::fill_the_bar(float) {
    if (filling_image && max_time > 0) filling_image->set_fill_amount(total_time / max_time);
}

const HandlerTable& can_enable::handler_table() {
    static const HandlerTable table("can_enable");
    return table;
}

void can_enable::on_activate() {
    if (run_state().MyAdSettingValue == 0) node().set_active(false);
}

const HandlerTable& continous_clicked::handler_table() {
    static const HandlerTable table("continous_clicked", Button::handler_table(), {});
    return table;
}

void continous_clicked::before_first_frame() {
    Button::before_first_frame();
    if (!find_with_tag("Player")) Log::write("Player object is not found");
}

}  // namespace vk
