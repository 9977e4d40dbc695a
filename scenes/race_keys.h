// race_keys: the race's keyboard and pad shortcuts. Each presses an on-screen button the player
// could press, so a key does exactly what a click does. While a panel is open the top-most one
// takes Enter or A (its main button) and Esc or Start (its back button): start, resume, revive,
// next, OK. With none open Esc or Start pauses and R or Y resets the car. Space holds the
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
