// GpuMeshes: every shape's triangles in a vertex buffer of its own, uploaded once when the window
// opens, and drawn by shape.
#pragma once

#include <array>

#include "app/window/gl.h"
#include "engine/render/mesh_renderer.h"

namespace vk {

class GpuMeshes {
public:
    GpuMeshes();
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    void draw(MeshShape shape) const;
    // A triangle that covers the whole viewport (for the sky); no vertex data needed.
    void draw_fullscreen_triangle() const;

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint buffer = 0;
        GLsizei vertices = 0;
    };
    static constexpr size_t kShapes = static_cast<size_t>(MeshShape::Named) + 1;
    std::array<Mesh, kShapes> meshes_{};
    GLuint empty_vao_ = 0;
};

}  // namespace vk
