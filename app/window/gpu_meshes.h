// GpuMeshes: every shape's triangles in a vertex buffer of its own, uploaded once when the window
// opens, and looked up by shape.
#pragma once

#include <array>

#include "app/window/gl.h"
#include "app/window/gpu_mesh.h"
#include "engine/render/mesh_renderer.h"

namespace vk {

class GpuMeshes {
public:
    GpuMeshes();
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    const GpuMesh& mesh(MeshShape shape) const;
    // A triangle that covers the whole viewport (for the sky); no vertex data needed.
    void draw_fullscreen_triangle() const;

private:
    static constexpr size_t kShapes = static_cast<size_t>(MeshShape::Named) + 1;
    std::array<GpuMesh, kShapes> meshes_{};
    GLuint empty_vao_ = 0;
};

}  // namespace vk
