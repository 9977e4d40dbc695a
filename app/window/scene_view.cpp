#include "app/window/scene_view.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/physics_layers.h"
#include "engine/render/view_space.h"
#include "engine/scene_node.h"
#include "race/chase_rig.h"

namespace vk {

SceneView camera_view(const Camera& camera, glm::ivec2 frame_size) {
    SceneView view;
    const glm::vec4 fraction = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    view.viewport = {static_cast<int>(fraction.x * frame_size.x),
                     static_cast<int>(fraction.y * frame_size.y),
                     std::max(1, static_cast<int>(fraction.z * frame_size.x)),
                     std::max(1, static_cast<int>(fraction.w * frame_size.y))};
    view.view = camera.view_matrix();
    view.projection =
        camera.projection_matrix(static_cast<float>(view.viewport.z) / view.viewport.w);
    view.eye = camera.node().position();
    view.forward = camera.node().forward();
    view.culling_mask = camera.culling_mask;
    view.clear = camera.clear;
    view.clear_color = camera.clear_color;
    view.shadows = camera.shadows;
    return view;
}

SceneView follow_camera_view(const ChaseRig& camera, glm::ivec2 frame_size,
                             const ShakeOffset& shake) {
    frame_size = glm::max(frame_size, glm::ivec2(1));
    SceneView view;
    const glm::vec3 target = camera.target();
    glm::vec3 forward = glm::length(target - camera.eye()) > 1e-4f
                            ? glm::normalize(target - camera.eye())
                            : glm::vec3(0.0f, 0.0f, 1.0f);
    // The shake, in the view's own frame: a nudge of the eye and a small turn of the look.
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 up = glm::cross(forward, right);
    view.eye = camera.eye() + right * shake.position.x + up * shake.position.y +
               forward * shake.position.z;
    const glm::vec3 turn = glm::radians(shake.euler_degrees);
    forward = glm::normalize(forward + up * -turn.x + right * turn.y);
    up = glm::normalize(up + right * -turn.z);
    view.forward = forward;
    view.view = look_along(view.eye, view.forward, up);
    view.projection = perspective_to_clip(glm::radians(camera.field_of_view()),
                                          float(frame_size.x) / float(frame_size.y), 0.3f, 1000.0f);
    view.default_sky = true;
    view.culling_mask = ~layer_bit(layers::Minimap);
    view.viewport = {0, 0, frame_size.x, frame_size.y};
    return view;
}

glm::mat4 view_projection(const SceneView& view) {
    return view.projection * view.view;
}

}  // namespace vk
