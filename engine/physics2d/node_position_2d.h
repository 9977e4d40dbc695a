// A node's position in 2D: for a UI node (one with a RectTransform) the screen point of its pivot
// in UI space (pixels, y up), for any other node its world x and y. Moving a UI node this way moves
// its anchored position, the one place a UI node's position lives.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vk {

class SceneNode;

// x and y as above; z is the world z of a node outside the UI, 0 for a UI node (its z is ignored).
glm::vec3 world_position_2d(const SceneNode& node);
void set_world_position_2d(SceneNode& node, glm::vec3 position);

// How many 2D units one unit of the node's own size is, on each axis.
glm::vec2 world_scale_2d(const SceneNode& node);

}  // namespace vk
