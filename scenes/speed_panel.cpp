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
    Image* back = ui_panel(hud, "speed_panel", anchor::bottom, {0, 24}, {230, 84}, palette::dim);
    back->raycast_target = false;
    // The number's box ends short of the unit's, so a wide number never runs into "km/h".
    Text* value = ui_text(&back->node(), "speed_value", anchor::left, {14, 0}, {110, 84}, "0",
                          52.0f, TextAlign::MiddleRight);
    ui_text(&back->node(), "speed_unit", anchor::right, {-14, -6}, {86, 50}, "kmh"_key, 26.0f,
            TextAlign::MiddleLeft, palette::gold);
    auto* readout = back->node().add_script<speed_readout>();
    readout->controls = &controls;
    readout->value = value;
}

}  // namespace vk
