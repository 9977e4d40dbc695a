// ChaseCamera: on the race's main camera. Just before that camera draws it steps a ChaseRig after
// the player's car and puts the camera where the rig says, with the landing and explosion shakes
// on top, so the picture shows the car where this frame left it. It follows only the player's
// car; while there is none it looks on from the rig's resting eye. Under another camera that fills
// the screen (a jump's cutscene) it does not draw.
//
// Placing the camera only matters to a picture: a run without a drawing window never steps it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/events.h"
#include "engine/ref.h"
#include "engine/render/camera_shake.h"
#include "engine/script.h"
#include "race/chase_rig.h"

namespace vk {

class Camera;

// Where the chase view's camera stands and how it is turned: at the rig's eye looking at its
// target, thrown about by `shake` in the view's own frame.
struct ChasePose {
    glm::vec3 eye{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float field_of_view = ChaseRig::kFieldOfView;
};
ChasePose chase_pose(const ChaseRig& rig, const ShakeOffset& shake = {});

class ChaseCamera : public Script {
public:
    static constexpr float kNearClip = 0.3f;
    static constexpr float kFarClip = 1000.0f;

    // The lens of the chase view: the race's scenery without the minimap's marks.
    static void set_up_lens(Camera& camera);

    void before_first_frame() override;
    void after_every_frame() override;
    void on_destroy() override;

    const ChaseRig& rig() const { return rig_; }

private:
    void hook_camera();
    void aim(Camera& camera);
    ChaseRig rig_;
    Ref<Camera> hooked_;
    Event<>::Token before_token_ = 0, after_token_ = 0;
    bool held_back_ = false;  // switched off for this draw only, under a full-screen camera
};

}  // namespace vk
