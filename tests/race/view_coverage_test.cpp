// No frame of a race is a wall of one colour: in every level in data/, played by the autopilot
// from GO to its result with the chase view stepped every frame, no one drawn object (a gate's
// banner, an arch, a rail, a prop) takes most of the view. First what the measure says of a slab
// across the road and of an arch over it, then every level.
#include <gtest/gtest.h>

#include <cstdio>

#include <glm/geometric.hpp>

#include "app/demo_run.h"
#include "app/window/scene_view.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_node.h"
#include "engine/ui/ui_query.h"
#include "race/chase_rig.h"
#include "tests/race/chase_camera_view.h"
#include "scenes/content/content_data.h"
#include "scenes/content/load_content.h"
#include "scenes/race_content_files.h"
#include "tests/race/level_sweep.h"
#include "tests/race/race_fixture.h"
#include "tests/race/view_coverage.h"

namespace vk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::ivec2 kWindow{1280, 720};
const glm::ivec2 kRays{24, 14};
// One object may fill this much of the view at most: a car close by, a post at the roadside.
constexpr float kMostOfTheView = 0.5f;
constexpr float kHillClearance = 60.0f;  // metres between the eye and a hill's side

using testing::data_content;
using testing::every_level;
using testing::level_name;
using testing::LevelChoice;

// The chase view of a car at `car` heading +Z, settled.
SceneView settled_view(glm::vec3 car) {
    ChaseRig rig;
    for (int i = 0; i < 600; ++i)
        rig.update(car, {0, 0, 1}, kFrame);
    return chase_camera_view(rig, kWindow);
}

void add_box(SceneNode& parent, const char* name, glm::vec3 at, glm::vec3 size,
             const char* tag = "") {
    SceneNode* node = parent.create_child(name);
    node->set_local_position(at);
    node->set_tag(tag);
    add_coloured_mesh(*node, MeshShape::Box, size, {0.3f, 0.9f, 0.4f, 1.0f});
}

TEST(ViewCoverage, ASlabAcrossTheRoadFillsTheViewAnArchOverItDoesNot) {
    Engine engine{{.fixed_step = true}};
    ViewCoverage coverage(VK_SOURCE_DATA_DIR);
    SceneNode* level = engine.create_node("level");
    add_box(*level, "road", {0, -0.5f, 100}, {16, 1, 400}, "Ground");
    const SceneView view = settled_view({0, 0.6f, 0});

    // Just ahead of the eye, at its height: what the old checkpoint banner was to the view.
    SceneNode* slab = level->create_child("slab_gate");
    slab->set_local_position({0, 0, view.eye.z + 0.8f});
    add_box(*slab, "banner", {0, view.eye.y, 0}, {16, 1.0f, 0.3f});
    const ViewCoverage::Cover wall = coverage.largest(engine, view, kRays);
    EXPECT_GT(wall.share, 0.8f);
    EXPECT_EQ(wall.name, "slab_gate/banner");

    // The same gate with its banner high over the road, the posts beside it.
    slab->find_child("banner")->set_local_position({0, 8.1f, 0});
    add_box(*slab, "post_left", {-8.5f, 4.3f, 0}, {0.5f, 8.6f, 0.5f});
    add_box(*slab, "post_right", {8.5f, 4.3f, 0}, {0.5f, 8.6f, 0.5f});
    EXPECT_LT(coverage.largest(engine, view, kRays).share, 0.25f);

    // The road under the car is land, never the wall.
    EXPECT_EQ(coverage.largest(engine, settled_view({0, 0.6f, 300}), kRays).share, 0.0f);
}

struct ViewThroughLevels : RaceFixture, ::testing::WithParamInterface<LevelChoice> {
    ViewThroughLevels() { content = race_content_from(data_content()); }
};

TEST_P(ViewThroughLevels, NoFrameIsMostlyOneObject) {
    const auto [mode, level] = GetParam();
    load_race(level, mode);
    ASSERT_TRUE(testing::start_with_autopilot(engine));

    ViewCoverage coverage(VK_SOURCE_DATA_DIR);
    ChaseRig rig;
    const PhysicsWorld& world = engine.active_scene().physics();
    // The backdrop's hills count as land above; the road never leads into one.
    struct Hill {
        glm::vec3 centre;
        float radius;
        std::string name;
    };
    std::vector<Hill> hills;
    for (const MeshRenderer* look : engine.find_scripts<MeshRenderer>())
        if (look->visible() && look->node().name().rfind("hill_", 0) == 0)
            hills.push_back({look->node().position(), look->size.x * 0.5f, look->node().name()});
    EXPECT_FALSE(hills.empty());
    int frame = 0, walls = 0, into_hills = 0;
    ViewCoverage::Cover most;
    for (; frame < 60 * 120 && !gui()->is_game_ended; ++frame) {
        frames(1);
        VehicleController* car = player_car();
        if (!car) continue;
        rig.update(car->node().position(), car->node().forward(), kFrame, &world, &car->node());
        const ViewCoverage::Cover cover =
            coverage.largest(engine, chase_camera_view(rig, kWindow), kRays);
        if (cover.share > most.share) most = cover;
        if (cover.share > kMostOfTheView && walls++ < 3)
            ADD_FAILURE() << "frame " << frame << ": " << cover.name << " covers "
                          << cover.share * 100.0f << " % of the view";
        for (const Hill& hill : hills)
            if (glm::distance(rig.eye(), hill.centre) < hill.radius + kHillClearance &&
                into_hills++ < 3)
                ADD_FAILURE() << "frame " << frame << ": the view runs into " << hill.name;
    }
    EXPECT_TRUE(gui()->is_game_ended);
    EXPECT_EQ(walls, 0);
    EXPECT_EQ(into_hills, 0);
    std::printf("  %d frames, at most %.0f %% of the view one object (%s)\n", frame,
                most.share * 100.0f, most.name.c_str());
}

INSTANTIATE_TEST_SUITE_P(Data, ViewThroughLevels, ::testing::ValuesIn(every_level()), level_name);

}  // namespace
}  // namespace vk
