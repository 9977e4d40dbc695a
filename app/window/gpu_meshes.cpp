/*
 * Builds and uploads one vertex buffer and vertex array per MeshShape, stored at the shape's enum
 * value so that mesh() is a plain array lookup. Construction and destruction both issue GL calls
 * and need the context current.
 */
#include "app/window/gpu_meshes.h"

#include <cstddef>

#include "app/window/shape_mesh.h"

namespace vk {

GpuMeshes::GpuMeshes() {
    for (size_t i = 0; i < kShapes; ++i) {
        const std::vector<MeshVertex> vertices = build_shape_mesh(static_cast<MeshShape>(i));
        GpuMesh& mesh = meshes_[i];
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.buffer);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(MeshVertex), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array remembers the buffer bound at this call, so mesh.buffer must be bound
        // before the pointers are set; a draw then needs only the vertex array.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        mesh.vertices = static_cast<GLsizei>(vertices.size());
        // Half the diagonal of a unit cube is sqrt(0.75), about 0.866, rounded up. The centre
        // stays at its default, the origin.
        mesh.radius = 0.87f;  // a unit box's corners; every shape fits inside
    }
    glGenVertexArrays(1, &empty_vao_);
    glBindVertexArray(0);
}

GpuMeshes::~GpuMeshes() {
    for (GpuMesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.buffer);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteVertexArrays(1, &empty_vao_);
}

const GpuMesh& GpuMeshes::mesh(MeshShape shape) const {
    size_t index = static_cast<size_t>(shape);
    // A value outside the table is drawn as a box instead of reading past the array.
    if (index >= kShapes) index = static_cast<size_t>(MeshShape::Box);
    return meshes_[index];
}

void GpuMeshes::draw_fullscreen_triangle() const {
    // Core profile refuses to draw with no vertex array bound, so an empty one stands in; the
    // shader in use has to work out the three corners itself.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace vk
