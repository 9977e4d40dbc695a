// A level's "track": see data/README.md for the segments and their fields.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "scenes/content/track_layout.h"

namespace vk {

namespace {

constexpr size_t kMaxSegments = 512;
// Besides segment lengths this also caps a bend's radius and a booster's ride and end.
constexpr float kMaxLength = 2000.0f;
constexpr float kMaxCoordinate = 20000.0f;

// Pairs the word used in the file with the segment type it selects.
struct SegmentKind {
    std::string_view name;
    SegmentType type;
};

// Serves both the lookup in read_segment and the list in its error message. A new kind needs an
// entry here, a larger array size and a case in the switch that reads its fields.
constexpr std::array<SegmentKind, 10> kKinds = {{{"straight", SegmentType::Straight},
                                                 {"bend", SegmentType::Bend},
                                                 {"slope", SegmentType::Slope},
                                                 {"ramp", SegmentType::Ramp},
                                                 {"gap", SegmentType::Gap},
                                                 {"booster", SegmentType::Booster},
                                                 {"width", SegmentType::Width},
                                                 {"checkpoint", SegmentType::Checkpoint},
                                                 {"zone", SegmentType::Zone},
                                                 {"finish", SegmentType::Finish}}};

// Joins the names from the table, so the message follows it without a second list: "straight,
// bend, slope" and so on.
std::string kind_names() {
    std::string names;
    for (const SegmentKind& kind : kKinds)
        names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

// Writes segment.rails just when the file gives the field, as 1 or 0. Otherwise the value
// TrackSegment starts with stays, so leaving rails out need not mean the same as false.
void read_rails(const Json& value, const std::string& at, JsonFields& fields,
                TrackSegment& segment) {
    bool rails = false;
    if (fields.read(value, at, "rails", Need::Optional, rails)) segment.rails = rails ? 1 : 0;
}

// The type is read first because it decides which other fields are allowed. A missing or unknown
// type ends the read with nullopt, as there is no field list to check against. A bad value in a
// later field is reported, and the segment is still returned.
std::optional<TrackSegment> read_segment(const Json& value, const std::string& at,
                                         JsonFields& fields) {
    if (!value.is_object()) {
        fields.problem(at, "must be an object");
        return std::nullopt;
    }
    std::string type;
    if (!fields.read(value, at, "type", Need::Required, type, 32)) return std::nullopt;
    TrackSegment segment;
    bool known = false;
    for (const SegmentKind& kind : kKinds)
        if (kind.name == type) {
            segment.type = kind.type;
            known = true;
        }
    if (!known) {
        fields.problem(JsonFields::field_name(at, "type"),
                       "'" + type + "' is not a segment type (" + kind_names() + ")");
        return std::nullopt;
    }
    // Each case has its own list of known fields, so an "angle" on a straight is treated as
    // unknown instead of being quietly ignored.
    switch (segment.type) {
        case SegmentType::Straight:
            fields.only_known(value, at, {"type", "length", "rails"});
            fields.read(value, at, "length", Need::Required, segment.length, 1.0f, kMaxLength);
            read_rails(value, at, fields, segment);
            break;
        case SegmentType::Bend:
            fields.only_known(value, at, {"type", "angle", "radius", "bank", "rails"});
            // The sign gives the direction of the turn, and half a turn is the limit for one
            // segment; a longer curve takes several bends.
            fields.read(value, at, "angle", Need::Required, segment.angle, -180.0f, 180.0f);
            fields.read(value, at, "radius", Need::Required, segment.radius, 0.0f, kMaxLength);
            fields.read(value, at, "bank", Need::Optional, segment.bank, 0.0f, 35.0f);
            read_rails(value, at, fields, segment);
            break;
        case SegmentType::Slope:
            fields.only_known(value, at, {"type", "rise", "length", "rails"});
            // A negative rise goes downhill: -10 over a length of 100 ends 10 m lower.
            fields.read(value, at, "rise", Need::Required, segment.rise, -500.0f, 500.0f);
            fields.read(value, at, "length", Need::Required, segment.length, 1.0f, kMaxLength);
            read_rails(value, at, fields, segment);
            break;
        case SegmentType::Ramp:
            // Ramps take no "rails" field, unlike straights, bends and slopes.
            fields.only_known(value, at, {"type", "height", "length"});
            fields.read(value, at, "height", Need::Required, segment.height, 0.2f, 30.0f);
            fields.read(value, at, "length", Need::Required, segment.length, 1.0f, 200.0f);
            break;
        case SegmentType::Gap:
            fields.only_known(value, at, {"type", "length", "drop"});
            fields.read(value, at, "length", Need::Required, segment.length, 1.0f, 500.0f);
            fields.read(value, at, "drop", Need::Optional, segment.drop, -50.0f, 1000.0f);
            break;
        case SegmentType::Booster:
            // Set before the optional read below, so it stands when the file gives no length. The
            // same member serves several types with different defaults: 10 here and for a width
            // change, 2 for a zone.
            segment.length = 10.0f;
            fields.only_known(value, at,
                              {"type", "length", "ride", "end", "lift", "leg_seconds", "rails"});
            fields.read(value, at, "length", Need::Optional, segment.length, 2.0f, 100.0f);
            fields.read(value, at, "ride", Need::Optional, segment.ride, 5.0f, kMaxLength);
            fields.read(value, at, "end", Need::Optional, segment.end, 10.0f, kMaxLength);
            fields.read(value, at, "lift", Need::Optional, segment.lift, 0.0f, 30.0f);
            fields.read(value, at, "leg_seconds", Need::Optional, segment.leg_seconds, 0.05f,
                        10.0f);
            read_rails(value, at, fields, segment);
            break;
        case SegmentType::Width:
            segment.length = 10.0f;
            fields.only_known(value, at, {"type", "width", "length", "rails"});
            fields.read(value, at, "width", Need::Required, segment.width, 4.0f, 80.0f);
            fields.read(value, at, "length", Need::Optional, segment.length, 1.0f, kMaxLength);
            read_rails(value, at, fields, segment);
            break;
        // Neither takes a field besides its type, so any other is unknown.
        case SegmentType::Checkpoint:
        case SegmentType::Finish:
            fields.only_known(value, at, {"type"});
            break;
        case SegmentType::Zone:
            segment.length = 2.0f;
            fields.only_known(value, at, {"type", "tag", "length"});
            // The tag is compared once it has been read, so a missing tag does not bring a second
            // complaint. Zones such as "win" or "lose" are not accepted on the track; they can be
            // given as pieces.
            if (fields.read(value, at, "tag", Need::Required, segment.tag, 32) &&
                segment.tag != "time1" && segment.tag != "time2" && segment.tag != "XP")
                fields.problem(JsonFields::field_name(at, "tag"),
                               "'" + segment.tag + "' is not a road zone (time1, time2, XP)");
            fields.read(value, at, "length", Need::Optional, segment.length, 0.5f, 200.0f);
            break;
    }
    return segment;
}

}  // namespace

// Fills `out` and returns whether it may be laid. On false `out` can be partly filled and must not
// be used.
bool read_track(const Json& level, JsonFields& fields, TrackData& out) {
    const Json* track = fields.object(level, "", "track", Need::Optional);
    if (!track) return false;
    fields.only_known(*track, "track",
                      {"from", "width", "rails", "colour", "ramp_colour", "segments"});
    // Optional as a whole, but a "from" without a position is a problem. If it is left out, the
    // track starts at TrackData's own default.
    if (const Json* from = fields.object(*track, "track", "from", Need::Optional)) {
        fields.only_known(*from, "track.from", {"position", "yaw"});
        fields.read(*from, "track.from", "position", Need::Required, out.from.position,
                    -kMaxCoordinate, kMaxCoordinate);
        // Yaw is the one angle a file can set here, so pitch and roll cannot be given for the
        // start of the track.
        fields.read(*from, "track.from", "yaw", Need::Optional, out.from.rotation.y, -360.0f,
                    360.0f);
    }
    // The same 4 to 80 range as for a "width" segment, so a track can start at any width it could
    // later change to.
    fields.read(*track, "track", "width", Need::Optional, out.width, 4.0f, 80.0f);
    fields.read(*track, "track", "rails", Need::Optional, out.rails);
    fields.read_colour(*track, "track", "colour", Need::Optional, out.colour);
    fields.read_colour(*track, "track", "ramp_colour", Need::Optional, out.ramp_colour);
    const Json* segments = fields.array(*track, "track", "segments", Need::Required, kMaxSegments);
    if (!segments) return false;
    if (segments->empty()) fields.problem("track.segments", "needs at least one segment");
    // A segment that cannot be read is left out and the loop goes on, so mistakes further along
    // are reported too. The return below then keeps the shortened track from being laid.
    for (size_t i = 0; i < segments->size(); ++i)
        if (auto segment =
                read_segment((*segments)[i], "track.segments[" + std::to_string(i) + "]", fields))
            out.segments.push_back(std::move(*segment));
    // `fields` is shared with the whole level, so a problem found before the track, such as par
    // times in the wrong order, makes this false as well.
    return !fields.failed();
}

}  // namespace vk
