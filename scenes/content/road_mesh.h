// Road meshes: a laid track's strip as triangles, made when a race builds the level. A road is a
// slab: its top shades smoothly over bends and slopes, its sides, bottom and open ends are flat.
// Rails run along both edges: an inner face the car meets, a top and an outer face.
#pragma once

#include <memory>

#include "engine/render/built_mesh.h"
#include "scenes/content/content_data.h"

namespace vk {

inline constexpr float kRoadThickness = 1.0f;  // the slab, seen from below on a jump
inline constexpr float kRailHeight = 0.9f;     // above the road's edge
inline constexpr float kRailWidth = 0.5f;      // outwards from the edge

// The strip's mesh in level space: a slab for a road or a ramp, both rails for a rail strip.
// None for a strip of fewer than two sections.
std::shared_ptr<const BuiltMesh> road_strip_mesh(const RoadStrip& strip);

}  // namespace vk
