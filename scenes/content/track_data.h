// A level's track as read from its file: the road as a list of segments from the start, each
// going on where the last one ended. track_layout turns it into road strips, zones and the centre
// line. See data/README.md for the segments and their fields.
#pragma once

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "scenes/content/content_data.h"

namespace vk {

enum class SegmentType {
    Straight,
    Bend,
    Slope,
    Ramp,
    Gap,
    Booster,
    Width,
    Checkpoint,
    Zone,
    Finish
};

struct TrackSegment {
    SegmentType type = SegmentType::Straight;
    float length = 0.0f;  // straight, slope, ramp, gap, booster pad, width change
    float angle = 0.0f;   // bend: degrees, right positive
    float radius = 0.0f;  // bend: metres to the centre line
    float bank = 0.0f;    // bend: degrees the road leans into the turn at its middle
    float rise = 0.0f;    // slope: metres up (negative: down), eased in and out
    float height = 0.0f;  // ramp: metres from its foot to its lip
    float drop = 0.0f;    // gap: metres the road beyond lies lower (negative: higher)
    float width = 0.0f;   // width: the road's new width
    std::string tag;      // zone: time1, time2 or XP
    float ride = 75.0f;   // booster: metres of track ahead the pad carries the car along
    float end = -1.0f;    // booster: metres ahead of the pad where normal driving comes back;
                          // below 0: just past the ride
    float lift = 2.0f;    // booster: metres above the road the carried car rides
    float leg_seconds = 0.7f;
    int rails = -1;  // -1: the track's setting; 0 none; 1 both sides
};

struct TrackData {
    Pose from;            // where the road's centre line begins, at its surface
    float width = 14.0f;  // metres
    bool rails = true;    // along road segments (never on ramps, and none over gaps)
    Color colour{0.36f, 0.38f, 0.41f, 1.0f};  // road tint
    Color ramp_colour{0.94f, 0.59f, 0.16f, 1.0f};
    std::vector<TrackSegment> segments;
};

}  // namespace vk
