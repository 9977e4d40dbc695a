// Time gates as arches a driver reads from afar: a pink arch with a fast-forward mark where the
// clock starts running fast (zone tag time2), a blue one with a rewind mark where it runs at its
// normal pace again (time1). Posts beside the road and the banner high above it, so the chase
// view passes under the gate rather than through it; the zone's collider stays as it is.
#pragma once

#include "engine/render/color.h"
#include "scenes/content/content_data.h"

namespace vk {

class SceneNode;

inline constexpr float kGateBannerBottom = 7.4f;  // metres above the road: well over the eye
inline constexpr float kGateBannerHeight = 1.8f;

// True for the zones that get a time gate.
bool is_time_gate(const PieceData& piece);

// The arch's colour: pink for the fast clock, blue for the normal one.
Color time_gate_colour(bool fast);

// Adds the arch under `zone` (a time1 or time2 zone built from `piece`). Looks only.
void add_time_gate(SceneNode& zone, const PieceData& piece);

}  // namespace vk
