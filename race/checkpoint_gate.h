// The checkpoint gate's fit: the race spawns a gate on each checkpoint zone, and this stands its
// posts on the road at the zone's edges and stretches its banner between them, so one model fits
// a narrow road and a wide landing alike.
#pragma once

#include "engine/script.h"

namespace vk {

class checkpoint_gate_fit : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float model_width = 14.0f;  // the model's opening between its posts, metres

    void before_first_frame() override;
};

}  // namespace vk
