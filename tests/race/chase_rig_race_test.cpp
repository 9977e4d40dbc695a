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
#include "tests/race/level_sweep.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Clear of every surface by this much: the near plane's corners stay out of walls.
constexpr float kEyeClearance = 0.3f;
// Inside the chase view's vertical half-angle (30 degrees), with a margin.
constexpr float kInViewDegrees = 27.0f;

using testing::data_content;
using testing::every_level;
using testing::level_name;
using testing::LevelChoice;

struct ChaseThroughLevels : RaceFixture, ::testing::WithParamInterface<LevelChoice> {
    ChaseThroughLevels() { content = race_content_from(data_content()); }
};

TEST_P(ChaseThroughLevels, TheEyeStaysOutOfEveryColliderAndTheCarInView) {
    const auto [mode, level] = GetParam();
    load_race(level, mode);
    ASSERT_TRUE(testing::start_with_autopilot(engine));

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
