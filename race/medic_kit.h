// medic_kit: on the player car's "Player" marker; a medic kit from the race's item button mends
// the car's dents, with a green glow rising round the car and a chime.
#pragma once

#include "engine/script.h"

namespace vk {

class medic_kit : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    void use_medic_kit();
};

}  // namespace vk
