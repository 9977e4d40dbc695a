/*
 * Builds a SceneView from a rig's pose: one chase_pose() call gives the eye, rotation and field of
 * view that the look direction and both matrices are made from, so they cannot disagree.
 */
#include "tests/race/chase_camera_view.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/physics_layers.h"
#include "engine/render/view_space.h"
#include "race/chase_camera.h"

namespace vk {

SceneView chase_camera_view(const ChaseRig& rig, glm::ivec2 frame_size, const ShakeOffset& shake) {
    // Keeps the aspect ratio below from dividing by zero: a {1280, 0} frame becomes {1280, 1}.
    frame_size = glm::max(frame_size, glm::ivec2(1));
    const ChasePose pose = chase_pose(rig, shake);
    SceneView view;
    view.eye = pose.eye;
    view.forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // The inverse of the eye's own placement, which takes world points into the eye's space.
    view.view =
        glm::inverse(glm::translate(glm::mat4(1.0f), pose.eye) * glm::mat4_cast(pose.rotation));
    view.projection = perspective_to_clip(glm::radians(pose.field_of_view),
                                          float(frame_size.x) / float(frame_size.y),
                                          ChaseCamera::kNearClip, ChaseCamera::kFarClip);
    view.culling_mask = ~layer_bit(layers::Minimap);
    view.viewport = {0, 0, frame_size.x, frame_size.y};
    return view;
}

}  // namespace vk
