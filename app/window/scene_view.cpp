/*
 * Builds the description of one view, either from a scene camera or from fixed values when there
 * is none. Both builders fill a fresh SceneView and return it, so views share no state.
 */
#include "app/window/scene_view.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/physics_layers.h"
#include "engine/render/view_space.h"
#include "engine/scene_node.h"

namespace vk {

SceneView camera_view(const Camera& camera, glm::ivec2 frame_size) {
    SceneView view;
    const glm::vec4 fraction = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    // The casts drop fractions: 0.5 of a 1281 pixel width gives 640. Width and height stay at
    // least 1, since the aspect ratio below divides by the height.
    view.viewport = {static_cast<int>(fraction.x * frame_size.x),
                     static_cast<int>(fraction.y * frame_size.y),
                     std::max(1, static_cast<int>(fraction.z * frame_size.x)),
                     std::max(1, static_cast<int>(fraction.w * frame_size.y))};
    view.view = camera.view_matrix();
    // The aspect ratio is the viewport's, not the frame's: the left half of a 1280x720 frame gives
    // 640 / 720, about 0.89.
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

SceneView default_view(glm::ivec2 frame_size) {
    // A frame with a zero side would otherwise make the aspect ratio divide by zero.
    frame_size = glm::max(frame_size, glm::ivec2(1));
    const glm::vec3 eye(0.0f, 8.0f, -16.0f);
    SceneView view;
    view.eye = eye;
    view.forward = glm::normalize(-eye);  // at the origin
    view.view = look_along(view.eye, view.forward);
    view.projection = perspective_to_clip(glm::radians(60.0f),
                                          float(frame_size.x) / float(frame_size.y), 0.3f, 1000.0f);
    view.default_sky = true;
    view.culling_mask = ~layer_bit(layers::Minimap);
    view.viewport = {0, 0, frame_size.x, frame_size.y};
    return view;
}

// The right-hand matrix acts first on a column vector, so a point goes to view space and then to
// clip space; the order cannot be swapped.
glm::mat4 view_projection(const SceneView& view) {
    return view.projection * view.view;
}

}  // namespace vk
