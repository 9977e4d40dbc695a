/*
 * Lays a level's track by walking its segments with one cursor (position, heading, width and
 * distance), so each segment starts where the last one stopped. The walk writes zones and segment
 * starts straight into the level, but only collects the strips, the centre-line points and the
 * booster requests. Once a finish has been reached, later passes turn these into boosters, road
 * and rail strips, the autopilot's course and a lose zone sized from the finished roads. Input
 * that cannot be laid is reported through the JsonFields. A separate query tests a point against
 * the road strips of a laid level.
 */
#include "scenes/content/track_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/physics_layers.h"
#include "scenes/content/road_mesh.h"

namespace vk {

namespace {

constexpr float kStraightStep = 10.0f;  // metres between cross-sections of a straight
constexpr float kSlopeStep = 4.0f;
// A bend takes whichever of these two limits gives more steps: the degrees rule on tight bends,
// the metres rule on wide ones.
constexpr float kBendStepMetres = 5.0f;
constexpr float kBendStepDegrees = 5.0f;
constexpr float kCourseSpacing = 6.0f;  // metres between the autopilot's points
constexpr float kRunOff = 40.0f;        // road past the finish, to stop on
constexpr float kLoseMargin = 120.0f;   // the lose zone reaches this far past the road
constexpr float kLoseBelow = 20.0f;     // its top, under the lowest road
constexpr float kMaxLevelSpan = 4900.0f;
constexpr float kMaxTrackLength = 12000.0f;  // metres of centre line
constexpr float kBoosterLeg = 25.0f;         // metres of ride between the pad's path points
constexpr float kHandBackAfterRide = 15.0f;  // metres past the ride, by default
constexpr float kStartIn = 6.0f;             // metres along the road to the default start
constexpr float kGravity = 9.81f;            // the race's pull, metres a second squared
constexpr float kGapClearance = 1.0f;        // metres a carried car must clear a gap's far edge by
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// A strip as it is laid, and whether rails run along it.
struct StripPlan : RoadStrip {
    bool rails = false;
};

// The centre line, road and gaps alike: what boosters ride and the autopilot follows.
struct LinePoint {
    glm::vec3 point{0.0f};
    float yaw = 0.0f;
    float distance = 0.0f;    // metres from the track's start
    bool road_before = true;  // the span from the point before lies over road
};

// A booster noted during the walk and resolved after it: its ride reaches over segments that are
// not laid yet when its pad is.
struct BoosterAsk {
    size_t segment = 0;
    std::string name;
    RoadSection pad_start;
    float length = 10.0f;
    float pad_end = 0.0f;  // centre-line distance at the pad's end
    TrackSegment data;
};

// The path that names a segment in problem messages, such as track.segments[3]; the index counts
// from 0.
std::string segment_at(size_t index) {
    return "track.segments[" + std::to_string(index) + "]";
}

// One decimal for messages: 12.34 becomes "12.3 m". snprintf cuts an oversized number short
// instead of running past the buffer.
std::string metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", value);
    return text;
}

// --- laying -------------------------------------------------------------------------------------

class TrackLayer {
public:
    // The line is seeded with the start point, so loops over it can begin at index 1 and read the
    // point before. Only the yaw of the track's pose is used; its other rotations are dropped.
    TrackLayer(const TrackData& track, LevelData& level, JsonFields& fields)
        : track_(track), level_(level), fields_(fields) {
        at_ = track.from.position;
        yaw_ = track.from.rotation.y;
        width_ = track.width;
        line_.push_back({at_, yaw_, 0.0f, true});
    }

