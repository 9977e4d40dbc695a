// Tags, scene loading (synchronous and held asynchronous) and nodes kept across scene changes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "tests/engine/hook_recorder.h"

namespace vk {
namespace {

using testing::HookRecorder;
using testing::Journal;

// Checks engine-wide behaviour by stepping frames by hand: tag lookup, scene changes, kept nodes,
// singletons and physics timing, followed by random ranges and Euler angles, which need no engine.
// The scene tests share a fixture that registers two scene builders, whose scripts write their
// hook calls to one journal. load_scene only asks for a change and run_frame carries it out, so a
// frame must run before the new scene can be examined. Where a node may be destroyed, a Ref taken
// beforehand tells its fate, since the raw pointer can no longer be followed.
TEST(EngineTags, FindWithTagFollowsRetaggingAndActivity) {
    Engine engine({.fixed_step = true});
    SceneNode* a = engine.create_node("a");
    SceneNode* b = engine.create_node("b");
    a->set_tag("Player");
    b->set_tag("Player");
    EXPECT_EQ(engine.find_with_tag("Player"), a);
    a->set_active(false);
    EXPECT_EQ(engine.find_with_tag("Player"), b);
    a->set_active(true);
    a->set_tag("Enemy");
    EXPECT_EQ(engine.find_with_tag("Player"), b);
    EXPECT_EQ(engine.find_with_tag("Enemy"), a);
    EXPECT_EQ(engine.find_all_with_tag("Player"), (std::vector<SceneNode*>{b}));
    SceneNode* child = b->create_child("c");
    child->set_tag("Player");
    b->set_active(false);  // the child is inactive through its parent
    EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
    b->set_active(true);
    b->destroy();
    engine.run_frame();
    EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
    // Both b and its child carried the tag. Destroying b must take the child out of the tag index
    // too, or the count would be 1.
    EXPECT_EQ(engine.tags().count("Player"), 0u);
}

// The builders capture the fixture and run when a scene goes live, not when it is registered. The
// journal is declared before the engine so that it outlives the scripts writing to it.
struct SceneFixture : ::testing::Test {
    Journal journal;
    Engine engine{{.fixed_step = true}};
    void SetUp() override {
        for (const char* name : {"menu", "race"}) {
            engine.register_scene(name, [this, name](Scene& scene) {
                SceneNode* root = scene.create_node(std::string(name) + "_root");
                root->add_script<HookRecorder>(&journal, name);
                root->set_tag("scene_root");
            });
        }
        // The log is shared by all tests, so it is emptied here to keep lines of an earlier test
        // from satisfying Log::contains.
        Log::clear();
    }
};

// The old scene is torn down before the new one is built. A scene that arrives at the end of a
// frame gets its activation there but its first_frame only in the next one, which is why the
// journal has "menu:first_frame" and no such line for race.
TEST_F(SceneFixture, LoadSceneReplacesTheActiveSceneAtTheEndOfTheFrame) {
    EXPECT_TRUE(engine.load_scene("menu"));
    EXPECT_EQ(engine.active_scene_name(), "");
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "menu");
    engine.run_frame();
    engine.load_scene("race");
    engine.run_frame();
    EXPECT_EQ(engine.active_scene_name(), "race");
    EXPECT_EQ(engine.find_with_tag("scene_root")->name(), "race_root");
    EXPECT_EQ(journal, (Journal{"menu:create", "menu:activate(first)", "menu:first_frame",
                                "menu:deactivate", "menu:destroy", "race:create",
                                "race:activate(first)"}));
}

// A refusal shows as false from the synchronous call and as null from the asynchronous one. The
// quotes at the end of the message are empty because no scene has been loaded yet.
TEST_F(SceneFixture, UnknownSceneIsRefusedWithALogLine) {
    EXPECT_FALSE(engine.load_scene("nowhere"));
    EXPECT_EQ(engine.load_scene_async("nowhere"), nullptr);
    EXPECT_TRUE(Log::contains("scene 'nowhere' is not known; staying in ''"));
}

TEST_F(SceneFixture, AsyncLoadHoldsAtNinetyPercentUntilReleased) {
    engine.load_scene("menu");
    engine.run_frame();
    auto load = engine.load_scene_async("race", /*allow_activation=*/false);
    ASSERT_TRUE(load);
    std::vector<float> progress{load->progress()};
    for (int i = 0; i < 8; ++i) {
        engine.run_frame();
        progress.push_back(load->progress());
    }
    EXPECT_EQ(progress.front(), 0.0f);
    // Entry 0 was read before any frame, so entry 2 is the value after two frames, half of the 0.9
    // at which the load holds.
    EXPECT_FLOAT_EQ(progress[2], 0.45f);
    // This comparison has no tolerance: a value summed from steps and off by its last bit would
    // fail.
    EXPECT_EQ(progress.back(), 0.9f);  // exactly
    EXPECT_FALSE(load->is_done());
    EXPECT_EQ(engine.active_scene_name(), "menu");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "race:create"), 0);  // prepared, not live

    // Releasing the load does not swap scenes by itself; the next frame does, and progress then
    // goes from 0.9 to 1.
    load->set_allow_activation(true);
    engine.run_frame();
    EXPECT_TRUE(load->is_done());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.active_scene_name(), "race");
}

