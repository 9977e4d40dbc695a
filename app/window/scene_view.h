// SceneView: what one view of the scene sees and where it lands in the frame — the matrices the
// renderer draws with, built without a GL context so tests can project points the same way.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/camera.h"

namespace vk {

struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    uint32_t culling_mask = 0xFFFFFFFFu;
    CameraClear clear = CameraClear::Sky;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};
    bool default_sky = false;         // no camera: the default sky even without a sky material
    bool shadows = true;              // the sun's shadows are drawn for this view
    glm::ivec4 viewport{0, 0, 1, 1};  // pixels: x, y from the bottom-left, width, height
};

// The view a camera gives of the frame `frame_size` pixels big.
SceneView camera_view(const Camera& camera, glm::ivec2 frame_size);

// What a scene without a camera of its own shows behind its UI (the menus): the default sky from
// a fixed eye above the origin, filling the frame. Marks meant for the minimap are left out.
SceneView default_view(glm::ivec2 frame_size);

// World -> clip space: what the renderer draws every surface with.
glm::mat4 view_projection(const SceneView& view);

}  // namespace vk
