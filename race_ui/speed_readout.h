// speed_readout: the player's speed on the race HUD, in whole km/h with the unit in the player's
// language ("69 km/h"). The text changes only when the number or the unit's word does.
#pragma once

#include <string>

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
    std::string unit_key = "kmh";

    void every_frame() override;

private:
    long shown_ = -1;
    std::string shown_unit_;
};

}  // namespace vk
