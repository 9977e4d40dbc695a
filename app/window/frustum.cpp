/*
 * Turns a view-projection matrix into six world-space planes and tests bounding spheres against
 * them; transformed_sphere() brings a mesh's own sphere into that space first.
 */
#include "app/window/frustum.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vk {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes by column first, so each row is gathered across the columns. For an identity
    // matrix row3 + row0 is (1, 0, 0, 1), which means x >= -1.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& plane : planes_) {
        const float length = glm::length(glm::vec3(plane));
        // Unit normals make the test in sees_sphere() a distance that can be compared with a
        // radius.
        if (length > 0.0f && std::isfinite(length)) plane /= length;
    }
}

bool Frustum::sees_sphere(glm::vec3 centre, float radius) const {
    // Against plane (1, 0, 0, 1) with radius 1, x = -3 gives -2 and is out; x = -1.5 gives -0.5
    // and passes.
    for (const glm::vec4& plane : planes_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

Sphere transformed_sphere(const glm::mat4& model, glm::vec3 centre, float radius) {
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return {glm::vec3(model * glm::vec4(centre, 1.0f)), radius * scale};
}

}  // namespace vk
