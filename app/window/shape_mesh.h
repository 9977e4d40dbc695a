// Shape meshes: the triangles of every MeshRenderer shape, built once on the CPU.
//
// Each shape is unit-sized and centred on the origin, so the renderer scales it by the renderer's
// `size` and the node's transform (see engine/render/mesh_renderer.h for the shapes). Flat faces
// (box, wedge, plane, the cylinder's caps) get one normal per face for the low-poly look; the
// cylinder's side and the sphere are smooth so tyres read as round.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh_renderer.h"

namespace vk {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles, three vertices each, counter-clockwise seen from outside. Named meshes are boxes
// until mesh assets exist.
std::vector<MeshVertex> build_shape_mesh(MeshShape shape);

}  // namespace vk
