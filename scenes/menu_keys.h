// menu_keys: the menu's keyboard and pad. The top-most panel takes the panel keys (arrows or
// d-pad move its focus, Enter or A presses, Esc, B or Start goes back), as in the race.
#pragma once

#include "engine/script.h"

namespace vk {

class menu_keys : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void every_frame() override;
};

}  // namespace vk
