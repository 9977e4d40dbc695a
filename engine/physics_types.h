// What the physics hooks hand to scripts. The physics world itself lives with its own code.
#pragma once

#include <glm/vec3.hpp>

namespace vk {

class SceneNode;

struct Collision {
    SceneNode* other = nullptr;       // the node hit
    glm::vec3 point{0.0f};            // a contact point in world space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float relative_speed = 0.0f;      // metres per second along the normal at first contact
};

}  // namespace vk
