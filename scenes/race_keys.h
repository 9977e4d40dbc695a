// race_keys: the race's keyboard and pad shortcuts. Each presses an on-screen button the player
// could press, so a key does exactly what a click does: Esc or Start pauses and resumes, R or Y
// resets the car, Enter or A starts the race and goes on from the result panels; Space holds the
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
