// The view the race's chase camera gives the window for a rig: the pose ChaseCamera puts its node
// in, through the same lens, as camera_view() would build it. Lets a test step a ChaseRig alone
// and still judge the picture the player gets (ChaseCamera's test checks the two agree).
#pragma once

#include <glm/vec2.hpp>

#include "app/window/scene_view.h"
#include "engine/render/camera_shake.h"
#include "race/chase_rig.h"

namespace vk {

SceneView chase_camera_view(const ChaseRig& rig, glm::ivec2 frame_size,
                            const ShakeOffset& shake = {});

}  // namespace vk
