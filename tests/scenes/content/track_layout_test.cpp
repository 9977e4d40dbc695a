// Tracks: a level's segments laid end to end land where the geometry says, the road is solid
// and drawn where the centre line runs, and every kind of broken track is refused with its
// segment and field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "scenes/content/content_builders.h"
#include "scenes/content/content_parsers.h"
#include "scenes/content/road_builder.h"
#include "scenes/content/road_mesh.h"
#include "scenes/content/track_layout.h"

namespace vk {
namespace {

using nlohmann::json;

// Up a slope, round a right-hand quarter bend, over a ramp and a gap, a booster, the finish.
json sample_track_level() {
    // Indexes count from 0 and include segments without a length, so the bend is 3, the booster 6,
    // the zone 8 and the finish 9. The tests edit segments and expect problem fields by these
    // indexes, so a segment added in the middle shifts them and the expected distances too.
    return json::parse(R"({
        "mode": 1, "number": 5, "name": "Test Track", "env": 1,
        "track": {
            "from": {"position": [0, 0, 0]},
            "width": 12,
            "segments": [
                {"type": "straight", "length": 40},
                {"type": "checkpoint"},
                {"type": "slope", "rise": 6, "length": 40},
                {"type": "bend", "angle": 90, "radius": 30, "bank": 10},
                {"type": "ramp", "height": 2, "length": 10},
                {"type": "gap", "length": 20, "drop": 2},
                {"type": "booster", "length": 10, "ride": 30, "end": 60},
                {"type": "straight", "length": 80},
                {"type": "zone", "tag": "time2"},
                {"type": "finish"}
            ]
        }
    })");
}

// Dumps the edited JSON back to text, because parse_level takes a level as text. The result is
// empty when the level is refused, and the reasons are in problems.
std::optional<LevelData> parse(const json& level, std::vector<ContentProblem>& problems) {
    return parse_level(level.dump(), "track.json", problems);
}

// Returns the first piece of that name, or null when there is none. The pointer goes into
// level.pieces, so it holds only while the level does.
const PieceData* piece_named(const LevelData& level, const std::string& name) {
    for (const PieceData& piece : level.pieces)
        if (piece.name == name) return &piece;
    return nullptr;
}

TEST(TrackLayout, SegmentsLandWhereTheGeometrySays) {
    std::vector<ContentProblem> problems;
    const auto level = parse(sample_track_level(), problems);
    ASSERT_TRUE(level) << (problems.empty() ? "" : problems[0].message());

    // 40 + 40 north, a right quarter turn of radius 30 (30 east, 30 north), then 10 + 20 + 10
    // + 80 east, 6 up the slope, 2 up the ramp and 2 down over the gap.
    EXPECT_NEAR(level->finish.position.x, 30.0f + 120.0f, 0.05f);
    // The slope leaves the road at 6 m, the ramp lifts it to 8 and the gap's drop of 2 brings it
    // back, so the finish stands at 6 again.
    EXPECT_NEAR(level->finish.position.y, 6.0f, 0.05f);
    EXPECT_NEAR(level->finish.position.z, 80.0f + 30.0f, 0.05f);
    EXPECT_NEAR(level->finish.rotation.y, 90.0f, 1e-3f);
    EXPECT_NEAR(level->start.position.z, 6.0f, 1e-3f) << "the start is a few metres in";

    // The start, every checkpoint and every course point off the gap are over the road.
    EXPECT_TRUE(over_road_strip(*level, level->start.position, 5.0f));
    // The number in a generated name is the index of the segment that asked for the piece: the
    // checkpoint is segment 1, and in the names further down the ramp is 4 and the zone 8.
    ASSERT_NE(piece_named(*level, "checkpoint_1"), nullptr);
    EXPECT_TRUE(over_road_strip(*level, piece_named(*level, "checkpoint_1")->pose.position, 5.0f));
    ASSERT_GT(level->course.size(), 20u);
    int off_road = 0;
    for (size_t i = 0; i < level->course.size(); ++i) {
        if (!over_road_strip(*level, level->course[i] + glm::vec3(0, 0.5f, 0), 2.0f)) ++off_road;
        if (i > 0) {
            const float step = glm::length(level->course[i] - level->course[i - 1]);
            EXPECT_LE(step, 22.5f) << "course point " << i;  // the gap and a metre each side
        }
    }
    EXPECT_EQ(off_road, 0) << "both ends of the gap are over road, nothing between is a point";
    // The bend ends at x = 30, z = 110 and the ramp takes 10 m more, so the gap runs from x = 40
    // to 60 and this point is over its middle.
    EXPECT_FALSE(over_road_strip(*level, {50.0f, 7.0f, 110.0f}, 5.0f)) << "the gap has no road";

    // The zones the segments ask for, and one lose zone under all of it.
    for (const char* name : {"ramp_zone_4", "air_bonus_4", "time2_zone_8"})
        EXPECT_NE(piece_named(*level, name), nullptr) << name;
    const PieceData* lose = piece_named(*level, "lose_floor");
    ASSERT_NE(lose, nullptr);
    EXPECT_LT(lose->pose.position.y + lose->size.y * 0.5f, -20.0f);
    for (const RoadStrip& road : level->roads) {
        const auto mesh = road_strip_mesh(road);
        ASSERT_NE(mesh, nullptr);
        for (const glm::vec3& p : mesh->positions) {
            ASSERT_LT(std::abs(p.x - lose->pose.position.x), lose->size.x * 0.5f);
            ASSERT_LT(std::abs(p.z - lose->pose.position.z), lose->size.z * 0.5f);
        }
    }

    // The booster rides the centre line ahead, lifted, and gives the car back over road.
    ASSERT_EQ(level->boosters.size(), 1u);
    const BoosterData& booster = level->boosters[0];
    ASSERT_FALSE(booster.path.empty());
    // The ride is 2 m above the road's height of 6. Its distances count from the far end of the
    // booster segment: 30 m east in the bend, 10 of ramp, 20 of gap and 10 of booster put that at
    // x = 70. A ride of 30 therefore ends at x = 100.
    EXPECT_NEAR(booster.path.back().position.y, 6.0f + 2.0f, 0.05f);
    EXPECT_NEAR(booster.path.back().position.x, 30.0f + 40.0f + 30.0f, 0.05f);
    EXPECT_TRUE(over_road_strip(*level, booster.end.position, 2.0f));

    // Without an end of its own, steering comes back 15 m past the ride.
    json no_end = sample_track_level();
    no_end["track"]["segments"][6].erase("end");
    const auto handed_back = parse(no_end, problems);
    ASSERT_TRUE(handed_back);
    EXPECT_NEAR(handed_back->boosters[0].end.position.x, 70.0f + 30.0f + 15.0f, 0.05f);
}

TEST(TrackLayout, RoadIsSolidUnderTheCentreLineAndMergesIntoOneDraw) {
    std::vector<ContentProblem> problems;
    const auto level = parse(sample_track_level(), problems);
    ASSERT_TRUE(level);
    Engine engine({.fixed_step = true});
    SceneNode* root = engine.create_node("level");
    build_level_geometry(*root, *level);
    engine.run_frame();

    int hits = 0;
    for (const glm::vec3& point : level->course) {
        RaycastHit hit;
        // The ray starts 5 m above the point and is 10 m long, so it finds a surface down to 5 m
        // below; the height check then demands one within 0.6 m. A miss ends the test, since there
        // is no hit left to check.
        ASSERT_TRUE(raycast(point + glm::vec3(0, 5, 0), {0, -1, 0}, 10.0f, hit))
            << "no road under " << point.x << " " << point.z;
        EXPECT_NEAR(hit.point.y, point.y, 0.6f);  // banked in the bend, the centre still holds
        ASSERT_NE(hit.node, nullptr);
        EXPECT_EQ(hit.node->tag(), "Ground");
        ++hits;
    }
    EXPECT_GT(hits, 20);
    EXPECT_EQ(engine.find_all_with_tag(kCoursePointTag).size(), level->course.size());
    for (MeshRenderer* renderer : engine.find_scripts<MeshRenderer>()) {
        // Other shapes are skipped; a Built renderer has to bring its own mesh, so that is checked
        // for presence before it is asked whether it is valid.
        if (renderer->shape != MeshShape::Built) continue;
        EXPECT_TRUE(renderer->static_geometry);
        EXPECT_TRUE(renderer->built_mesh && renderer->built_mesh->is_valid());
    }
}

// One way to break the sample track: change edits a fresh copy, field is the exact problem field
// expected, and reason is a part of its text. An empty reason matches any text, so those cases
// check the field alone.
struct BrokenTrack {
    const char* what;
    std::function<void(json&)> change;
    const char* field;
    const char* reason;
};

json& segments(json& level) {
    return level["track"]["segments"];
}

// Expected indexes are those after the change. The misspelt field is added beside the correct
// length, so a missing length is not what gets reported. The steep slope rises 30 m over 40 m, and
// the slope of -6 takes the road from height 0 to below it.
const BrokenTrack kBrokenTracks[] = {
    {"bend with a zero radius", [](json& l) { segments(l)[3]["radius"] = 0; },
     "track.segments[3].radius", "tighter than the road allows"},
    {"bend that turns nowhere", [](json& l) { segments(l)[3]["angle"] = 0; },
     "track.segments[3].angle", "must not be 0"},
    {"no finish", [](json& l) { segments(l).erase(segments(l).size() - 1); }, "track.segments",
     "no \"finish\" segment"},
    {"road after the finish",
     [](json& l) {
         segments(l).push_back(json{{"type", "straight"}, {"length", 10}});
     },
     "track.segments[10]", "after the finish"},
    {"unknown segment", [](json& l) { segments(l)[1]["type"] = "loop"; }, "track.segments[1].type",
     "not a segment type"},
    {"misspelt field", [](json& l) { segments(l)[0]["lenght"] = 4; }, "track.segments[0].lenght",
     ""},
    {"missing length", [](json& l) { segments(l)[0].erase("length"); }, "track.segments[0].length",
     ""},
    {"slope too steep", [](json& l) { segments(l)[2]["rise"] = 30; }, "track.segments[2].rise",
     "too steep"},
    {"booster ride past the finish",
     [](json& l) {
         // Only 80 m of road follow the booster, so a ride of 500 runs past the finish. The end
         // moves too, because an end short of the ride is a problem of its own, tested further
         // down.
         segments(l)[6]["ride"] = 500;
         segments(l)[6]["end"] = 600;
     },
     "track.segments[6].ride", "past the finish"},
    {"booster ending over the gap",
     [](json& l) {
         // Inserted right behind the booster, the gap covers the first 30 m past it, so a ride of
         // 10 and an end of 15 both fall inside it. The booster keeps index 6.
         segments(l).insert(segments(l).begin() + 7, json{{"type", "gap"}, {"length", 30}});
         segments(l)[6]["ride"] = 10;
         segments(l)[6]["end"] = 15;
     },
     "track.segments[6].end", "over a gap"},
    {"booster ending before its ride", [](json& l) { segments(l)[6]["end"] = 20; },
     "track.segments[6].end", "beyond the ride"},
    {"finish given twice",
     [](json& l) {
         l["finish"] = {{"position", {0, 0, 10}}};
     },
     "finish", "finishes at its \"finish\" segment"},
    {"start off the road",
     [](json& l) {
         l["start"] = {{"position", {80, 1, 0}}};
     },
     "start.position", "not over"},
    {"a track far too long for one level",
     [](json& l) {
         // Eight times 2000 m is 16000 m, over the limit of 12000 even before the sample's own
         // length counts.
         for (int i = 0; i < 8; ++i)
             segments(l).insert(segments(l).begin(), json{{"type", "straight"}, {"length", 2000}});
     },
     "track.segments", "at most 12000 m"},
    {"road under the land", [](json& l) { segments(l)[2]["rise"] = -6; }, "track.segments[2]",
     "keep it at or above 0"},
    {"road zone of a wrong kind", [](json& l) { segments(l)[8]["tag"] = "win"; },
     "track.segments[8].tag", "not a road zone"},
};

TEST(TrackLayout, BrokenTracksNameTheirSegmentAndField) {
    for (const BrokenTrack& c : kBrokenTracks) {
        SCOPED_TRACE(c.what);
        json level = sample_track_level();
        c.change(level);
        std::vector<ContentProblem> problems;
        EXPECT_FALSE(parse(level, problems).has_value());
        bool found = false;
        std::string all;
        for (const ContentProblem& problem : problems) {
            // One matching problem is enough: a change may cause others as well, and they are all
            // gathered for the failure message.
            found = found || (problem.field == c.field &&
                              problem.reason.find(c.reason) != std::string::npos);
            all += "\n  " + problem.message();
        }
        EXPECT_TRUE(found) << "expected " << c.field << ": ..." << c.reason << "; got" << all;
    }
}

// A booster carries the car across the ground at its own height, so over a gap it falls the whole
// way across: a ride over a gap its car cannot clear is refused, quicker legs or a deeper drop
// make it one the car clears.
TEST(TrackLayout, BoosterRidesOnlyOverGapsTheCarClears) {
    struct Ride {
        float gap, drop, leg_seconds;
        bool refused;
    };
    // The fall grows with the square of the time over the gap. From 6.2 m over a 40 m gap, 30 m
    // gives 6.2 * 9 / 16, about 3.5, and half the leg time gives a quarter, about 1.5. The car
    // clears the gap when it falls less than the drop, so with a drop of 0 even 20 m is refused.
    const Ride rides[] = {
        {40, 5.5f, 0.7f, true},                         // falls 6.2 m
        {45, 5.5f, 0.7f, true},   {20, 0, 0.7f, true},  // level beyond: any fall hits its edge
        {30, 5.5f, 0.7f, false},                        // falls 3.5 m
        {40, 5.5f, 0.35f, false},                       // twice as fast: falls 1.5 m
    };
    for (const Ride& ride : rides) {
        SCOPED_TRACE(std::to_string(ride.gap) + " m gap, " + std::to_string(ride.drop) +
                     " m drop, legs of " + std::to_string(ride.leg_seconds) + " s");
        json level = sample_track_level();
        // The longest gap here covers 10 to 55 m past the booster, so a ride of 75 and an end of
        // 90 lie beyond it, on the 80 m straight that follows.
        segments(level)[6]["ride"] = 75;
        segments(level)[6]["end"] = 90;
        segments(level)[6]["leg_seconds"] = ride.leg_seconds;
        segments(level).insert(segments(level).begin() + 7,
                               json{{"type", "straight"}, {"length", 10}});
        // A drop of 5.5 m takes the road from 6 m down to 0.5, so the rule that keeps a road at or
        // above 0 is not broken as well.
        segments(level).insert(segments(level).begin() + 8,
                               json{{"type", "gap"}, {"length", ride.gap}, {"drop", ride.drop}});
        std::vector<ContentProblem> problems;
        const bool loaded = parse(level, problems).has_value();
        std::string all;
        for (const ContentProblem& problem : problems)
            all += "\n  " + problem.message();
        EXPECT_EQ(loaded, !ride.refused) << all;
        if (!ride.refused) continue;
        // Exactly one problem shows that the ride is refused for the gap alone.
        ASSERT_EQ(problems.size(), 1u) << all;
        EXPECT_EQ(problems[0].field, "track.segments[6].ride");
        EXPECT_NE(problems[0].reason.find("gap the car cannot clear"), std::string::npos) << all;
    }
}

TEST(TrackLayout, CheckpointPieceOffTheRoadIsAProblem) {
    json level = sample_track_level();
    // The road finishes at x = 150, z = 110, so a gate at x = 300, z = 0 has none beneath it. The
    // track itself stays as it was.
    level["pieces"] = json::parse(R"([{"name": "stray_gate", "shape": "box",
        "position": [300, 2, 0], "size": [12, 4, 2], "tag": "checkPoint"}])");
    std::vector<ContentProblem> problems;
    EXPECT_FALSE(parse(level, problems).has_value());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].reason.find("checkpoint 'stray_gate' is not over road"),
              std::string::npos)
        << problems[0].message();
}

}  // namespace
}  // namespace vk
