// Track layout: a level's segments laid out in level space. Each segment goes on from where the
// last one ended; the road becomes one strip a segment (its mesh is what is drawn and what the
// wheels drive on), rails along its edges where asked, and the segments' checkpoints, ramp and
// air zones, booster pads and timing zones become the level's usual pieces and boosters.
#pragma once

#include <glm/vec3.hpp>

#include "scenes/content/content_data.h"
#include "scenes/content/json_fields.h"
#include "scenes/content/track_data.h"

namespace vk {

// Reads the level's optional "track" object; false when there is none or it has problems.
bool read_track(const Json& level, JsonFields& fields, TrackData& out);

// Lays `track` into `level`: road strips, zones, boosters, one lose zone under the whole level
// (unless the level has its own), the centre line, the finish, and the start when `place_start`
// (a few metres along the road). Problems are noted as "track.segments[i].field".
void lay_track(const TrackData& track, bool place_start, LevelData& level, JsonFields& fields);

// Whether `point` is over a road strip's top (within `height` metres above it, or a metre under).
bool over_road_strip(const LevelData& level, glm::vec3 point, float height);

}  // namespace vk