    void lay(bool place_start) {
        // A file may ask for any length; the meshes grow with it, so the length is capped first.
        float length = 0.0f;
        // A bend's length is its arc: 90 degrees at a radius of 100 m counts as about 157 m.
        for (const TrackSegment& segment : track_.segments)
            length += segment.type == SegmentType::Bend
                          ? glm::radians(std::abs(segment.angle)) * segment.radius
                          : segment.length;
        if (length > kMaxTrackLength) {
            fields_.problem("track.segments",
                            "the track is " + std::to_string(static_cast<int>(length)) +
                                " m long: at most " +
                                std::to_string(static_cast<int>(kMaxTrackLength)) + " m");
            return;
        }
        // Taken before the walk, because the cursor moves away from the track's beginning: 6 m
        // along the first heading and 1 m above the surface.
        const Pose start_pose{at_ + forward_of_yaw(yaw_) * kStartIn + kUp, {0.0f, yaw_, 0.0f}};
        for (size_t i = 0; i < track_.segments.size(); ++i) {
            // Only the first segment after the finish is reported. The passes below still run,
            // since the track itself is complete.
            if (finished_) {
                fields_.problem(segment_at(i), "comes after the finish");
                break;
            }
            segment(i, track_.segments[i]);
        }
        // Without a finish there is no finish distance to bound the rides and the course, so the
        // passes below are skipped. Zones and segment starts written during the walk stay in the
        // level.
        if (!finished_) {
            fields_.problem("track.segments", "the track has no \"finish\" segment");
            return;
        }
        // The last strip is the run-off that the finish laid, so this marks the far end of the
        // whole road.
        if (!strips_.empty()) strips_.back().open_end = true;
        // The order matters from here on: boosters need the full centre line and the finish
        // distance, and the lose zone measures the roads that make_strips writes.
        for (const BoosterAsk& ask : boosters_)
            booster(ask);
        make_strips();
        make_course();
        if (place_start) level_.start = start_pose;
        add_lose_zone();
    }

private:
    bool rails_for(const TrackSegment& segment) const {
        return segment.rails < 0 ? track_.rails : segment.rails > 0;
    }

    // A new strip from here, named after its segment.
    StripPlan& begin_strip(const std::string& name, RoadKind kind, bool rails) {
        StripPlan plan;
        plan.name = name;
        plan.kind = kind;
        plan.rails = rails;
        // Only the first strip after a gap starts open, so the flag is used up here. It begins as
        // true, which gives the track's very first strip an open start too.
        plan.open_start = after_gap_;
        after_gap_ = false;
        plan.sections.push_back({at_, yaw_, 0.0f, width_, 0.0f});
        // The returned reference points into this vector and is good only until the next strip is
        // pushed. Callers therefore finish one strip before they begin another.
        strips_.push_back(std::move(plan));
        return strips_.back();
    }

    // Moves on to `next`, adding it to the strip and the centre line.
    void advance(StripPlan& plan, const RoadSection& next) {
        // Measured from the old cursor, so it must come before at_ is moved. It is the straight
        // chord: 5 degrees of a 50 m bend adds 4.362 m where the arc is 4.363 m. Line distances,
        // rides and course spacing all use this measure.
        const float step = glm::length(next.centre - at_);
        distance_ += step;
        RoadSection section = next;
        // `along` restarts at 0 in each strip, while distance_ runs on over the whole track.
        // Whatever the caller put in `along` is overwritten.
        section.along = plan.sections.back().along + step;
        plan.sections.push_back(section);
        at_ = next.centre;
        yaw_ = next.yaw;
        line_.push_back({at_, yaw_, distance_, true});
    }

    void straight(const std::string& name, float length, float to_width, bool rails) {
        StripPlan& plan = begin_strip(name, RoadKind::Road, rails);
        // Rounding up keeps each step at 10 m or less: 35 m gives 4 steps of 8.75 m. A length of 0
        // still gives one step, so the strip has two sections.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / kStraightStep)));
        // Start point and width are kept, because advance moves the cursor and each step is
        // measured from the start rather than from the step before.
        const glm::vec3 from = at_;
        const float from_width = width_;
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            advance(plan, {from + forward_of_yaw(yaw_) * (length * t), yaw_, 0.0f,
                           from_width + (to_width - from_width) * t});
        }
        // Set only after the loop: the strip's first section must have the old width to meet the
        // road before it.
        width_ = to_width;
    }

    void segment(size_t index, const TrackSegment& s) {
        const std::string at = segment_at(index);
        const std::string name = std::to_string(index);
        // Recorded before laying, so entry i is where segment i begins, even if that segment is
        // then rejected.
        level_.segment_starts.push_back({at_, {0.0f, yaw_, 0.0f}});
        lay_segment(index, at, name, s);
        // The land and the environment's props lie 22 m under y = 0: a road below 0 would run
        // into them.
        if (at_.y < -0.01f && !below_land_noted_) {
            // Reported once per track, at the first segment that ends below 0; otherwise every
            // later segment on low ground would repeat it. Floor rounds downwards, so a road at
            // -3.2 is reported as -4.
            below_land_noted_ = true;
            fields_.problem(at, "takes the road down to y = " +
                                    std::to_string(static_cast<int>(std::floor(at_.y))) +
                                    ": keep it at or above 0");
        }
    }

