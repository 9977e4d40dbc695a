// speed_readout: the player's speed on the race HUD, in whole km/h. The text changes only when
// the shown number does.
#pragma once

#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class ControlCanvas;
class Text;

class speed_readout : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<ControlCanvas> controls;  // its target is the player's car
    Ref<Text> value;

    void every_frame() override;

private:
    long shown_ = -1;
};

}  // namespace vk
