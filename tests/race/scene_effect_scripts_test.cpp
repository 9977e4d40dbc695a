// The race's small effect scripts: the bullet time, the camera that turns after the player and
// the switch of node groups.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/messages.h"
#include "race/look_at_player.h"
#include "race/objects_enabling_or_disabling.h"
#include "race/slow_motion.h"
#include "state/run_state.h"

namespace vk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Effects : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.step_frame(kFrame);
    }
};

// --- SlowMotion ---

struct SlowMotionTest : Effects {
    SlowMotion* slow = nullptr;
    void SetUp() override {
        run_state().is_slowmo = true;  // left over from an earlier race
        slow = engine.create_node("slow_motion")->add_script<SlowMotion>();
        slow->speed = 1.0f;
        frames(1);
    }
    // Game time from the request's frame until the game runs at normal speed again.
    double game_time_slowed(double start) {
        frames(1);
        EXPECT_FLOAT_EQ(engine.time_scale(), SlowMotion::kSlowScale);
        EXPECT_TRUE(run_state().is_slowmo_in_process);
        for (int guard = 0; guard < 600 && engine.time_scale() != 1.0f; ++guard)
            frames(1);
        return engine.time().game_time - start;
    }
};

TEST_F(SlowMotionTest, StartsIdleAndARequestSlowsForTheAllowanceOverTheSpeed) {
    EXPECT_FALSE(run_state().is_slowmo);  // cleared before the first frame
    EXPECT_FLOAT_EQ(slow->speed, 5.0f);
    EXPECT_EQ(engine.time_scale(), 1.0f);

    double start = engine.time().game_time;
    send_message(&slow->node(), "StartSlowMo", 5.0f);
    EXPECT_TRUE(run_state().is_slowmo);
    EXPECT_FLOAT_EQ(slow->speed, 5.0f);
    // 1 / 5 = 0.2 s of game time, give or take the frame that passes it.
    EXPECT_NEAR(game_time_slowed(start), 0.2, 0.3 * kFrame + 1e-6);
    EXPECT_FALSE(run_state().is_slowmo_in_process);
    EXPECT_FLOAT_EQ(slow->currentBulletTimer, 0.0f);

    slow->bulletTimeAllowed = 2.0f;
    start = engine.time().game_time;
    slow->StartSlowMo(2.0f);
    EXPECT_NEAR(game_time_slowed(start), 1.0, 0.3 * kFrame + 1e-6);
}

TEST_F(SlowMotionTest, ASecondRequestInARowReturnsToNormalSpeed) {
    slow->StartSlowMo(5.0f);
    frames(1);
    ASSERT_FLOAT_EQ(engine.time_scale(), SlowMotion::kSlowScale);
    slow->StartSlowMo(5.0f);
    frames(1);
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(run_state().is_slowmo_in_process);
    frames(30);
    EXPECT_EQ(engine.time_scale(), 1.0f);  // and it stays there
}

TEST_F(SlowMotionTest, ARequestWhileSomethingElseSlowsTheGameRestoresIt) {
    engine.set_time_scale(0.2f);  // the finish's slow motion
    slow->StartSlowMo(5.0f);
    frames(1);
    EXPECT_EQ(engine.time_scale(), 1.0f);
    EXPECT_FALSE(run_state().is_slowmo_in_process);
}

TEST_F(SlowMotionTest, AnotherScriptRestoringTheSpeedEndsTheEffect) {
    slow->StartSlowMo(0.1f);  // ten seconds of game time
    frames(1);
    ASSERT_TRUE(run_state().is_slowmo_in_process);
    frames(10);
    engine.set_time_scale(1.0f);
    frames(1);
    EXPECT_FALSE(run_state().is_slowmo_in_process);
    EXPECT_EQ(engine.time_scale(), 1.0f);
}

// --- look_at_player ---

TEST_F(Effects, TheFollowCameraTurnsATenthOfTheWayEachFrameWhateverItsLength) {
    SceneNode* player = engine.create_node("player");
    player->set_tag("Player");
    player->set_position({10, 0, 0});  // to the camera's right
    SceneNode* camera = engine.create_node("camera");
    camera->add_script<look_at_player>();
    frames(1);
    const auto angle_to_player = [&] {
        return glm::degrees(std::acos(std::clamp(
            glm::dot(camera->forward(), glm::normalize(player->position() - camera->position())),
            -1.0f, 1.0f)));
    };
    // It starts looking along +Z, 90 degrees off; each frame a tenth of what is left.
    EXPECT_NEAR(angle_to_player(), 90.0f * 0.9f, 0.1f);
    engine.step_frame(0.5);  // a long frame turns it no further
    EXPECT_NEAR(angle_to_player(), 90.0f * 0.81f, 0.1f);
    frames(60);
    EXPECT_LT(angle_to_player(), 0.5f);

    player->set_position(camera->position());  // right on it: nothing to look at, nothing breaks
    frames(1);
    const glm::vec3 forward = camera->forward();
    EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z));
    player->destroy();
    frames(2);
}

// --- ObjectsEnablingOrDisabling ---

struct GroupSwitch : Effects {
    SceneNode* on = nullptr;    // EnableWithThis
    SceneNode* off = nullptr;   // DisableWithThis
    SceneNode* on_a = nullptr;  // EnableWithThisMultiple
    SceneNode* on_b = nullptr;
    SceneNode* off_a = nullptr;  // DisableWithThisMultiple
    SceneNode* holder = nullptr;
    ObjectsEnablingOrDisabling* group = nullptr;

    void build(bool need_on_disable) {
        on = node("on", false);
        off = node("off", true);
        on_a = node("on_a", false);
        on_b = node("on_b", false);
        off_a = node("off_a", true);
        holder = engine.create_node("switch");
        group = holder->add_script<ObjectsEnablingOrDisabling>();
        group->EnableWithThis = on;
        group->DisableWithThis = off;
        group->EnableWithThisMultiple = {on_a, Ref<SceneNode>(), on_b};  // an unset entry
        group->DisableWithThisMultiple = {Ref<SceneNode>(), off_a};
        group->NeedOnDisable = need_on_disable;
        frames(1);
    }
    SceneNode* node(const char* name, bool active) {
        SceneNode* made = engine.create_node(name);
        made->set_active(active);
        return made;
    }
    std::string states() const {
        std::string out;
        for (SceneNode* n : {on, off, on_a, on_b, off_a})
            out += n->active_self() ? '1' : '0';
        return out;
    }
};

TEST_F(GroupSwitch, SwitchingOnEnablesAndDisablesItsGroupsSkippingUnsetEntries) {
    build(true);
    EXPECT_EQ(states(), "10110");
    holder->set_active(false);
    EXPECT_EQ(states(), "01001");
    holder->set_active(true);
    EXPECT_EQ(states(), "10110");
}

TEST_F(GroupSwitch, WithoutNeedOnDisableSwitchingOffLeavesTheGroupsAsTheyAre) {
    build(false);
    ASSERT_EQ(states(), "10110");
    holder->set_active(false);
    EXPECT_EQ(states(), "10110");
    off->set_active(true);  // someone else changes one
    holder->set_active(true);
    EXPECT_EQ(states(), "10110");
}

TEST_F(GroupSwitch, AGroupNodeDestroyedMeanwhileIsSkipped) {
    build(true);
    on_b->destroy();
    frames(1);
    holder->set_active(false);
    holder->set_active(true);
    on_b = on_a;  // states() reads it: stand in for the gone one
    EXPECT_EQ(states(), "10110");
}

}  // namespace
}  // namespace vk