    void lay_segment(size_t index, const std::string& at, const std::string& name,
                     const TrackSegment& s) {
        // A segment that is rejected returns before it moves the cursor, so the next one joins on
        // where the last good one ended.
        switch (s.type) {
            case SegmentType::Straight:
                straight("road_" + name, s.length, width_, rails_for(s));
                break;
            case SegmentType::Width:
                straight("road_" + name, s.length, s.width, rails_for(s));
                break;
            case SegmentType::Bend:
                bend(at, name, s);
                break;
            case SegmentType::Slope: {
                // The eased curve is steepest at its middle, pi/2 times the average grade. At the
                // limit of 0.6 that is a grade of about 0.94, or 43 degrees.
                if (std::abs(s.rise) > s.length * 0.6f) {
                    fields_.problem(JsonFields::field_name(at, "rise"),
                                    "is too steep for its length (at most 0.6 of it)");
                    return;
                }
                StripPlan& plan = begin_strip("road_" + name, RoadKind::Road, rails_for(s));
                const int steps = std::max(2, static_cast<int>(std::ceil(s.length / kSlopeStep)));
                const glm::vec3 from = at_;
                for (int k = 1; k <= steps; ++k) {
                    const float t = static_cast<float>(k) / steps;
                    glm::vec3 point = from + forward_of_yaw(yaw_) * (s.length * t);
                    // A half cosine, level at both ends so the slope meets flat road without a
                    // kink. With a rise of 10 m the road is 0.95 m up at a fifth of the length and
                    // 5 m up at half. The length is measured along the ground, not along the
                    // surface.
                    point.y += s.rise * (1.0f - std::cos(t * glm::pi<float>())) * 0.5f;
                    advance(plan, {point, yaw_, 0.0f, width_});
                }
                break;
            }
            case SegmentType::Ramp:
                ramp(name, s);
                break;
            case SegmentType::Gap: {
                // A gap lays no sections. It opens the end of the strip before it, asks for an
                // open start on the next one and moves the cursor itself. The line gets a single
                // point whose span is marked as having no road. The distance follows the slanted
                // span: 12 m across with a drop of 5 m adds 13 m.
                if (!strips_.empty()) strips_.back().open_end = true;
                after_gap_ = true;
                at_ += forward_of_yaw(yaw_) * s.length;
                at_.y -= s.drop;
                distance_ += std::sqrt(s.length * s.length + s.drop * s.drop);
                line_.push_back({at_, yaw_, distance_, false});
                break;
            }
            case SegmentType::Booster: {
                BoosterAsk ask;
                ask.segment = index;
                ask.name = "booster_" + name;
                // The pad's start must be saved before straight() moves the cursor, and pad_end
                // read after it. The ride is then measured from the far end of the pad.
                ask.pad_start = {at_, yaw_, 0.0f, width_, 0.0f};
                ask.length = s.length;
                ask.data = s;
                straight("road_" + name, s.length, width_, rails_for(s));
                ask.pad_end = distance_;
                boosters_.push_back(ask);
                break;
            }
            case SegmentType::Checkpoint:
                // Checkpoints and zones are placed around the cursor and do not move it, so the
                // road carries on as if they were not there.
                zone("checkpoint_" + name, "checkPoint", 2.0f);
                break;
            case SegmentType::Zone:
                zone(s.tag + "_zone_" + name, s.tag, s.length);
                break;
            case SegmentType::Finish:
                level_.finish = {at_, {0.0f, yaw_, 0.0f}};
                // Stored before the run-off is laid, so that rides and the course are held to the
                // finish line and not to the end of the road.
                finish_distance_ = distance_;
                finished_ = true;
                straight("run_off", kRunOff, width_, track_.rails);
                break;
        }
    }

