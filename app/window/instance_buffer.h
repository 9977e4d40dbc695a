// InstanceBuffer: the per-instance transforms of one frame in one vertex buffer, uploaded once a
// frame; each instanced draw points attributes 4-7 (the model matrix) and 8-10 (the normal
// matrix) of its mesh's vertex array at its own run of instances, so a hundred trees are one draw.
#pragma once

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "app/window/gl.h"
#include "app/window/gpu_mesh.h"

namespace vk {

struct Instance {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
};

class InstanceBuffer {
public:
    InstanceBuffer();
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    void upload(const std::vector<Instance>& instances);
    // Draws `count` instances of `mesh` starting at instance `first` of the last upload; one
    // (count 1) is drawn plainly, placed by the shader's uniforms, and reads no instance.
    void draw(const GpuMesh& mesh, size_t first, size_t count) const;

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;  // instances
};

}  // namespace vk
