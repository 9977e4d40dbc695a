#include "engine/render/view_space.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace vk {

namespace {

// The reflection from the game's left-handed eye frame (looking along +Z) into OpenGL's
// right-handed one (looking along -Z). Used by the projections only.
glm::mat4 mirror_z() {
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

bool usable(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && glm::length(v) > 1e-6f;
}

}  // namespace

glm::mat4 look_along(glm::vec3 eye, glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 f = usable(forward) ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    if (!usable(up) || std::abs(glm::dot(glm::normalize(up), f)) > 0.99f) {
        up = std::abs(f.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // In a left-handed space the eye's right is up x forward.
    const glm::vec3 right = glm::normalize(glm::cross(up, f));
    const glm::vec3 true_up = glm::cross(f, right);
    glm::mat4 view(1.0f);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = right[column];
        view[column][1] = true_up[column];
        view[column][2] = f[column];
    }
    view[3][0] = -glm::dot(right, eye);
    view[3][1] = -glm::dot(true_up, eye);
    view[3][2] = -glm::dot(f, eye);
    return view;
}

glm::mat4 perspective_to_clip(float fov_y, float aspect, float near, float far) {
    return glm::perspective(fov_y, aspect, near, far) * mirror_z();
}

glm::mat4 orthographic_to_clip(float half_width, float half_height, float near, float far) {
    return glm::ortho(-half_width, half_width, -half_height, half_height, near, far) * mirror_z();
}

}  // namespace vk
