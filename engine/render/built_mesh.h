// BuiltMesh: triangles made by the game at load time (a level's road, its rails), in the node's
// local space. Indexed, so a road's top shares its vertices and bends and slopes shade smoothly;
// the same positions and indices make the road's collider.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vk {

struct BuiltMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one a position
    std::vector<glm::vec2> uvs;      // one a position; 0..1 over the piece, the material tiles it
    std::vector<uint32_t> indices;   // three a triangle, counter-clockwise seen from outside

    size_t triangle_count() const { return indices.size() / 3; }
    // Every index in range and every list the same length.
    bool is_valid() const;
};

}  // namespace vk