TEST_F(SceneFixture, RoutinesAwaitingALoadResumeTheFrameAfterIt) {
    struct Loader : Script {
        TimedRoutine go(Journal* journal) {
            auto load = engine().load_scene_async("race");
            // The load handle is a local of the routine and so stays alive across this wait. The
            // scene name written afterwards is "race", so the wait ends only once the new scene is
            // the active one.
            co_await load->finished();
            journal->push_back("loaded " + engine().active_scene_name());
        }
    };
    SceneNode* host = engine.create_node("host");
    // Without this the host would end with the scene change, and its routine with it, before the
    // wait could finish.
    engine.keep_across_scenes(host);
    auto* loader = host->add_script<Loader>();
    loader->start_routine(loader->go(&journal));
    for (int i = 0; i < 8; ++i) engine.run_frame();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "loaded race"), journal.end());
}

// The unkept node is the control: it must end while the kept one lives through two changes. Only
// the parent is passed to keep_across_scenes, and its child follows. The journal is cleared after
// setup, so a deactivate line could come only from the scene changes.
TEST_F(SceneFixture, KeptNodesSurviveSceneChanges) {
    engine.load_scene("menu");
    engine.run_frame();
    SceneNode* ads = engine.create_node("ad_host");
    ads->set_tag("ads_obj");
    ads->add_script<HookRecorder>(&journal, "ads");
    SceneNode* child = ads->create_child("child");
    engine.keep_across_scenes(ads);
    SceneNode* doomed = engine.create_node("doomed");
    Ref<SceneNode> ads_ref(ads), child_ref(child), doomed_ref(doomed);
    journal.clear();
    engine.load_scene("race");
    engine.run_frame();
    engine.load_scene("menu");
    engine.run_frame();
    EXPECT_TRUE(ads_ref);
    EXPECT_TRUE(child_ref);
    EXPECT_FALSE(doomed_ref);
    EXPECT_EQ(engine.find_with_tag("ads_obj"), ads);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ads:deactivate"), 0);
}

// --- Singleton ----------------------------------------------------------------------------------

class game_settings : public Singleton<game_settings> {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("game_settings");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    int mode = 1;
};

TEST_F(SceneFixture, SingletonWithNoInstanceCreatesOneKeptAcrossScenes) {
    game_settings* made = game_settings::get_Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->node().name(), "game_settings");
    EXPECT_EQ(made->mode, 1);
    // 3 differs from the default of 1, so a new instance made after the scene change would be
    // noticed.
    made->mode = 3;
    engine.load_scene("race");
    engine.run_frame();
    EXPECT_EQ(game_settings::get_Instance(), made);
    EXPECT_EQ(game_settings::get_Instance()->mode, 3);
}

// Access adopts the script already placed, without making a second one, and renames its node from
// "holder" to "game_settings". Adopting does not keep the node across scenes, so the placed
// pointer must not be used after the load.
TEST_F(SceneFixture, SingletonAdoptsTheOneInTheScene) {
    SceneNode* node = engine.create_node("holder");
    auto* placed = node->add_script<game_settings>();
    EXPECT_EQ(game_settings::get_Instance(), placed);
    EXPECT_EQ(node->name(), "game_settings");
    // One placed in a scene ends with it; the next access makes a fresh one.
    engine.load_scene("race");
    engine.run_frame();
    game_settings* fresh = game_settings::get_Instance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->mode, 1);
}

