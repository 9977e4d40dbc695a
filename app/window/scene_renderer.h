// SceneRenderer: draws the scene graph for one view — the sun's shadow map, the sky, then every
// visible MeshRenderer (opaque first, then see-through ones from far to near), lit by the scene's
// Light (or a default sun) and fogged per fragment with the active scene's RenderSettings.
#pragma once

#include <filesystem>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/window/gl_program.h"
#include "app/window/gpu_meshes.h"
#include "app/window/shadow_map.h"
#include "app/window/texture_cache.h"
#include "engine/render/camera.h"

namespace vk {

class Engine;

// What one view sees and where it lands in the frame.
struct SceneView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    uint32_t culling_mask = 0xFFFFFFFFu;
    CameraClear clear = CameraClear::Sky;
    Color clear_color{0.19f, 0.30f, 0.47f, 1.0f};
    bool default_sky = false;         // no camera: the default sky even without a sky material
    glm::ivec4 viewport{0, 0, 1, 1};  // pixels: x, y from the bottom-left, width, height
};

class SceneRenderer {
public:
    explicit SceneRenderer(std::filesystem::path data_dir);

    // False when a shader did not build; *error says which and why.
    bool ready(std::string* error) const;

    // Draws into the framebuffer bound now; leaves it bound.
    void draw(Engine& engine, const SceneView& view);

private:
    GpuMeshes meshes_;
    ShadowMap shadow_map_;
    TextureCache textures_;
    GlProgram lit_;
    GlProgram depth_;
    GlProgram sky_;
    std::string error_;
};

// The view a camera gives of the frame `frame_size` pixels big.
SceneView camera_view(const Camera& camera, glm::ivec2 frame_size);

}  // namespace vk
