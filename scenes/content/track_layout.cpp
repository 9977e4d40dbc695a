#include "scenes/content/track_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/physics_layers.h"

namespace vk {

namespace {

constexpr float kThickness = 1.0f;      // the road slab, seen from below on a jump
constexpr float kRailHeight = 0.9f;     // above the road's edge
constexpr float kRailWidth = 0.5f;      // outwards from the edge
constexpr float kStraightStep = 10.0f;  // metres between cross-sections of a straight
constexpr float kSlopeStep = 4.0f;
constexpr float kBendStepMetres = 5.0f;
constexpr float kBendStepDegrees = 5.0f;
constexpr float kCourseSpacing = 6.0f;  // metres between the autopilot's points
constexpr float kRunOff = 40.0f;        // road past the finish, to stop on
constexpr float kLoseMargin = 120.0f;   // the lose zone reaches this far past the road
constexpr float kLoseBelow = 20.0f;     // its top, under the lowest road
constexpr float kMaxLevelSpan = 4900.0f;
constexpr float kMaxTrackLength = 12000.0f;  // metres of centre line
constexpr float kBoosterLeg = 25.0f;
constexpr float kHandBackAfterRide =
    15.0f;                        // metres         // metres of ride between the pad's path points
constexpr float kStartIn = 6.0f;  // metres along the road to the default start
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::vec3 forward_of(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0.0f, std::cos(r)};
}

glm::vec3 right_of(float yaw) {
    const float r = glm::radians(yaw);
    return {std::cos(r), 0.0f, -std::sin(r)};
}

// One cross-section of the road: its centre at the surface, heading, lean and width.
struct Section {
    glm::vec3 centre{0.0f};
    float yaw = 0.0f;
    float bank = 0.0f;  // degrees; positive raises the right edge
    float width = 14.0f;
    float along = 0.0f;  // metres from the strip's first section

