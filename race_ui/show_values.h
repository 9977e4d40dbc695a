// show_values: a text showing a saved value — the coin balance, the stars total, medic kits or air
// strikes. Whatever changes one of those values posts ValuesChanged (race/race_events.h), and
// every display on show reads its value again.
#pragma once

#include <string_view>

#include "engine/script.h"
#include "engine/ui/text.h"

namespace vk {

class Engine;

class show_values : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3 };

    value_type type = value_type::coins;
    int coins_count = 0;
    int medic = 0;
    int airstrike = 0;
    Ref<Text> text;  // the own node's text when the scene leaves it unset
    int total_str = 0;

    void on_create() override;
    void on_activate() override;
    void before_first_frame() override { show(); }

    void show();
    void cal_stars();

private:
    void write(int value);
};

// Stars in one stored star string: the digits at positions 1 to 30, a non-digit counting -1.
// Positions the string does not reach count nothing.
int stars_in(std::string_view stars);

// Posts ValuesChanged: show() on every display on show.
void refresh_all_value_displays(Engine& engine);

}  // namespace vk
