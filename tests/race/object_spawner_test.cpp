// The prop spawner: a copy of the marker's template at each marker, with the marker's world scale,
// under "Prop Parent"; a number past the templates is skipped without a word, a missing marker
// or template is logged, and the markers after either still spawn.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "race/object_spawner.h"

namespace vk {
namespace {

// Holds a spawner with two templates that build nothing: number 0 is "tree" and number 1 is
// "rock". The copies can therefore be told apart only by name and placement.
struct ObjectSpawnerTest : ::testing::Test {
    ObjectSpawnerTest() {
        Log::clear();
        spawner_node = engine.create_node("environment");
        spawner = spawner_node->add_script<ObjectSpawner>();
        for (const char* name : {"tree", "rock"})
            spawner->templates.push_back(Template{name, [](SceneNode&) {}});
    }

    // Markers are listed in the order of these calls, and the copies appear in that same order
    // under the parent.
    SceneNode* marker(int number, glm::vec3 at) {
        SceneNode* node = engine.create_node("marker");
        node->set_position(at);
        node->add_script<PropID>()->PropIdNumber = number;
        spawner->objectIDs.emplace_back(node);
        return node;
    }

    // Null until the spawner has run and made the parent.
    SceneNode* props() const { return spawner_node->find_child("Prop Parent"); }

    Engine engine{{.fixed_step = true}};
    SceneNode* spawner_node = nullptr;
    ObjectSpawner* spawner = nullptr;
};

TEST_F(ObjectSpawnerTest, EachMarkerGetsItsTemplateWhereItStands) {
    SceneNode* scaled_parent = engine.create_node("big");
    scaled_parent->set_local_scale(glm::vec3(2.0f));
    SceneNode* rock = marker(1, {10, 0, 5});
    // Passing true keeps the world position, so the marker stays at (10, 0, 5) under the scaled
    // parent. The rotation and scale are set afterwards and are local.
    rock->set_parent(scaled_parent, true);
    rock->set_euler_angles({0, 90, 0});
    rock->set_local_scale({1.5f, 1.5f, 1.5f});
    marker(0, {-3, 1, 0});
    engine.run_frame();

    ASSERT_NE(props(), nullptr);
    ASSERT_EQ(props()->child_count(), 2u);
    const SceneNode* first = props()->child(0);
    EXPECT_EQ(first->name(), "rock");
    EXPECT_LT(glm::distance(first->position(), glm::vec3(10, 0, 5)), 1e-4f);
    EXPECT_LT(glm::distance(first->euler_angles(), glm::vec3(0, 90, 0)), 1e-3f);
    // The parent's 2 times the marker's own 1.5 gives 3.
    EXPECT_LT(glm::distance(first->local_scale(), glm::vec3(3.0f)), 1e-4f);  // the world scale
    EXPECT_EQ(props()->child(1)->name(), "tree");
}

TEST_F(ObjectSpawnerTest, NumberPastTheTemplatesIsSkippedQuietlyAndLaterMarkersSpawn) {
    // With two templates the valid numbers are 0 and 1, so 2 is the first one past the end and 7
    // is well beyond it.
    marker(2, {0, 0, 0});
    marker(7, {0, 0, 0});
    marker(1, {4, 0, 0});
    engine.run_frame();
    ASSERT_EQ(props()->child_count(), 1u);
    EXPECT_EQ(props()->child(0)->name(), "rock");
    EXPECT_FALSE(Log::contains("Prefab or Spawn Point is not set for object ID: 2"));
}

TEST_F(ObjectSpawnerTest, MissingMarkerOrTemplateIsLoggedAndTheRestSpawn) {
    // The spawner would otherwise run in the frame that removes the marker's node, and the missing
    // marker would not be tested.
    spawner_node->set_active(false);  // until the marker's node is gone
    SceneNode* gone = marker(1, {0, 0, 0});
    spawner->templates[0] = Template{};  // a template slot left empty
    marker(0, {0, 0, 0});
    marker(1, {2, 0, 0});
    destroy(gone);
    engine.run_frame();
    spawner_node->set_active(true);
    engine.run_frame();
    EXPECT_TRUE(Log::contains("Prefab or Spawn Point is not set for object ID: 0"));
    ASSERT_EQ(props()->child_count(), 1u);
    // The removed marker also had number 1, so the position shows that this copy belongs to the
    // last marker.
    EXPECT_LT(glm::distance(props()->child(0)->position(), glm::vec3(2, 0, 0)), 1e-4f);
}

TEST_F(ObjectSpawnerTest, SetEndPointPutsTheFinishUnderTheSpawner) {
    SceneNode* finish = engine.create_node("finish_marker");
    finish->set_position({5, 0, 300});
    // Takes effect at once, with no frame needed before the checks.
    spawner->SetEndPoint(finish);
    EXPECT_EQ(spawner->EndPoint.get(), finish);
    EXPECT_EQ(finish->parent(), spawner_node);
    EXPECT_LT(glm::distance(finish->position(), glm::vec3(5, 0, 300)), 1e-4f);
}

}  // namespace
}  // namespace vk