    glm::vec3 right() const {
        const float b = glm::radians(bank);
        return right_of(yaw) * std::cos(b) + kUp * std::sin(b);
    }
    glm::vec3 up() const {
        const float b = glm::radians(bank);
        return kUp * std::cos(b) - right_of(yaw) * std::sin(b);
    }
};

struct StripPlan {
    std::string name;
    RoadKind kind = RoadKind::Road;
    std::vector<Section> sections;
    bool rails = false;
    bool open_start = false;  // the slab's end faces show: a gap or the track's end lies there
    bool open_end = false;
    float rise = 0.0f;  // a ramp's height, for its look
};

// The centre line, road and gaps alike: what boosters ride and the autopilot follows.
struct LinePoint {
    glm::vec3 point{0.0f};
    float yaw = 0.0f;
    float distance = 0.0f;    // metres from the track's start
    bool road_before = true;  // the span from the point before lies over road
};

struct BoosterAsk {
    size_t segment = 0;
    std::string name;
    Section pad_start;
    float length = 10.0f;
    float pad_end = 0.0f;  // centre-line distance at the pad's end
    TrackSegment data;
};

std::string segment_at(size_t index) {
    return "track.segments[" + std::to_string(index) + "]";
}

// --- meshes -------------------------------------------------------------------------------------

void reserve(BuiltMesh& mesh, size_t vertices, size_t indices) {
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.indices.reserve(indices);
}

void push_vertex(BuiltMesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

// Two triangles from a0-b0 to a1-b1, wound so they face `facing`.
void push_quad(BuiltMesh& mesh, uint32_t a0, uint32_t b0, uint32_t a1, uint32_t b1,
               glm::vec3 facing) {
    const glm::vec3 pa = mesh.positions[a0];
    const glm::vec3 n = glm::cross(mesh.positions[a1] - pa, mesh.positions[b0] - pa);
    if (glm::dot(n, facing) >= 0.0f)
        mesh.indices.insert(mesh.indices.end(), {a0, a1, b0, b0, a1, b1});
    else
        mesh.indices.insert(mesh.indices.end(), {a0, b0, a1, b0, b1, a1});
}

// A band of quads between two rows of points, one pair a section, facing `facing[k]`.
void push_band(BuiltMesh& mesh, const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
               const std::vector<glm::vec3>& facing, const std::vector<glm::vec2>& uv_a,
               const std::vector<glm::vec2>& uv_b) {
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (size_t k = 0; k < a.size(); ++k) {
        push_vertex(mesh, a[k], facing[k], uv_a[k]);
        push_vertex(mesh, b[k], facing[k], uv_b[k]);
    }
    for (uint32_t k = 0; k + 1 < a.size(); ++k) {
        const uint32_t at = first + k * 2;
        push_quad(mesh, at, at + 1, at + 2, at + 3, facing[k]);
    }
}

void push_cap(BuiltMesh& mesh, glm::vec3 top_left, glm::vec3 top_right, glm::vec3 down,
              glm::vec3 facing) {
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    push_vertex(mesh, top_left, facing, {0.0f, 0.0f});
    push_vertex(mesh, top_left + down, facing, {0.0f, 0.0f});
    push_vertex(mesh, top_right, facing, {1.0f, 0.0f});
    push_vertex(mesh, top_right + down, facing, {1.0f, 0.0f});
    push_quad(mesh, first, first + 1, first + 2, first + 3, facing);
}

// The road slab: its top shades smoothly over bends and slopes; sides, bottom and open ends are
// flat.
std::shared_ptr<BuiltMesh> slab_mesh(const StripPlan& plan) {
    auto mesh = std::make_shared<BuiltMesh>();
    const std::vector<Section>& s = plan.sections;
    const size_t n = s.size();
    reserve(*mesh, n * 8 + 8, n * 24 + 12);  // four bands and two caps
    const float length = std::max(s.back().along, 0.01f);
    std::vector<glm::vec3> left(n), right(n), left_low(n), right_low(n);
    std::vector<glm::vec3> top(n), out_left(n), out_right(n), below(n);
    std::vector<glm::vec2> uv_left(n), uv_right(n), uv_side(n);
    for (size_t k = 0; k < n; ++k) {
        const glm::vec3 half = s[k].right() * (s[k].width * 0.5f);
        const glm::vec3 down = -s[k].up() * kThickness;
        left[k] = s[k].centre - half;
        right[k] = s[k].centre + half;
        left_low[k] = left[k] + down;
        right_low[k] = right[k] + down;
        const glm::vec3 ahead = s[std::min(k + 1, n - 1)].centre - s[k > 0 ? k - 1 : 0].centre;
        const glm::vec3 along =
            glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : forward_of(s[k].yaw);
        top[k] = glm::normalize(glm::cross(along, s[k].right()));
        out_left[k] = -s[k].right();
        out_right[k] = s[k].right();
        below[k] = -top[k];
        const float v = s[k].along / length;
        uv_left[k] = {0.0f, v};
        uv_right[k] = {1.0f, v};
        uv_side[k] = {0.25f, v};  // the plain asphalt between the edge line and the dashes
    }
    push_band(*mesh, left, right, top, uv_left, uv_right);
    push_band(*mesh, left, left_low, out_left, uv_side, uv_side);
    push_band(*mesh, right, right_low, out_right, uv_side, uv_side);
    push_band(*mesh, left_low, right_low, below, uv_side, uv_side);
    if (plan.open_start)
        push_cap(*mesh, left[0], right[0], left_low[0] - left[0], -forward_of(s[0].yaw));
    if (plan.open_end)
        push_cap(*mesh, left[n - 1], right[n - 1], left_low[n - 1] - left[n - 1],
                 forward_of(s[n - 1].yaw));
    return mesh;
}

// Rails on both edges: an inner face the car meets, a top and an outer face down to the slab's
// bottom. The texture runs along them (u) and across their faces (v).
std::shared_ptr<BuiltMesh> rail_mesh(const StripPlan& plan) {
    auto mesh = std::make_shared<BuiltMesh>();
    const std::vector<Section>& s = plan.sections;
    const size_t n = s.size();
    reserve(*mesh, n * 12, n * 36);  // three bands a side
    const float length = std::max(s.back().along, 0.01f);
    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> foot(n), crest_in(n), crest_out(n), bottom_out(n);
        std::vector<glm::vec3> inwards(n), upwards(n), outwards(n);
        std::vector<glm::vec2> uv0(n), uv1(n);
        for (size_t k = 0; k < n; ++k) {
            const glm::vec3 r = s[k].right() * side;
            const glm::vec3 up = s[k].up();
            foot[k] = s[k].centre + r * (s[k].width * 0.5f);
            crest_in[k] = foot[k] + up * kRailHeight;
            crest_out[k] = crest_in[k] + r * kRailWidth;
            bottom_out[k] = foot[k] + r * kRailWidth - up * kThickness;
            inwards[k] = -r;
            upwards[k] = up;
            outwards[k] = r;
            uv0[k] = {s[k].along / length, 0.0f};
            uv1[k] = {s[k].along / length, 1.0f};
        }
        push_band(*mesh, foot, crest_in, inwards, uv0, uv1);
        push_band(*mesh, crest_in, crest_out, upwards, uv1, uv0);
        push_band(*mesh, crest_out, bottom_out, outwards, uv1, uv0);
    }
    return mesh;
}

// --- laying -------------------------------------------------------------------------------------

class TrackLayer {
public:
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
        const Pose start_pose{at_ + forward_of(yaw_) * kStartIn + kUp, {0.0f, yaw_, 0.0f}};
        for (size_t i = 0; i < track_.segments.size(); ++i) {
            if (finished_) {
                fields_.problem(segment_at(i), "comes after the finish");
                break;
            }
            segment(i, track_.segments[i]);
        }
        if (!finished_) {
            fields_.problem("track.segments", "the track has no \"finish\" segment");
            return;
        }
        if (!strips_.empty()) strips_.back().open_end = true;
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
        plan.open_start = after_gap_;
        after_gap_ = false;
        plan.sections.push_back({at_, yaw_, 0.0f, width_, 0.0f});
        strips_.push_back(std::move(plan));
        return strips_.back();
    }

