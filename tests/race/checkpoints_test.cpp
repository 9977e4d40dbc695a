// Checkpoints and coming back: the revive point after A, B, A, the marker's one-time mark and
// sound, the reset's five-second lock, the revive event, and reset_position.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "monetisation/get_data_from_server.h"
#include "race/car_status.h"
#include "race/checkpoints.h"
#include "state/saved_keys.h"
#include "tests/engine/services/recording_services.h"
#include "tests/race/race_fixture.h"

namespace vk {
namespace {

// Counts the "play_CheckPoint" messages its node receives; the handler table ties that name to
// chime().
class chime_counter : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("chime_counter",
                                        {handler<&chime_counter::chime>("play_CheckPoint")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    void chime() { ++chimes; }
    int chimes = 0;
};

using CheckpointsTest = RaceFixture;

TEST_F(CheckpointsTest, TheLastCheckpointEnteredIsTheRevivePointAndEachIsMarkedOnce) {
    load_race(1);
    start_race();
    SceneNode* sound = engine.find_with_tag("interactive_sound");
    ASSERT_NE(sound, nullptr);
    auto* chimes = sound->add_script<chime_counter>();
    SceneNode* a = engine.find_with_tag("checkPoint");
    SceneNode* b = engine.create_node("checkpoint_b");
    b->set_tag("checkPoint");
    b->set_position({0, 2, 80});
    spawn(starter()->checkPointPrefab, b->position(), b->rotation(), b);
    frames(1);

    auto* status = engine.find_with_tag("car")->get_script<CarStatus>();
    // The trigger handler is called directly, with no driving, so the order A, B, A is exact and
    // no frame runs between the passes.
    for (SceneNode* passed : {a, b, a})
        status->on_trigger_enter(*passed);
    EXPECT_EQ(starter()->recentCheckPoint.get(), a);
    EXPECT_EQ(chimes->chimes, 2);  // A's second pass makes no sound
    EXPECT_TRUE(a->find_child("checkpoint_marker")->get_script<point_Checked>()->is_checked);

    gui()->get_Paid_Life();
    frames(1);
    gui()->Give_The_Life(true);
    frames(1);
    ASSERT_NE(player_car(), nullptr);
    // A was marked first but entered last, so coming back at A shows that the latest entry
    // decides, not the latest new mark.
    EXPECT_NEAR(glm::length(player_car()->node().position() - a->position()), 0.0f, 0.5f);

    // The new car takes its wheels' rest positions too, for the boosters it may ride.
    wait_game(2.2);
    // Looked up again by tag, because the revive brings a new car and the earlier status belonged
    // to the old one.
    auto* revived = engine.find_with_tag("car")->get_script<CarStatus>();
    EXPECT_NE(revived->FLTyrePos, glm::vec3(0.0f));
    EXPECT_NE(revived->RRTyrePos, glm::vec3(0.0f));
}

TEST_F(CheckpointsTest, ASecondResetWithinFiveSecondsIsIgnored) {
    load_race(1);
    start_race();
    wait_game(1.0);
    SceneNode* car = engine.find_with_tag("car");
    const float resting = car->position().y;
    starter()->Reset_Player_Car();
    // Read before any frame runs, so gravity has not yet eaten into the 3 unit lift.
    EXPECT_NEAR(car->position().y, resting + 3.0f, 0.1f);
    EXPECT_TRUE(gui()->refreshpressed);
    wait_game(1.5);
    const float fallen = car->position().y;
    starter()->Reset_Player_Car();
    // A reset that got through would lift the car by 3 again, far outside this tolerance.
    EXPECT_NEAR(car->position().y, fallen, 0.01f);
    // 1.5 + 4.0 = 5.5 seconds after the first reset, so its lock has run out. Had the ignored
    // press restarted the five seconds, the button would stay locked until 6.5.
    wait_game(4.0);
    EXPECT_TRUE(gui()->ResetCarPosBtn->interactable);
    EXPECT_FALSE(gui()->refreshpressed);

    // The lock is open again by now, so only this flag can hold the next reset back.
    starter()->isBoosterStart = true;  // a ride runs: no reset
    const float riding = car->position().y;
    starter()->Reset_Player_Car();
    EXPECT_NEAR(car->position().y, riding, 0.01f);
}

TEST_F(CheckpointsTest, TheReviveIsReportedThroughTheAdHost) {
    testing::RecordingEventTracker events;
    engine.services().events = &events;
    SceneNode* host = engine.create_node("ads_host");
    host->set_tag("ads_obj");
    host->add_script<Get_Data_From_Server>()->set_account_name("Kestrel");
    // Marked to be kept before load_race(), so that the host is still there when the revive looks
    // for it.
    engine.keep_across_scenes(host);
    load_race(1);
    start_race();
    starter()->revive_OnCheckPoint();
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].name, "Kestrel_Level_Revive");
    EXPECT_EQ(std::get<int>(events.sent[0].params.at("revive_")), 1);

    // The saved count is raised by one and then reported: 4 stored gives 5, and the first revive
    // above gave 1.
    prefs.set_int(keys::level_revive, 4);
    starter()->revive_OnCheckPoint();
    EXPECT_EQ(std::get<int>(events.sent.back().params.at("revive_")), 5);
    // The tracker is a local of this test, so the engine's pointer to it is cleared before it goes
    // out of scope.
    engine.services().events = nullptr;
}

TEST_F(CheckpointsTest, ResetPositionPutsItsNodeBackOnEveryActivation) {
    SceneNode* crate = engine.create_node("crate");
    crate->set_position({4, 1, 9});
    // Added once the crate stands at {4, 1, 9}, which makes that the place to return to; the later
    // move to {40, -3, 2} must not replace it.
    crate->add_script<reset_position>();
    crate->set_position({40, -3, 2});
    crate->set_active(false);
    crate->set_active(true);
    EXPECT_EQ(crate->position(), glm::vec3(4, 1, 9));
}

}  // namespace
}  // namespace vk
