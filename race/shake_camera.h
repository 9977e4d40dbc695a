// shake_Camera: on a camera node; shakeCam() hands the view to `shakingCam`, a second camera node
// carrying the shake effect, for 0.8 seconds, then takes it back with the shaking node put where
// the camera is. The race's chase view has one too: hard landings and explosions near the player
// shake it (see shake_on_impacts.h).
#pragma once

#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class shake_Camera : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    static constexpr double kShakeSeconds = 0.8;

    Ref<SceneNode> shakingCam;

    void shakeCam();

private:
    TimedRoutine restore_later();
    void switch_own_view(bool on);
};

}  // namespace vk
