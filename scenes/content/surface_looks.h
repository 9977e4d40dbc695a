// Surface looks: what a level piece is painted with so a player reads it at a glance — asphalt
// with edge lines on roads, chevrons up ramps, kerbs along the road's edge zones, rails on walls,
// the environment's ground on yards, and a booster pad whose arrows run forward.
//
// Textures tile by the piece's real size in metres, so a long road repeats its dashes rather than
// stretching one picture over its whole length.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "scenes/content/content_data.h"

namespace vk {

class MeshRenderer;
class SceneNode;

enum class Surface { Plain, Road, Yard, Ramp, Wall };

// What a drawn piece is: Ground boxes are roads unless wide enough to be yards, Ground wedges are
// ramps, Wall pieces walls; everything else stays plain.
Surface surface_of(const PieceData& piece);

// The texture and its repeats on the piece's faces for that surface ("" and 1×1 for Plain).
struct SurfaceLook {
    std::string texture;
    glm::vec2 tiling{1.0f};
    Color tint{1.0f};
};
SurfaceLook surface_look(Surface surface, const PieceData& piece, int env_num);

// Gives the piece's renderer its look and marks it as static level geometry.
void dress_piece(MeshRenderer& renderer, const PieceData& piece, int env_num);

// A painted kerb along the bottom of a road-edge zone (tag "ramps"): looks only.
void add_edge_kerb(SceneNode& zone, const PieceData& piece);

// The environment's ground under a lose zone, just below its top: what a player sees far below
// the roads and falls towards. Looks only.
void add_ground_below(SceneNode& zone, const PieceData& piece, int env_num);

// The booster's pad: a thin plate on the road at the bottom of its trigger, arrows scrolling.
void add_booster_pad(SceneNode& booster, glm::vec3 trigger_size);

}  // namespace vk
