#include "scenes/speed_panel.h"

#include "engine/scene_node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/control_canvas.h"
#include "race_ui/speed_readout.h"
#include "scenes/ui_build.h"

namespace vk {

void build_speed_panel(SceneNode* hud, ControlCanvas& controls) {
    if (!hud) return;
    Image* back =
        ui_panel(hud, "speed_panel", anchor::bottom, {0, 24}, {230, 84}, palette::hud_back);
    back->raycast_target = false;
    // Number and unit in one text, so "69 km/h" sits in the middle of its pill at any width.
    Text* value = ui_text(&back->node(), "speed_value", anchor::centre, {0, 0}, {230, 84}, "0 km/h",
                          44.0f, TextAlign::MiddleCenter);
    auto* readout = back->node().add_script<speed_readout>();
    readout->controls = &controls;
    readout->value = value;
}

}  // namespace vk
