// race_keys: the race's keyboard and pad shortcuts. Each presses an on-screen button the player
// could press, so a key does exactly what a click does. While a panel is open the top-most one
// takes the panel keys (engine/input/panel_keys.h): the arrows move its focus, Enter or A presses
// the focused button (its main one at first: start, resume, revive, next, OK) and Esc, B or Start
// its back button. With none open Esc or Start pauses and R or Y resets the car. Space holds the
// handbrake.
#pragma once

#include "engine/script.h"

namespace vk {

class race_keys : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void every_frame() override;

private:
    bool handbrake_held_ = false;
};

}  // namespace vk
