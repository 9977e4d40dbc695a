// The chase view through whole races: every level in data/ played by the autopilot from the start
// button to its result, the rig stepped every frame against the race's own physics world. The
// eye never ends inside a collider (poles, gates, walls, ramps, computer cars) and the car never
// leaves the picture.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/demo_run.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_query.h"
#include "race/chase_rig.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Clear of every surface by this much: the near plane's corners stay out of walls.
constexpr float kEyeClearance = 0.3f;
// Inside the chase view's vertical half-angle (30 degrees), with a margin.
constexpr float kInViewDegrees = 27.0f;

const Content& data_content() {
    static const Content content = load_content(VK_SOURCE_DATA_DIR);
    return content;
}

struct LevelChoice {
    int mode;
    int level;
};

std::vector<LevelChoice> every_level() {
    std::vector<LevelChoice> all;
    for (int mode = 1; mode <= 3; ++mode)
        for (const auto& [number, level] : data_content().levels[mode])
            all.push_back({mode, number});
    return all;
}

std::string level_name(const ::testing::TestParamInfo<LevelChoice>& info) {
    static const char* const kModes[] = {"", "normal", "ramp", "pro"};
    return std::string(kModes[info.param.mode]) + "_" + std::to_string(info.param.level);
}

struct ChaseThroughLevels : RaceFixture, ::testing::WithParamInterface<LevelChoice> {
    ChaseThroughLevels() { content = race_content_from(data_content()); }
};

TEST_P(ChaseThroughLevels, TheEyeStaysOutOfEveryColliderAndTheCarInView) {
    const auto [mode, level] = GetParam();
    load_race(level, mode);
    Button* start = find_bound_button(engine, "game_starter", "start_the_game", {});
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(click_through_ui(engine, *start, nullptr));
    for (int guard = 0; !game_starter::is_Race_Begin && guard < 600; ++guard)
        frames(1);
    ASSERT_TRUE(game_starter::is_Race_Begin);
    ASSERT_NE(start_autopilot(engine), nullptr);

    ChaseRig rig;
    const PhysicsWorld& world = engine.active_scene().physics();
    int frame = 0, inside = 0, out_of_view = 0, shortened = 0;
    for (; frame < 60 * 120 && !gui()->is_game_ended; ++frame) {
        frames(1);
        VehicleController* car = player_car();
        if (!car) continue;
        const glm::vec3 at = car->node().position();
        rig.update(at, car->node().forward(), kFrame, &world, &car->node());
        if (rig.arm_share() < 0.99f) ++shortened;

        if (const SceneNode* solid = world.solid_at(rig.eye(), kEyeClearance, &car->node())) {
            if (inside++ < 3)
                ADD_FAILURE() << "frame " << frame << ": the eye (" << rig.eye().x << ", "
                              << rig.eye().y << ", " << rig.eye().z << ") is inside "
                              << solid->name();
        }
        const glm::vec3 forward = glm::normalize(rig.target() - rig.eye());
        const glm::vec3 to_car = at - rig.eye();
        const float off_axis = glm::degrees(
            std::acos(std::clamp(glm::dot(forward, glm::normalize(to_car)), -1.0f, 1.0f)));
        if (off_axis > kInViewDegrees && out_of_view++ < 3)
            ADD_FAILURE() << "frame " << frame << ": the car is " << off_axis
                          << " degrees off the view's axis";
    }
    EXPECT_TRUE(gui()->is_game_ended);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(out_of_view, 0);
    std::printf("  %d frames, the arm shortened in %d\n", frame, shortened);
}

INSTANTIATE_TEST_SUITE_P(Data, ChaseThroughLevels, ::testing::ValuesIn(every_level()), level_name);

}  // namespace
}  // namespace vk
