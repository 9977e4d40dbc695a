// GpuMesh: one uploaded triangle list and its bounding sphere, drawn as instances. Every mesh's
// vertex array reads the per-instance transforms (attributes 4 to 10) from the frame's
// InstanceBuffer; shape meshes have no colour attribute (3), so they read the white the renderer
// sets as its constant value.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "app/window/gl.h"

namespace vk {

struct GpuMesh {
    GLuint vao = 0;
    GLuint buffer = 0;
    GLsizei vertices = 0;
    glm::vec3 centre{0.0f};  // bounding sphere in the mesh's own space
    float radius = 0.0f;
    std::string texture;  // a model's base-colour texture; "" for none
};

}  // namespace vk
