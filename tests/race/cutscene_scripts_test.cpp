// The cutscene scripts on their own: the zone leaving its parent, the cutscene car picking the
// chosen car's model by number (with lists too short for it), and the door-open mark.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/memory_pref_store.h"
#include "race/car_to_on_cutscene.h"
#include "race/cutscene_manager.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Runs the scripts in a bare engine without a race. Each test stores the chosen car's number
// first, then builds its nodes and activates them or steps a frame, because the scripts read that
// number as they start.
struct CutsceneScriptsTest : ::testing::Test {
    CutsceneScriptsTest() {
        Log::clear();
        engine.services().prefs = &prefs;
    }

    // A cutscene car with models for cars 1 to `models`, each with a seat and an exhaust.
    CarToOnCutscene* cutscene_car(int models) {
        SceneNode* root = engine.create_node("cutscene");
        // Kept inactive while the lists are filled, so that the script picks its model from
        // complete lists when a test activates the root.
        root->set_active(false);
        auto* shown = root->add_script<CarToOnCutscene>();
        shown->Driver = root->create_child("Driver");
        shown->CarParticle = root->create_child("CarParticle");
        // An empty entry at index 0 lets the car's number serve directly as the index: with 5
        // models each list has 6 entries and car 2 is at [2]. The three lists must stay equally
        // long, as one number indexes them all.
        shown->CutsceneCar.emplace_back();
        shown->DriverParent.emplace_back();
        shown->CarParticleParent.emplace_back();
        for (int number = 1; number <= models; ++number) {
            SceneNode* model = root->create_child("car_" + std::to_string(number));
            model->add_script<Animator>();
            shown->CutsceneCar.emplace_back(model);
            shown->DriverParent.emplace_back(model->create_child("seat"));
            shown->CarParticleParent.emplace_back(model->create_child("exhaust"));
        }
        return shown;
    }

    // Declared before the engine and so destroyed after it, which keeps the pointer in the
    // engine's services valid for the engine's whole life.
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
};

TEST_F(CutsceneScriptsTest, TheCutsceneCarShowsTheChosenModelWithItsDriverAndEffect) {
    prefs.set_int(keys::weapon_sel_1, 2);
    CarToOnCutscene* shown = cutscene_car(5);
    shown->node().set_active(true);
    // No frame is stepped before these checks: the activation itself must switch the models and
    // move the driver and the effect under the chosen one.
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(shown->CutsceneCar[number]->active_self(), number == 2) << number;
    EXPECT_EQ(shown->Driver->parent(), shown->DriverParent[2].get());
    EXPECT_EQ(shown->CarParticle->parent(), shown->CarParticleParent[2].get());

    shown->PlayDoorOpen();
    EXPECT_TRUE(shown->CutsceneCar[2]->get_script<Animator>()->is_trigger_set("OpenDoor"));
    EXPECT_FALSE(shown->CutsceneCar[1]->get_script<Animator>()->is_trigger_set("OpenDoor"));
}

TEST_F(CutsceneScriptsTest, ACarBeyondTheListsShowsNoModelAndLeavesTheDriverWhereItIs) {
    // With three models the lists hold indices 0 to 3, so car 4 is exactly one past the end, the
    // nearest number that a wrong bounds test would let through.
    prefs.set_int(keys::weapon_sel_1, 4);
    CarToOnCutscene* shown = cutscene_car(3);  // lists up to car 3 only
    SceneNode* root = &shown->node();
    root->set_active(true);
    for (int number = 1; number <= 3; ++number)
        EXPECT_FALSE(shown->CutsceneCar[number]->active_self()) << number;
    EXPECT_EQ(shown->Driver->parent(), root);
    EXPECT_EQ(shown->CarParticle->parent(), root);
    shown->PlayDoorOpen();  // nothing shown: nothing to open
    shown->PlayVocal();
}

TEST_F(CutsceneScriptsTest, AZoneThatRemovesItsParentKeepsItsPlaceInTheWorld) {
    prefs.set_int(keys::weapon_sel_1, 1);
    SceneNode* level = engine.create_node("level");
    level->set_position({10, 0, 100});
    SceneNode* zone = level->create_child("zone");
    zone->set_local_position({0, 2, 50});
    auto* manager = zone->add_script<CutsceneManager>();
    // The fields are set before the first frame, by the end of which the zone has left its parent.
    manager->RemoveParent = true;
    SceneNode* cutscene = level->create_child("cutscene");
    cutscene->set_active(false);
    manager->CutsceneObject = cutscene;
    engine.step_frame(1.0 / 60.0);
    EXPECT_EQ(zone->parent(), nullptr);
    // The world position survives the detaching: the level's (10, 0, 100) plus the local (0, 2,
    // 50) gives (10, 2, 150). Keeping the local values instead would put the zone at (0, 2, 50).
    EXPECT_EQ(zone->position(), glm::vec3(10, 2, 150));
    EXPECT_TRUE(zone->active_self());
    manager->PlayCutscene();
    EXPECT_TRUE(cutscene->active_self());
}

}  // namespace
}  // namespace vk
