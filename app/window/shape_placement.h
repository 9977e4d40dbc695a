// How a MeshRenderer's shape is placed in the world: its unit mesh stretched to the renderer's size
// (see mesh_renderer.h), and whether a placement is drawable at all.
#pragma once

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh_renderer.h"

namespace vk {

inline glm::vec3 shape_scale(const MeshRenderer& renderer) {
    const glm::vec3 size = renderer.size;
    switch (renderer.shape) {
        case MeshShape::Cylinder:
            return {size.x, size.y, size.x};
        case MeshShape::Sphere:
            return glm::vec3(size.x);
        case MeshShape::Plane:
            return {size.x, 1.0f, size.z};
        default:
            return size;
    }
}

// A node sent to infinity (or NaN) is not drawn.
inline bool finite_placement(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace vk
