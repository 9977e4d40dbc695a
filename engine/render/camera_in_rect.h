// CameraInRect: keeps its node's camera drawing exactly inside a UI rect (the race's minimap in
// its slot of the HUD), so the UI can frame it at any window size and shape. The viewport is set
// just before the camera draws: a run without a window never pays for it.
#pragma once

#include "engine/events.h"
#include "engine/ref.h"
#include "engine/scene_node.h"
#include "engine/script.h"

namespace vk {

class Camera;

class CameraInRect : public Script {
public:
    Ref<SceneNode> area;  // a UI node whose rect the camera fills

    void on_create() override;
    void on_destroy() override;

    // The camera's viewport over `area` now, as fractions of the screen.
    void fit() const;

private:
    Ref<Camera> camera_;
    Event<>::Token token_ = 0;
};

}  // namespace vk
