// Minimap_Cam_Script: on the minimap camera. After every frame's updates it hangs 170 above the
// player looking straight down, turned with the player's heading, so the road ahead is always up
// on the map. The map is never fogged: fog goes off just before this camera draws and comes back
// just after, as the scene had it at the start.
//
// Placing the camera only matters to a picture: without a drawing window it is skipped.
#pragma once

#include "engine/events.h"
#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class Camera;

class Minimap_Cam_Script : public Script {
public:
    static constexpr float kHeight = 170.0f;

    Ref<SceneNode> player_obj;  // followed; when unset or gone, the car tagged "car" is
    bool doWeHaveFogInScene = false;

    void before_first_frame() override;
    void after_every_frame() override;
    void on_destroy() override;

    // Puts the camera over `player` now (what after_every_frame does when a window draws).
    void follow(const SceneNode& player);

private:
    void hook_camera();
    Ref<Camera> hooked_;
    Event<>::Token before_token_ = 0, after_token_ = 0;
    float yaw_ = 0.0f;  // the last heading read, kept while the car points straight up or down
};

}  // namespace vk
