/*
 * Holds a frame's instance transforms in one GL buffer and draws runs of them. upload() must come
 * before the draws that index into it, and each upload replaces the previous contents.
 */
#include "app/window/instance_buffer.h"

#include <cstdint>

namespace vk {

InstanceBuffer::InstanceBuffer() {
    glGenBuffers(1, &buffer_);
}

InstanceBuffer::~InstanceBuffer() {
    glDeleteBuffers(1, &buffer_);
}

void InstanceBuffer::upload(const std::vector<Instance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Room grows by half plus 64, so 100 instances reserve 214 and later uploads up to that number
    // keep the same size.
    if (instances.size() > capacity_) capacity_ = instances.size() + instances.size() / 2 + 64;
    // A fresh store each time: a second view in the same frame never waits for the first's draws.
    glBufferData(GL_ARRAY_BUFFER, capacity_ * sizeof(Instance), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void InstanceBuffer::draw(const GpuMesh& mesh, size_t first, size_t count) const {
    if (count == 0 || mesh.vertices == 0) return;
    glBindVertexArray(mesh.vao);
    if (count == 1) {  // one copy: the shader places it by its uniforms
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertices);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // GL 3.3 has no base-instance draw, so the run's start goes into the attribute offsets. An
    // Instance takes 64 + 36 = 100 bytes: with first = 10 the model columns start at byte 1000 and
    // the normal columns at 1064.
    const uintptr_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
        // Divisor 1 advances the attribute once per instance rather than once per vertex.
        glVertexAttribDivisor(4 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(8 + column);
        glVertexAttribPointer(
            8 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<void*>(base + sizeof(glm::mat4) + column * sizeof(glm::vec3)));
        glVertexAttribDivisor(8 + column, 1);
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(count));
}

}  // namespace vk
