// SkyLook: the colours the sky shader paints, read from the scene's sky material.
//
// A sky material names its colours "_TopColor", "_HorizonColor" and "_BottomColor" (any may be
// missing: the default sky's colour stands in), tints them all with "_Color", brightens them with
// "_Exposure", sets cloud cover with "_Clouds" (0 clear .. 1 overcast) and turns the clouds about
// the vertical with "_Rotation" in degrees, which the sky rotation script moves.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/render_settings.h"

namespace vk {

struct SkyLook {
    glm::vec3 top{0.28f, 0.52f, 0.90f};
    glm::vec3 horizon{0.74f, 0.85f, 0.96f};
    glm::vec3 bottom{0.45f, 0.47f, 0.42f};
    float rotation_radians = 0.0f;
    float clouds = 0.45f;
};

// The scene's sky: the default look without a sky material. Values that are not finite keep the
// default, so a script's bad number never paints the sky black.
SkyLook sky_look(const RenderSettings& settings);

}  // namespace vk