    void bend(const std::string& at, const std::string& name, const TrackSegment& s) {
        // Keeps the road's inner edge at least a metre from the pivot, so cross-sections do not
        // meet or fold over. A 14 m road needs a radius of 8 m.
        if (s.radius < width_ * 0.5f + 1.0f) {
            fields_.problem(JsonFields::field_name(at, "radius"),
                            "is tighter than the road allows (at least half its width and a "
                            "metre: " +
                                std::to_string(static_cast<int>(std::ceil(width_ * 0.5f + 1.0f))) +
                                " m)");
            return;
        }
        if (s.angle == 0.0f) {
            fields_.problem(JsonFields::field_name(at, "angle"), "must not be 0");
            return;
        }
        const float turn = s.angle > 0.0f ? 1.0f : -1.0f;
        const float arc = glm::radians(std::abs(s.angle)) * s.radius;
        // 90 degrees at 50 m asks for 18 steps by angle and 16 by its 78.5 m arc, so 18 are laid.
        // 30 degrees at 200 m asks for 6 by angle and 21 by arc, so 21 are laid.
        const int steps =
            std::max({2, static_cast<int>(std::ceil(std::abs(s.angle) / kBendStepDegrees)),
                      static_cast<int>(std::ceil(arc / kBendStepMetres))});
        // The pivot lies to the right for a right turn and to the left for a left one. Each point
        // is then found afresh from the pivot, so errors do not add up around the bend.
        const glm::vec3 pivot = at_ + right_of_yaw(yaw_) * (turn * s.radius);
        const float from_yaw = yaw_;
        StripPlan& plan = begin_strip("road_" + name, RoadKind::Road, rails_for(s));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            const float yaw = from_yaw + s.angle * t;
            glm::vec3 point = pivot - right_of_yaw(yaw) * (turn * s.radius);
            point.y = at_.y;
            // The lean comes in and goes out with the bend, so its ends meet flat road.
            const float lean = -turn * s.bank * std::sin(t * glm::pi<float>());
            advance(plan, {point, yaw, lean, width_});
        }
    }

    void ramp(const std::string& name, const TrackSegment& s) {
        const glm::vec3 foot = at_;
        StripPlan& plan = begin_strip("ramp_" + name, RoadKind::Ramp, false);
        // `plan` is the stored strip itself, so the rise set here reaches the level when
        // make_strips copies the strip.
        plan.rise = s.height;
        // Two sections are enough, as a ramp is one flat incline. The cursor stays at the lip, so
        // whatever follows starts at that height until a gap or slope brings it down.
        advance(plan,
                {foot + forward_of_yaw(yaw_) * s.length + kUp * s.height, yaw_, 0.0f, width_});
        // Over the ramp the car is boosted up it; past the lip it earns air points.
        PieceData boost = zone_piece("ramp_zone_" + name, "ramp");
        // The box stands on the foot's level and ends 3 m above the lip: a 4 m ramp gets a box 7 m
        // tall, centred 3.5 m up.
        boost.pose = {
            foot + forward_of_yaw(yaw_) * (s.length * 0.5f) + kUp * ((s.height + 3.0f) * 0.5f),
            {0.0f, yaw_, 0.0f}};
        boost.size = {width_, s.height + 3.0f, s.length};
        level_.pieces.push_back(boost);
        PieceData air = zone_piece("air_bonus_" + name, "XP");
        // The cursor is at the lip by now. Centred 7 m on and 14 m long, the box starts right at
        // the lip; it reaches from 2 m below the lip's height to 6 m above it.
        air.pose = {at_ + forward_of_yaw(yaw_) * 7.0f + kUp * 2.0f, {0.0f, yaw_, 0.0f}};
        air.size = {width_ + 4.0f, 8.0f, 14.0f};
        level_.pieces.push_back(air);
    }

    PieceData zone_piece(const std::string& name, const std::string& tag) const {
        PieceData piece;
        piece.name = name;
        piece.tag = tag;
        piece.trigger = true;
        piece.layer = layers::Trigger;
        piece.colour = Color(0.0f);
        return piece;
    }

    void zone(const std::string& name, const std::string& tag, float depth) {
        PieceData piece = zone_piece(name, tag);
        // Four metres tall and centred 2 m up, so the bottom face rests on the road, which
        // add_time_gate relies on. A depth of 0 is widened to half a metre so the trigger keeps
        // some volume.
        piece.pose = {at_ + kUp * 2.0f, {0.0f, yaw_, 0.0f}};
        piece.size = {width_, 4.0f, std::max(depth, 0.5f)};
        level_.pieces.push_back(piece);
    }

    // Where the centre line is `distance` metres from the start, and whether road is there.
    struct LineAt {
        glm::vec3 point{0.0f};
        float yaw = 0.0f;
        float pitch = 0.0f;  // degrees, nose down positive
        bool on_road = false;
        bool inside = false;  // within the line
    };

    LineAt line_at(float distance) const {
        LineAt out;
        for (size_t i = 1; i < line_.size(); ++i) {
            const LinePoint& a = line_[i - 1];
            const LinePoint& b = line_[i];
            // Takes the first span that reaches the distance, so a shared point belongs to the
            // span before it: a gap's near edge counts as road, its far edge does not. Past the
            // last point no span matches and `inside` stays false.
            if (distance > b.distance) continue;
            const float span = std::max(b.distance - a.distance, 1e-4f);
            const float t = std::clamp((distance - a.distance) / span, 0.0f, 1.0f);
            out.point = a.point + (b.point - a.point) * t;
            // A plain blend works because the walk adds up yaw without wrapping it: a bend may go
            // from 350 to 370, never from 350 to 10.
            out.yaw = a.yaw + (b.yaw - a.yaw) * t;
            const glm::vec3 d = b.point - a.point;
            const float run = std::sqrt(d.x * d.x + d.z * d.z);
            // Negated because nose down is positive: climbing 3 m over 4 m of ground gives about
            // -37 degrees.
            out.pitch = -glm::degrees(std::atan2(d.y, std::max(run, 1e-4f)));
            out.on_road = b.road_before;
            out.inside = true;
            return out;
        }
        return out;
    }

    // Every early return drops the booster from the level, while the road under its pad stays, as
    // it was laid during the walk.
    void booster(const BoosterAsk& ask) {
        const std::string at = segment_at(ask.segment);
        TrackSegment s = ask.data;
        // Steering comes back soon after the ride: a far hand-back at full throttle and no
        // steering can pin the car on a rail.
        if (s.end < 0.0f) s.end = s.ride + kHandBackAfterRide;
        if (s.end <= s.ride) {
            fields_.problem(JsonFields::field_name(at, "end"),
                            "must lie beyond the ride (more than " +
                                std::to_string(static_cast<int>(s.ride)) + " m)");
            return;
        }
        BoosterData booster;
        booster.name = ask.name;
        booster.pose = {
            ask.pad_start.centre + forward_of_yaw(ask.pad_start.yaw) * (ask.length * 0.5f) + kUp,
            {0.0f, ask.pad_start.yaw, 0.0f}};
        booster.size = {ask.pad_start.width, 2.0f, ask.length};
        booster.leg_seconds = s.leg_seconds;
        // The default ride of 75 m gives 3 legs, with points 25, 50 and 75 m past the pad. A ride
        // that is not a multiple of 25 m is split into equal legs.
        const int legs = std::max(1, static_cast<int>(std::round(s.ride / kBoosterLeg)));
        for (int k = 1; k <= legs; ++k) {
            const LineAt point = line_at(ask.pad_end + s.ride * k / legs);
            if (!point.inside || ask.pad_end + s.ride > finish_distance_) {
                fields_.problem(JsonFields::field_name(at, "ride"),
                                "carries the car past the finish");
                return;
            }
            booster.path.push_back({point.point + kUp * s.lift, {point.pitch, point.yaw, 0.0f}});
        }
        // The hand-back point lies on the road surface, without the ride's lift or pitch.
        const LineAt end = line_at(ask.pad_end + s.end);
        if (!end.inside || ask.pad_end + s.end > finish_distance_) {
            fields_.problem(JsonFields::field_name(at, "end"), "lies past the finish");
            return;
        }
        if (!end.on_road) {
            fields_.problem(JsonFields::field_name(at, "end"),
                            "lies over a gap: the ride must end over road");
            return;
        }
        if (!ride_clears_its_gaps(ask, s, legs)) return;
        booster.end = {end.point, {0.0f, end.yaw, 0.0f}};
        level_.boosters.push_back(std::move(booster));
    }

    // A ride carries the car across the ground only; its height stays the car's own, so over a
    // gap it falls for as long as the ride takes to cross. Its wheels must still clear the far
    // edge, with a metre to spare, or the car drops into the gap at full throttle.
    bool ride_clears_its_gaps(const BoosterAsk& ask, const TrackSegment& s, int legs) {
        // Each leg takes leg_seconds, so the defaults give 25 m in 0.7 s, about 35.7 m/s. A 20 m
        // gap then takes 0.56 s and costs 1.54 m of height, so the road beyond must lie at least
        // 2.54 m lower. A level gap is refused at any speed.
        const float speed = s.ride / static_cast<float>(legs) / s.leg_seconds;
        for (size_t i = 1; i < line_.size(); ++i) {
            const LinePoint& near_edge = line_[i - 1];
            const LinePoint& far_edge = line_[i];
            // Looks only at gaps whose near edge falls within the ride. One that begins before the
            // ride's end is judged over its full width, even if the ride stops above it.
            if (far_edge.road_before || near_edge.distance < ask.pad_end ||
                near_edge.distance >= ask.pad_end + s.ride)
                continue;
            const glm::vec3 d = far_edge.point - near_edge.point;
            const float across = std::sqrt(d.x * d.x + d.z * d.z);
            const float seconds = across / speed;
            const float fall = 0.5f * kGravity * seconds * seconds;
            const float drop = near_edge.point.y - far_edge.point.y;
            if (fall + kGapClearance <= drop) continue;
            fields_.problem(JsonFields::field_name(segment_at(ask.segment), "ride"),
                            "crosses a " + metres(across) +
                                " gap the car cannot clear: carried at its own height, it falls " +
                                metres(fall) + " on the way over and the road beyond lies only " +
                                metres(drop) + " lower (it needs " + metres(kGapClearance) +
                                " to spare)");
            return false;
        }
        return true;
    }

    void make_strips() {
        for (const StripPlan& plan : strips_) {
            if (plan.sections.size() < 2) continue;
            // Copying into a RoadStrip keeps the base part and leaves the plan's own `rails` flag
            // behind.
            RoadStrip road = plan;
            road.length = plan.sections.back().along;
            road.width = plan.sections.front().width;
            road.colour = plan.kind == RoadKind::Ramp ? track_.ramp_colour : track_.colour;
            level_.roads.push_back(road);
            if (!plan.rails) continue;
            RoadStrip rail;
            rail.name = plan.name + "_rails";
            rail.kind = RoadKind::Rail;
            rail.sections = plan.sections;
            rail.length = road.length;
            // The rail strip reuses the road's sections, and its `width` holds the rail's height.
            rail.width = kRailHeight;
            rail.colour = kWhite;
            level_.roads.push_back(rail);
        }
    }

    // The centre line to the finish, a point every few metres, and both ends of every gap.
    void make_course() {
        for (size_t i = 1; i < line_.size(); ++i) {
            const LinePoint& point = line_[i];
            // Stops a metre short of the finish, which also leaves the run-off out of the course.
            if (point.distance >= finish_distance_ - 1.0f) break;
            const bool gap_edge =
                !point.road_before || (i + 1 < line_.size() && !line_[i + 1].road_before);
            const float since =
                level_.course.empty() ? point.distance : point.distance - last_course_distance_;
            // Points are picked from the line, not placed between its points, so the spacing is 6
            // m or more: slope steps of 4 m give one about every 8 m. Gap edges are kept however
            // close they are, so the course does not cut across a brink.
            if (gap_edge || since >= kCourseSpacing) {
                // A gap's edges are kept a metre back on the road, not on the brink.
                glm::vec3 at = point.point;
                if (!point.road_before)
                    at += forward_of_yaw(point.yaw);
                else if (gap_edge)
                    at -= forward_of_yaw(point.yaw);
                level_.course.push_back(at);
                last_course_distance_ = point.distance;
            }
        }
    }

    void add_lose_zone() {
        // A lose zone already among the level's pieces takes the place of this one.
        for (const PieceData& piece : level_.pieces)
            if (piece.tag == "lose") return;
        glm::vec3 low(1e9f), high(-1e9f);
        for (const RoadStrip& road : level_.roads)
            for (const RoadSection& section : road.sections)
                for (const glm::vec3 p : {section.left_edge(), section.right_edge()}) {
                    // Grown by the rail's width and height and the road's thickness, so the box
                    // covers the solid parts and not just the driving surface.
                    low = glm::min(low, p - glm::vec3(kRailWidth, kRoadThickness, kRailWidth));
                    high = glm::max(high, p + glm::vec3(kRailWidth, kRailHeight, kRailWidth));
                }
        if (level_.roads.empty()) return;
        PieceData lose = zone_piece("lose_floor", "lose");
        const glm::vec3 span = high - low;
        lose.size = {span.x + kLoseMargin * 2.0f, 10.0f, span.z + kLoseMargin * 2.0f};
        // The land (and the environment's props on it) lies 22 m under y = 0 at least: a track
        // that stays high keeps its land there.
        const float floor = std::min(low.y, -1.0f) - kLoseBelow - 5.0f;
        // The box is 10 m tall, so its centre is 5 m under its top. For a track whose lowest point
        // is at y = 30 the centre lies at -26 and the top at -21; add_ground_below then puts the
        // land a metre lower, at -22.
        lose.pose = {{(low.x + high.x) * 0.5f, floor, (low.z + high.z) * 0.5f}, {0.0f, 0.0f, 0.0f}};
        // The margin counts as well: with 120 m on each side, the roads themselves may span 4660
        // m.
        if (std::max(lose.size.x, lose.size.z) > kMaxLevelSpan) {
            fields_.problem("track", "spreads over more than " +
                                         std::to_string(static_cast<int>(kMaxLevelSpan)) +
                                         " m: too big for one level");
            return;
        }
        level_.pieces.push_back(lose);
    }

    const TrackData& track_;
    LevelData& level_;
    JsonFields& fields_;
    glm::vec3 at_{0.0f};
    float yaw_ = 0.0f;
    float width_ = 14.0f;
    float distance_ = 0.0f;
    float finish_distance_ = 0.0f;
    float last_course_distance_ = 0.0f;
    bool after_gap_ = true;  // the first strip's start shows its end face
    bool finished_ = false;
    bool below_land_noted_ = false;
    std::vector<StripPlan> strips_;
    // Distances never decrease along this list; line_at depends on that to stop at the first span
    // that fits.
    std::vector<LinePoint> line_;
    std::vector<BoosterAsk> boosters_;
};

}  // namespace

