/*
 * Polls the car's speed each frame and rewrites the text only on a change; with no controls or no
 * target it shows 0.
 */
#include "race_ui/speed_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/text.h"
#include "engine/vehicle/control_canvas.h"
#include "engine/vehicle/vehicle_controller.h"
#include "state/language_changer_manager.h"

namespace vk {

const HandlerTable& speed_readout::handler_table() {
    static const HandlerTable table("speed_readout");
    return table;
}

void speed_readout::every_frame() {
    if (!value) return;
    const VehicleController* car = controls ? controls->target.get() : nullptr;
    const float speed = car ? car->speed() : 0.0f;
    // A car thrown to infinity reads 0, not garbage.
    const long kmh = std::isfinite(speed) ? std::lround(std::clamp(speed, 0.0f, 9999.0f)) : 0;
    std::string unit = localized_text(unit_key);
    // shown_ starts at -1, which a clamped speed never gives, so the first frame always writes.
    // After that, 68.6 and 69.2 both round to 69 and leave the text alone.
    if (kmh == shown_ && unit == shown_unit_) return;
    shown_ = kmh;
    shown_unit_ = std::move(unit);
    value->text = std::to_string(kmh) + " " + shown_unit_;
}

}  // namespace vk
