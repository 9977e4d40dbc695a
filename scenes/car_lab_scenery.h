// The look of the car_lab track: paint for its road pieces, the gates over its checkpoints and
// finish, grass, water in the gap, trees and far hills, a sun, sky and fog. None of it has a
// collider: what the car drives on and drives through is in car_lab_scene.cpp.
#pragma once

#include <glm/vec3.hpp>

namespace vk {

class Scene;
class SceneNode;

enum class TrackPaint { Asphalt, Ramp };

// Paints a road piece (a node with a box collider of `size`).
void paint_road_piece(SceneNode& piece, glm::vec3 size, TrackPaint paint);

// A gate standing on `foot` (the middle of its bottom edge), facing along Z: posts, a banner and a
// see-through curtain; the finish's banner and line are chequered.
void add_gate(Scene& scene, const char* name, glm::vec3 foot, float width, float height,
              bool finish);

// Grass either side of the gap at z in [gap_start, gap_end], water below it, trees, hills, the
// sun, the sky and the fog.
void add_car_lab_surroundings(Scene& scene, float gap_start, float gap_end);

}  // namespace vk