// With two candidates neither is chosen: the access logs the clash, asks for both nodes to be
// destroyed and returns a third instance. The old nodes are gone only after a frame, so their
// addresses are compared first and their Refs checked later.
TEST_F(SceneFixture, SingletonWithTwoInstancesDestroysBothAndStartsFresh) {
    SceneNode* a = engine.create_node("a");
    SceneNode* b = engine.create_node("b");
    a->add_script<game_settings>();
    b->add_script<game_settings>();
    Ref<SceneNode> a_ref(a), b_ref(b);
    game_settings* instance = game_settings::get_Instance();
    EXPECT_TRUE(Log::contains(
        "You have more than one game_settings in the scene. You only need 1, it's a singleton!"));
    EXPECT_NE(&instance->node(), a);
    EXPECT_NE(&instance->node(), b);
    engine.run_frame();
    EXPECT_FALSE(a_ref);
    EXPECT_FALSE(b_ref);
    EXPECT_EQ(game_settings::get_Instance(), instance);
    game_settings::set_Instance(engine.create_node("x")->add_script<Script>());
    EXPECT_FALSE(game_settings::has_instance());  // not a game_settings: none
}

// --- time ---------------------------------------------------------------------------------------

TEST(EngineTime, PhysicsStepsFollowGameTimeAndStopAtScaleZero) {
    Journal journal;
    Engine engine({.fixed_step = true});
    auto* recorder = engine.create_node("r")->add_script<HookRecorder>(&journal, "r");
    for (int i = 0; i < 60; ++i) engine.run_frame();  // one second
    EXPECT_EQ(recorder->physics_steps, 50);
    engine.set_time_scale(0.0f);
    for (int i = 0; i < 60; ++i) engine.run_frame();
    EXPECT_EQ(recorder->physics_steps, 50);
    EXPECT_NEAR(engine.time().real_time, 2.0, 1e-9);
    engine.set_time_scale(-1.0f);  // refused
    EXPECT_EQ(engine.time_scale(), 0.0f);
    engine.set_time_scale(0.5f);
    for (int i = 0; i < 60; ++i) engine.run_frame();
    EXPECT_EQ(recorder->physics_steps, 75);
}

// The same field gives the step length inside a physics step and the scaled frame time elsewhere.
// Ten frames at half scale make about 0.083 s, enough for four steps, so step_delta does not keep
// its initial 0.
TEST(EngineTime, DeltaIsTheStepLengthInsidePhysicsSteps) {
    struct Probe : Script {
        void every_physics_step() override { step_delta = engine().time().delta; }
        void every_frame() override { frame_delta = engine().time().delta; }
        float step_delta = 0, frame_delta = 0;
    };
    Engine engine({.fixed_step = true});
    auto* probe = engine.create_node("p")->add_script<Probe>();
    engine.set_time_scale(0.5f);
    for (int i = 0; i < 10; ++i) engine.run_frame();
    EXPECT_FLOAT_EQ(probe->step_delta, 0.02f);
    EXPECT_FLOAT_EQ(probe->frame_delta, 0.5f / 60.0f);
}

// Frame and step have equal length, so a rounding error carried between frames would show as a
// frame with no step and a later one with two. The assertion inside the loop stops at the first
// such frame.
TEST(EngineTime, AFrameOfOnePhysicsStepStepsPhysicsOnce) {
    Journal journal;
    Engine engine({.fixed_step = true});
    auto* recorder = engine.create_node("r")->add_script<HookRecorder>(&journal, "r");
    for (int i = 1; i <= 500; ++i) {
        engine.step_frame(0.02);
        ASSERT_EQ(recorder->physics_steps, i) << "frame " << i;
    }
}

// Each draw moves its generator on, so both must make the same calls in the same order to stay
// equal. The integer range leaves out its upper bound, while the float range may reach it. An
// empty or reversed integer range gives its first argument.
TEST(EngineRandom, SameSeedSameNumbersAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int n = a.range(3, 7);
        EXPECT_EQ(n, b.range(3, 7));
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
        const float f = a.range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(9, 2), 9);
}

TEST(EngineTransform, EulerAnglesRoundTripInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 270, 5}, {80, 190, 300}, {0, 359, 0}};
    for (const auto& angles : cases) {
        const glm::vec3 back = euler_from_quat(quat_from_euler(angles));
        for (int axis = 0; axis < 3; ++axis) {
            // Angles on either side of 0 are neighbours, so the difference is wrapped: 359.999
            // against 0 gives 539.999, then 179.999 after fmod, then -0.001.
            const float diff = std::fmod(std::abs(back[axis] - angles[axis]) + 180.0f, 360.0f) - 180.0f;
            EXPECT_NEAR(diff, 0.0f, 1e-2) << angles[axis] << " axis " << axis;
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
    }
    // Yaw 90 turns forward (+Z) to +X.
    const glm::vec3 turned = quat_from_euler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5);
}

}  // namespace
}  // namespace vk
