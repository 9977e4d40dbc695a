// The checkpoint marker as a gate model: the race spawns it on each checkpoint zone, and
// checkpoint_gate_fit stands its posts on the road at the zone's edges and stretches its banner
// between them, so one model fits a narrow road and a wide landing alike.
#pragma once

#include "engine/script.h"
#include "engine/template.h"
#include "scenes/content/content_data.h"

namespace vk {

class checkpoint_gate_fit : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    float model_width = 14.0f;  // the model's opening between its posts, metres

    void before_first_frame() override;
};

// The marker: the gate's parts, point_Checked (its "banner" turns green once passed) and the fit;
// the plain shapes' marker when the gate's file will not load.
Template checkpoint_gate_template(ModelPtr gate);

}  // namespace vk
