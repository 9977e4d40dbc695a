// LevelUnlockHandler: on each button of a level list, the level number it starts (1-based within
// its list). The main menu reads it when the button is pressed; the lists themselves set it.
#pragma once

#include "engine/script.h"

namespace vk {

class LevelUnlockHandler : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("LevelUnlockHandler");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    int levelNo = 0;
};

}  // namespace vk
