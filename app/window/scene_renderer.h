// SceneRenderer: draws the scene graph for one view — the sun's shadow map, then every visible
// MeshRenderer in the view's frustum (opaque ones from near to far, so hidden fragments are not
// shaded, those sharing a mesh and a material as one instanced draw), the sky where
// nothing covers it, then see-through ones from far to near; lit by the scene's Light (or a
// default sun) and fogged per fragment with the active scene's RenderSettings.
#pragma once

#include <filesystem>
#include <string>

#include "app/window/gl_program.h"
#include "app/window/gpu_meshes.h"
#include "app/window/instance_buffer.h"
#include "app/window/lit_programs.h"
#include "app/window/model_meshes.h"
#include "app/window/particle_batch.h"
#include "app/window/scene_view.h"
#include "app/window/shadow_map.h"
#include "app/window/static_batch.h"
#include "app/window/texture_cache.h"

namespace vk {

class Engine;

class SceneRenderer {
public:
    // A software rasteriser (llvmpipe, softpipe) gets one shadow tap instead of four.
    SceneRenderer(std::filesystem::path data_dir, bool software_rasteriser = false);

    // False when a shader did not build; *error says which and why.
    bool ready(std::string* error) const;

    // Draws into the framebuffer bound now; leaves it bound.
    void draw(Engine& engine, const SceneView& view);

private:
    GpuMeshes meshes_;
    ModelMeshes models_;
    InstanceBuffer instances_;
    ShadowMap shadow_map_;
    TextureCache textures_;
    StaticBatch static_batch_;
    ParticleBatch particles_;
    LitPrograms lit_;
    GlProgram depth_;
    GlProgram sky_;
    std::string error_;
};

}  // namespace vk
