// RoadSection: one cross-section of a laid track's road — its centre at the surface, heading,
// lean and width. A strip of road is the surface between its sections, in order.
#pragma once

#include <cmath>

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

namespace vk {

inline glm::vec3 forward_of_yaw(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0.0f, std::cos(r)};
}

inline glm::vec3 right_of_yaw(float yaw) {
    const float r = glm::radians(yaw);
    return {std::cos(r), 0.0f, -std::sin(r)};
}

struct RoadSection {
    glm::vec3 centre{0.0f};
    float yaw = 0.0f;
    float bank = 0.0f;  // degrees; positive raises the right edge
    float width = 14.0f;
    float along = 0.0f;  // metres from the strip's first section

    glm::vec3 right() const {
        const float b = glm::radians(bank);
        return right_of_yaw(yaw) * std::cos(b) + glm::vec3(0.0f, 1.0f, 0.0f) * std::sin(b);
    }
    glm::vec3 up() const {
        const float b = glm::radians(bank);
        return glm::vec3(0.0f, 1.0f, 0.0f) * std::cos(b) - right_of_yaw(yaw) * std::sin(b);
    }
    glm::vec3 left_edge() const { return centre - right() * (width * 0.5f); }
    glm::vec3 right_edge() const { return centre + right() * (width * 0.5f); }
};

}  // namespace vk
