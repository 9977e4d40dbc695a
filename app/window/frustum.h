// Frustum: the six planes of a view-projection matrix, to skip what a view cannot see before any
// GL work is spent on it. Pure maths, so tests can check it without a window.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vk {

class Frustum {
public:
    // Planes of clip space -w <= x, y, z <= w, pulled back into world space.
    explicit Frustum(const glm::mat4& view_projection);

    // False only when the sphere lies wholly outside one plane.
    bool sees_sphere(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_{};  // xyz normal pointing in, w offset; normalised
};

// A bounding sphere of a mesh whose own sphere is (centre, radius), moved by `model`: the centre
// moved, the radius grown by the longest axis scale.
struct Sphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};
Sphere transformed_sphere(const glm::mat4& model, glm::vec3 centre, float radius);

}  // namespace vk
