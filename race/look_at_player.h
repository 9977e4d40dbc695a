// look_at_player: a camera that turns after the player's car — each frame a tenth of the way
// from where it looks now to looking straight at the car, so it trails a fast car smoothly.
#pragma once

#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class look_at_player : public Script {
public:
    static constexpr float kTurnShare = 0.1f;  // per frame, whatever the frame's length

    Ref<SceneNode> player;  // the node tagged "Player", found before the first frame

    void before_first_frame() override;
    void every_frame() override;
};

}  // namespace vk
