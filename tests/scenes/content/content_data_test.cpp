// The content in data/: every file loads clean, and the levels, environments and cars carry what
// the game relies on (fixed fog looks, distinct cars, the parts every level needs).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/render_settings.h"
#include "engine/scene_node.h"
#include "scenes/content/load_content.h"

namespace vk {
namespace {

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

TEST(ContentData, EveryFileLoadsWithoutProblems) {
    const Content& content = data_content();
    for (const ContentProblem& problem : content.problems)
        ADD_FAILURE() << problem.message();
    EXPECT_EQ(content.environments.size(), 4u);
    EXPECT_GE(content.cars.size(), 5u);
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (int number = 1; number <= 3; ++number)
            EXPECT_NE(content.level(mode, number), nullptr) << "mode " << mode << " " << number;
}

TEST(ContentData, EnvironmentsCarryTheirFog) {
    struct Fog {
        int number;
        FogMode mode;
        float start, end, density;
        Color colour;
    };
    const Fog fogs[] = {
        {1, FogMode::Linear, 30, 520, 0, color_from_rgba8(150, 186, 205)},
        {2, FogMode::Exponential, 0, 0, 0.0028f, color_from_rgba8(87, 80, 67)},
        {3, FogMode::Linear, 20, 470, 0, color_from_rgba8(224, 186, 158)},
        {4, FogMode::Linear, 20, 450, 0, color_from_rgba8(196, 208, 228)},
    };
    std::set<std::string> names;
    for (const Fog& fog : fogs) {
        SCOPED_TRACE(fog.number);
        ASSERT_TRUE(data_content().environments.contains(fog.number));
        const EnvironmentData& env = data_content().environments.at(fog.number);
        EXPECT_EQ(env.fog_mode, fog.mode);
        if (fog.mode == FogMode::Linear) {
            EXPECT_FLOAT_EQ(env.fog_start, fog.start);
            EXPECT_FLOAT_EQ(env.fog_end, fog.end);
        } else {
            EXPECT_FLOAT_EQ(env.fog_density, fog.density);
        }
        EXPECT_EQ(env.fog_colour, fog.colour);
        names.insert(env.name);
    }
    EXPECT_EQ(names.size(), 4u) << "each environment is its own place";
}

// A driver reads the road 200 m ahead in every environment: the fog there still lets more than
// half of the road's own colour through, and the first 20 m are clear.
TEST(ContentData, FogLetsTheRoadShowTwoHundredMetresAhead) {
    ASSERT_EQ(data_content().environments.size(), 4u);
    for (const auto& [number, env] : data_content().environments) {
        SCOPED_TRACE(number);
        RenderSettings look;
        look.fog = true;
        look.fog_mode = env.fog_mode;
        look.fog_start = env.fog_start;
        look.fog_end = env.fog_end;
        look.fog_density = env.fog_density;
        EXPECT_GT(look.fog_visibility(200.0f), 0.5f);
        EXPECT_GT(look.fog_visibility(20.0f), 0.9f);
        EXPECT_LT(look.fog_visibility(900.0f), 0.1f) << "the far end of a level melts away";
    }
}

TEST(ContentData, CarsEachDriveTheirOwnWay) {
    const Content& content = data_content();
    std::set<std::tuple<float, float, float, float>> handlings;
    int last_price = -1;
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(content.cars.contains(number));
        const CarData& car = content.cars.at(number);
        EXPECT_GT(car.price, last_price) << "better cars cost more";
        last_price = car.price;
        const CarHandling& h = car.handling;
        handlings.insert({h.mass, h.engine_force, h.grip, h.top_speed_kmh});
        // Quick enough off the line to reach jump speed on a run-up.
        EXPECT_GT(h.engine_force / h.mass, 4.0f);
    }
    EXPECT_EQ(content.cars.at(1).price, 0) << "the first car is free";
    EXPECT_EQ(handlings.size(), 5u);
}

// Whether the footprint of `piece` lies inside the lose zone's, seen from above.
bool covered_by(const PieceData& zone, const PieceData& piece) {
    const glm::quat turn = quat_from_euler(piece.pose.rotation);
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            const glm::vec3 corner =
                piece.pose.position + turn * (piece.size * glm::vec3(sx, 0, sz));
            const glm::vec3 d = corner - zone.pose.position;
            if (std::abs(d.x) > zone.size.x * 0.5f || std::abs(d.z) > zone.size.z * 0.5f)
                return false;
        }
    return true;
}

TEST(ContentData, LevelsHaveWhatEveryLevelNeeds) {
    const Content& content = data_content();
    std::set<int> environments_used;
    for (int mode = 1; mode <= kLevelModes; ++mode)
        for (const auto& [number, level] : content.levels[mode]) {
            SCOPED_TRACE(level.file);
            environments_used.insert(level.env_num);
            int checkpoints = 0, xp = 0, ramps = 0;
            const PieceData* lose = nullptr;
            for (const PieceData& piece : level.pieces) {
                checkpoints += piece.tag == "checkPoint";
                xp += piece.tag == "XP";
                ramps += piece.shape == MeshShape::Wedge && piece.tag == "Ground";
                if (piece.tag == "lose") lose = &piece;
            }
            for (const RoadStrip& road : level.roads)
                ramps += road.kind == RoadKind::Ramp;
            EXPECT_GE(checkpoints, 2) << "before and after the hard part";
            EXPECT_GE(xp, 1);
            EXPECT_GE(ramps, mode == 2 ? 3 : 1) << "the ramp list has more ramps";
            ASSERT_NE(lose, nullptr);
            // One big lose zone under all the road: any fall ends in it.
            const float lose_top = lose->pose.position.y + lose->size.y * 0.5f;
            for (const PieceData& piece : level.pieces) {
                if (piece.tag != "Ground") continue;
                EXPECT_LT(lose_top, piece.pose.position.y - piece.size.y) << piece.name;
                EXPECT_TRUE(covered_by(*lose, piece)) << piece.name << " is not over the lose zone";
            }
        }
    EXPECT_EQ(environments_used, (std::set<int>{1, 2, 3, 4}));
}

// Every list shows a cutscene somewhere; each is short, and its car copy starts where the zone
// caught the car and ends where the race goes on.
TEST(ContentData, EveryListHasAShortCutscene) {
    const Content& content = data_content();
    for (int mode = 1; mode <= kLevelModes; ++mode) {
        int cutscenes = 0;
        for (const auto& [number, level] : content.levels[mode]) {
            for (const CutsceneData& cutscene : level.cutscenes) {
                SCOPED_TRACE(level.file + ": " + cutscene.name);
                ++cutscenes;
                ASSERT_FALSE(cutscene.car.empty());
                EXPECT_GE(cutscene.car.back().time, 2.0f);
                EXPECT_LE(cutscene.car.back().time, 4.0f);
                EXPECT_LT(glm::distance(cutscene.car.front().pose.position, cutscene.pose.position),
                          cutscene.size.z + 3.0f);
                EXPECT_LT(
                    glm::distance(cutscene.car.back().pose.position, cutscene.resume.position),
                    2.0f);
            }
        }
        EXPECT_GE(cutscenes, 1) << "list " << mode;
    }
}

}  // namespace
}  // namespace vk
