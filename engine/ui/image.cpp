/*
 * Keeps a fill fraction within 0..1 and turns it into geometry: a cut-down rect for straight
 * fills, a start and sweep angle for radial ones. radial_fill does not look at fill_method, so the
 * caller has to choose between the two.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

const HandlerTable& Image::handler_table() {
    static const HandlerTable table("Image");
    return table;
}

void Image::set_fill_amount(float amount) {
    if (std::isnan(amount)) {
        Log::error("Image '" + node().name() + "': fill amount NaN refused");
        return;
    }
    fill_amount_ = std::clamp(amount, 0.0f, 1.0f);
}

UiRect Image::filled_rect(const UiRect& full) const {
    UiRect part = full;
    const glm::vec2 size = full.size();
    if (fill_method == FillMethod::Horizontal) {
        if (fill_origin == FillOrigin::Right)
            part.min.x = full.max.x - size.x * fill_amount_;
        else
            part.max.x = full.min.x + size.x * fill_amount_;
    } else if (fill_method == FillMethod::Vertical) {
        // Any origin other than Top fills upwards, the default Left included: amount 0.25 on y 0
        // to 100 leaves 0 to 25.
        if (fill_origin == FillOrigin::Top)
            part.min.y = full.max.y - size.y * fill_amount_;
        else
            part.max.y = full.min.y + size.y * fill_amount_;
    }
    return part;
}

RadialFill Image::radial_fill() const {
    float start = 0.0f;
    switch (fill_origin) {
        case FillOrigin::Right:
            start = 0.0f;
            break;
        case FillOrigin::Top:
            start = 90.0f;
            break;
        case FillOrigin::Left:
            start = 180.0f;
            break;
        case FillOrigin::Bottom:
            start = 270.0f;
            break;
    }
    const float sweep = 360.0f * fill_amount_;
    // Angles grow counter-clockwise, so clockwise is negative: 0.25 from Top starts at 90 and
    // sweeps -90, ending at the right.
    return {start, fill_clockwise ? -sweep : sweep};
}

}  // namespace vk