// Uses a new layer for each call, so no cursor state carries over. Results are appended to the
// level's lists, so laying twice into one level would add everything twice.
void lay_track(const TrackData& track, bool place_start, LevelData& level, JsonFields& fields) {
    TrackLayer(track, level, fields).lay(place_start);
}

namespace {

// Whether `point` lies over triangle a-b-c on the map; then `surface` is the triangle's height
// there.
bool over_triangle(glm::vec3 point, glm::vec3 a, glm::vec3 b, glm::vec3 c, float& surface) {
    // Twice the triangle's signed area on the map. Near zero it is a sliver or stands upright, and
    // the divisions below would blow up.
    const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::abs(det) < 1e-6f) return false;
    // The weights say how close the point is to each corner, and they add up to 1. Dividing by the
    // signed area makes them come out the same for either winding.
    const float wa = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / det;
    const float wb = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / det;
    const float wc = 1.0f - wa - wb;
    // A negative weight means the point is outside. Zero counts as inside, so a point on an edge
    // shared by two triangles is not lost between them.
    if (wa < 0.0f || wb < 0.0f || wc < 0.0f) return false;
    // Weights of 0.5, 0.25 and 0.25 on corners at heights 0, 4 and 8 give a surface of 3.
    surface = wa * a.y + wb * b.y + wc * c.y;
    return true;
}

}  // namespace

bool over_road_strip(const LevelData& level, glm::vec3 point, float height) {
    for (const RoadStrip& road : level.roads) {
        // Rails repeat the road's sections, so testing them would only repeat the same answer.
        if (road.kind == RoadKind::Rail) continue;
        for (size_t k = 0; k + 1 < road.sections.size(); ++k) {
            // The top between two sections, as the road mesh splits it.
            const glm::vec3 l0 = road.sections[k].left_edge(), r0 = road.sections[k].right_edge();
            const glm::vec3 l1 = road.sections[k + 1].left_edge();
            const glm::vec3 r1 = road.sections[k + 1].right_edge();
            float surface = 0.0f;
            // A point over the strip but outside the height band does not end the search, so a
            // road passing under or over another is still found. With a surface at 10 and a height
            // of 3, y from 9 to 13 counts.
            if (over_triangle(point, l0, l1, r0, surface) ||
                over_triangle(point, r0, l1, r1, surface))
                if (point.y >= surface - 1.0f && point.y <= surface + height) return true;
        }
    }
    return false;
}

}  // namespace vk