    // Moves on to `next`, adding it to the strip and the centre line.
    void advance(StripPlan& plan, const Section& next) {
        const float step = glm::length(next.centre - at_);
        distance_ += step;
        Section section = next;
        section.along = plan.sections.back().along + step;
        plan.sections.push_back(section);
        at_ = next.centre;
        yaw_ = next.yaw;
        line_.push_back({at_, yaw_, distance_, true});
    }

    void straight(const std::string& name, float length, float to_width, bool rails) {
        StripPlan& plan = begin_strip(name, RoadKind::Road, rails);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / kStraightStep)));
        const glm::vec3 from = at_;
        const float from_width = width_;
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            advance(plan, {from + forward_of(yaw_) * (length * t), yaw_, 0.0f,
                           from_width + (to_width - from_width) * t});
        }
        width_ = to_width;
    }

    void segment(size_t index, const TrackSegment& s) {
        const std::string at = segment_at(index);
        const std::string name = std::to_string(index);
        level_.segment_starts.push_back({at_, {0.0f, yaw_, 0.0f}});
        lay_segment(index, at, name, s);
        // The land and the environment's props lie 22 m under y = 0: a road below 0 would run
        // into them.
        if (at_.y < -0.01f && !below_land_noted_) {
            below_land_noted_ = true;
            fields_.problem(at, "takes the road down to y = " +
                                    std::to_string(static_cast<int>(std::floor(at_.y))) +
                                    ": keep it at or above 0");
        }
    }

    void lay_segment(size_t index, const std::string& at, const std::string& name,
                     const TrackSegment& s) {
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
                    glm::vec3 point = from + forward_of(yaw_) * (s.length * t);
                    point.y += s.rise * (1.0f - std::cos(t * glm::pi<float>())) * 0.5f;
                    advance(plan, {point, yaw_, 0.0f, width_});
                }
                break;
            }
            case SegmentType::Ramp:
                ramp(name, s);
                break;
            case SegmentType::Gap: {
                if (!strips_.empty()) strips_.back().open_end = true;
                after_gap_ = true;
                at_ += forward_of(yaw_) * s.length;
                at_.y -= s.drop;
                distance_ += std::sqrt(s.length * s.length + s.drop * s.drop);
                line_.push_back({at_, yaw_, distance_, false});
                break;
            }
            case SegmentType::Booster: {
                BoosterAsk ask;
                ask.segment = index;
                ask.name = "booster_" + name;
                ask.pad_start = {at_, yaw_, 0.0f, width_, 0.0f};
                ask.length = s.length;
                ask.data = s;
                straight("road_" + name, s.length, width_, rails_for(s));
                ask.pad_end = distance_;
                boosters_.push_back(ask);
                break;
            }
            case SegmentType::Checkpoint:
                zone("checkpoint_" + name, "checkPoint", 2.0f);
                break;
            case SegmentType::Zone:
                zone(s.tag + "_zone_" + name, s.tag, s.length);
                break;
            case SegmentType::Finish:
                level_.finish = {at_, {0.0f, yaw_, 0.0f}};
                finish_distance_ = distance_;
                finished_ = true;
                straight("run_off", kRunOff, width_, track_.rails);
                break;
        }
    }

    void bend(const std::string& at, const std::string& name, const TrackSegment& s) {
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
        const int steps =
            std::max({2, static_cast<int>(std::ceil(std::abs(s.angle) / kBendStepDegrees)),
                      static_cast<int>(std::ceil(arc / kBendStepMetres))});
        const glm::vec3 pivot = at_ + right_of(yaw_) * (turn * s.radius);
        const float from_yaw = yaw_;
        StripPlan& plan = begin_strip("road_" + name, RoadKind::Road, rails_for(s));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            const float yaw = from_yaw + s.angle * t;
            glm::vec3 point = pivot - right_of(yaw) * (turn * s.radius);
            point.y = at_.y;
            // The lean comes in and goes out with the bend, so its ends meet flat road.
            const float lean = -turn * s.bank * std::sin(t * glm::pi<float>());
            advance(plan, {point, yaw, lean, width_});
        }
    }

    void ramp(const std::string& name, const TrackSegment& s) {
        const glm::vec3 foot = at_;
        StripPlan& plan = begin_strip("ramp_" + name, RoadKind::Ramp, false);
        plan.rise = s.height;
        advance(plan, {foot + forward_of(yaw_) * s.length + kUp * s.height, yaw_, 0.0f, width_});
        // Over the ramp the car is boosted up it; past the lip it earns air points.
        PieceData boost = zone_piece("ramp_zone_" + name, "ramp");
        boost.pose = {
            foot + forward_of(yaw_) * (s.length * 0.5f) + kUp * ((s.height + 3.0f) * 0.5f),
            {0.0f, yaw_, 0.0f}};
        boost.size = {width_, s.height + 3.0f, s.length};
        level_.pieces.push_back(boost);
        PieceData air = zone_piece("air_bonus_" + name, "XP");
        air.pose = {at_ + forward_of(yaw_) * 7.0f + kUp * 2.0f, {0.0f, yaw_, 0.0f}};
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
            if (distance > b.distance) continue;
            const float span = std::max(b.distance - a.distance, 1e-4f);
            const float t = std::clamp((distance - a.distance) / span, 0.0f, 1.0f);
            out.point = a.point + (b.point - a.point) * t;
            out.yaw = a.yaw + (b.yaw - a.yaw) * t;
            const glm::vec3 d = b.point - a.point;
            const float run = std::sqrt(d.x * d.x + d.z * d.z);
            out.pitch = -glm::degrees(std::atan2(d.y, std::max(run, 1e-4f)));
            out.on_road = b.road_before;
            out.inside = true;
            return out;
        }
        return out;
    }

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
            ask.pad_start.centre + forward_of(ask.pad_start.yaw) * (ask.length * 0.5f) + kUp,
            {0.0f, ask.pad_start.yaw, 0.0f}};
        booster.size = {ask.pad_start.width, 2.0f, ask.length};
        booster.leg_seconds = s.leg_seconds;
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
        booster.end = {end.point, {0.0f, end.yaw, 0.0f}};
        level_.boosters.push_back(std::move(booster));
    }

    void make_strips() {
        for (const StripPlan& plan : strips_) {
            if (plan.sections.size() < 2) continue;
            const float length = plan.sections.back().along;
            RoadStrip road;
            road.name = plan.name;
            road.kind = plan.kind;
            road.mesh = slab_mesh(plan);
            road.length = length;
            road.width = plan.sections.front().width;
            road.rise = plan.rise;
            road.colour = plan.kind == RoadKind::Ramp ? track_.ramp_colour : track_.colour;
            level_.roads.push_back(road);
            if (!plan.rails) continue;
            RoadStrip rail;
            rail.name = plan.name + "_rails";
            rail.kind = RoadKind::Rail;
            rail.mesh = rail_mesh(plan);
            rail.length = length;
            rail.width = kRailHeight;
            rail.colour = kWhite;
            level_.roads.push_back(rail);
        }
    }

    // The centre line to the finish, a point every few metres, and both ends of every gap.
    void make_course() {
        for (size_t i = 1; i < line_.size(); ++i) {
            const LinePoint& point = line_[i];
            if (point.distance >= finish_distance_ - 1.0f) break;
            const bool gap_edge =
                !point.road_before || (i + 1 < line_.size() && !line_[i + 1].road_before);
            const float since =
                level_.course.empty() ? point.distance : point.distance - last_course_distance_;
            if (gap_edge || since >= kCourseSpacing) {
                // A gap's edges are kept a metre back on the road, not on the brink.
                glm::vec3 at = point.point;
                if (!point.road_before)
                    at += forward_of(point.yaw);
                else if (gap_edge)
                    at -= forward_of(point.yaw);
                level_.course.push_back(at);
                last_course_distance_ = point.distance;
            }
        }
    }

    void add_lose_zone() {
        for (const PieceData& piece : level_.pieces)
            if (piece.tag == "lose") return;
        glm::vec3 low(1e9f), high(-1e9f);
        for (const RoadStrip& road : level_.roads)
            for (const glm::vec3& p : road.mesh->positions) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        if (level_.roads.empty()) return;
        PieceData lose = zone_piece("lose_floor", "lose");
        const glm::vec3 span = high - low;
        lose.size = {span.x + kLoseMargin * 2.0f, 10.0f, span.z + kLoseMargin * 2.0f};
        // The land (and the environment's props on it) lies 22 m under y = 0 at least: a track
        // that stays high keeps its land there.
        const float floor = std::min(low.y, -1.0f) - kLoseBelow - 5.0f;
        lose.pose = {{(low.x + high.x) * 0.5f, floor, (low.z + high.z) * 0.5f}, {0.0f, 0.0f, 0.0f}};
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
    std::vector<LinePoint> line_;
    std::vector<BoosterAsk> boosters_;
};

}  // namespace

void lay_track(const TrackData& track, bool place_start, LevelData& level, JsonFields& fields) {
    TrackLayer(track, level, fields).lay(place_start);
}

bool over_road_strip(const LevelData& level, glm::vec3 point, float height) {
    for (const RoadStrip& road : level.roads) {
        if (road.kind == RoadKind::Rail || !road.mesh) continue;
        const BuiltMesh& mesh = *road.mesh;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]];
            const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
            const glm::vec3 normal = glm::cross(b - a, c - a);
            if (normal.y <= 0.0f) continue;  // only the top faces
            // Barycentric on the map, then the surface's height there.
            const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::abs(det) < 1e-6f) continue;
            const float wa = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / det;
            const float wb = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / det;
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
            const float surface = wa * a.y + wb * b.y + wc * c.y;
            if (point.y >= surface - 1.0f && point.y <= surface + height) return true;
        }
    }
    return false;
}

}  // namespace vk
