// How a script's hooks follow its node's life: creation, activation, first frame, deactivation,
// destruction — each case a row of what happens and the journal it must leave.
#include <functional>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "tests/engine/hook_recorder.h"

namespace vk {
namespace {

using testing::HookRecorder;
using testing::Journal;

// Checks when a script's hooks run as nodes are made, switched on and off, moved and destroyed.
// Each table row pairs a small scenario with the exact journal it must leave; the parameterized
// test plays it on a fresh engine, where HookRecorder scripts write the lines. The separate tests
// below cover what a row cannot show, such as quitting the engine, spawned copies, refs and
// reparenting. Activation hooks run inside the call that causes them, while first-frame hooks and
// destruction wait for run_frame().
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Journal&)> play;
    Journal expected;
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    Journal journal;  // outlives the engine, whose quitting hooks still write
    Engine engine({.fixed_step = true});
    GetParam().play(engine, journal);
    // Compared while the engine is still alive, so the hooks that run when it quits are not part
    // of any row's expected journal.
    EXPECT_EQ(journal, GetParam().expected);
}

// Lines beginning with "--" are written by the scenario itself. They mark a moment, so the journal
// shows which hooks ran before a call and which after it.
const LifecycleCase kCases[] = {
    {"created_on_an_active_node",
     [](Engine& e, Journal& j) {
         // Both create and activate run inside add_script, ahead of the marker. The second frame
         // below adds nothing, since first_frame comes once.
         e.create_node("a")->add_script<HookRecorder>(&j, "a");
         j.push_back("--frame");
         e.run_frame();
         e.run_frame();
     },
     {"a:create", "a:activate(first)", "--frame", "a:first_frame"}},
    {"created_on_an_inactive_node_waits_for_activation",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         node->set_active(false);
         // A script added to an inactive node gets no hook at all, not even create, however many
         // frames pass before the node is switched on.
         node->add_script<HookRecorder>(&j, "a");
         e.run_frame();
         j.push_back("--on");
         node->set_active(true);
         e.run_frame();
     },
     {"--on", "a:create", "a:activate(first)", "a:first_frame"}},
    {"a_disabled_script_is_created_but_not_activated",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         // The node is switched off first so that the script can be disabled before it wakes; on
         // an active node add_script would already have activated it.
         node->set_active(false);
         auto* script = node->add_script<HookRecorder>(&j, "a");
         script->set_enabled(false);
         node->set_active(true);
         e.run_frame();
         j.push_back("--enable");
         script->set_enabled(true);
         e.run_frame();
     },
     {"a:create", "--enable", "a:activate(first)", "a:first_frame"}},
    {"deactivate_and_reactivate_skip_create_and_first_frame",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         node->add_script<HookRecorder>(&j, "a");
         e.run_frame();
         node->set_active(false);
         node->set_active(true);
         e.run_frame();
     },
     {"a:create", "a:activate(first)", "a:first_frame", "a:deactivate", "a:activate"}},
    {"parents_before_children_and_scripts_one_after_another",
     [](Engine& e, Journal& j) {
         SceneNode* parent = e.create_node("p");
         // Building the tree under an inactive parent makes all of it wake in one set_active call.
         // The journal then shows that a script is created and activated before its neighbour is
         // created, and that children follow their parent's scripts.
         parent->set_active(false);
         parent->add_script<HookRecorder>(&j, "p1");
         parent->add_script<HookRecorder>(&j, "p2");
         parent->create_child("c")->add_script<HookRecorder>(&j, "c");
         parent->set_active(true);
         parent->set_active(false);
     },
     {"p1:create", "p1:activate(first)", "p2:create", "p2:activate(first)", "c:create",
      "c:activate(first)", "p1:deactivate", "p2:deactivate", "c:deactivate"}},
    {"an_inactive_child_stays_out_of_its_parents_activation",
     [](Engine& e, Journal& j) {
         SceneNode* parent = e.create_node("p");
         SceneNode* child = parent->create_child("c");
         child->set_active(false);
         child->add_script<HookRecorder>(&j, "c");
         // Turning the parent off and on wakes just the children that are active themselves, so
         // the journal is still empty when the marker is written.
         parent->set_active(false);
         parent->set_active(true);
         j.push_back("--child on");
         child->set_active(true);
     },
     {"--child on", "c:create", "c:activate(first)"}},
    {"destroy_waits_for_the_end_of_the_frame",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         node->add_script<HookRecorder>(&j, "a");
         e.run_frame();
         // Only asks for the destruction. The hooks run during the next run_frame, after the
         // marker.
         node->destroy();
         j.push_back("--asked");
         e.run_frame();
     },
     {"a:create", "a:activate(first)", "a:first_frame", "--asked", "a:deactivate", "a:destroy"}},
    {"destroying_a_parent_destroys_children_first",
     [](Engine& e, Journal& j) {
         SceneNode* parent = e.create_node("p");
         parent->add_script<HookRecorder>(&j, "p");
         parent->create_child("c")->add_script<HookRecorder>(&j, "c");
         // No frame has run yet, so the scripts still owe their first_frame. They get it in the
         // very frame that destroys them. Deactivation then goes from parent to child, and
         // destruction from child to parent.
         j.clear();
         parent->destroy();
         e.run_frame();
     },
     {"p:first_frame", "c:first_frame", "p:deactivate", "c:deactivate", "c:destroy", "p:destroy"}},
    {"a_never_active_node_is_destroyed_without_hooks",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         node->set_active(false);
         node->add_script<HookRecorder>(&j, "a");
         // The script never had its create hook, so it gets neither deactivate nor destroy.
         node->destroy();
         e.run_frame();
     },
     {}},
    {"destroying_one_script_leaves_the_node",
     [](Engine& e, Journal& j) {
         SceneNode* node = e.create_node("a");
         auto* first = node->add_script<HookRecorder>(&j, "a1");
         node->add_script<HookRecorder>(&j, "a2");
         e.run_frame();
         j.clear();
         // Removes one script at the end of the frame; the node and its other script stay, which
         // the count of 1 confirms.
         first->destroy_self();
         e.run_frame();
         j.push_back(std::to_string(node->script_count()));
     },
     {"a1:deactivate", "a1:destroy", "1"}},
    {"every_frame_then_after_every_frame_once_started",
     [](Engine& e, Journal& j) {
         auto* script = e.create_node("a")->add_script<HookRecorder>(&j, "a");
         // Set after add_script has returned, but still before any frame, so no frame line is
         // missed. A script's first_frame and its first every_frame fall in the same frame.
         script->record_frames = true;
         e.run_frame();
         e.run_frame();
     },
     {"a:create", "a:activate(first)", "a:first_frame", "a:frame", "a:after_frame", "a:frame",
      "a:after_frame"}},
    {"a_disabled_script_gets_no_frames",
     [](Engine& e, Journal& j) {
         auto* script = e.create_node("a")->add_script<HookRecorder>(&j, "a");
         script->record_frames = true;
         e.run_frame();
         j.clear();
         // Disabling takes effect at once. With record_frames on, a frame given to the disabled
         // script would show up between the two lines.
         script->set_enabled(false);
         e.run_frame();
         script->set_enabled(true);
     },
     {"a:deactivate", "a:activate"}},
};

// The row names become test names, so they must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineLifecycle, QuittingRunsTheRemainingHooks) {
    Journal journal;
    {
        Engine engine({.fixed_step = true});
        engine.create_node("a")->add_script<HookRecorder>(&journal, "a");
        SceneNode* kept = engine.create_node("k");
        kept->add_script<HookRecorder>(&journal, "k");
        engine.keep_across_scenes(kept);
        // Clears the start-up lines; the engine is then destroyed at the end of the block, while
        // the journal outside it lives on. Nodes of the scene go first, then those kept across
        // scenes.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"a:deactivate", "a:destroy", "k:deactivate", "k:destroy"}));
}

// The first-activation rule: a script that redoes its set-up on every activation does the first
// one before its first frame and skips its first activation.
class SetupOnEveryActivation : public Script {
public:
    void before_first_frame() override { ++setups; }
    void on_activate() override {
        // On an active node the first activation happens inside add_script, before any frame, and
        // is left to before_first_frame. Counting it here as well would do the set-up twice.
        if (!first_activation()) ++setups;
    }
    int setups = 0;
};

TEST(EngineLifecycle, FirstActivationIsSkippedBySetupOnEveryActivation) {
    Engine engine({.fixed_step = true});
    SceneNode* node = engine.create_node("panel");
    auto* script = node->add_script<SetupOnEveryActivation>();
    EXPECT_EQ(script->setups, 0);  // the first activation is ignored
    engine.run_frame();
    EXPECT_EQ(script->setups, 1);  // set up before the first frame
    node->set_active(false);
    node->set_active(true);
    EXPECT_EQ(script->setups, 2);  // later activations redo it
    // The count includes the first activation, the one the set-up skipped.
    EXPECT_EQ(script->activation_count(), 2);
}

TEST(EngineLifecycle, ScriptsMadeDuringAFrameStartNextFrame) {
    Journal journal;
    Engine engine({.fixed_step = true});
    struct Spawner : Script {
        // Filled in after add_script returns, which is early enough because it is first used in
        // every_frame.
        Journal* journal = nullptr;
        void every_frame() override {
            if (done) return;
            done = true;
            engine().create_node("late")->add_script<HookRecorder>(journal, "late")->record_frames =
                true;
        }
        bool done = false;
    };
    engine.create_node("spawner")->add_script<Spawner>()->journal = &journal;
    engine.run_frame();  // spawner starts and makes "late" during every_frame
    // The new script is created and activated in the middle of the frame, but gets neither
    // every_frame nor after_every_frame until the next one, where its first_frame comes first.
    EXPECT_EQ(journal, (Journal{"late:create", "late:activate(first)"}));
    journal.clear();
    engine.run_frame();
    EXPECT_EQ(journal, (Journal{"late:first_frame", "late:frame", "late:after_frame"}));
}

TEST(EngineLifecycle, SpawnedCopyIsWholeBeforeItsScriptsWake) {
    Engine engine({.fixed_step = true});
    struct SeesChild : Script {
        void on_create() override { saw_child = node().find_child("wheel") != nullptr; }
        bool saw_child = false;
    };
    Template car{"car", [](SceneNode& root) {
                     // The script is added before the wheel exists. Its on_create can find the
                     // wheel only if the hooks wait until this whole function has run.
                     root.add_script<SeesChild>();
                     root.create_child("wheel");
                     root.set_tag("Player");
                 }};
    SceneNode* a = engine.spawn(car, {1, 2, 3}, quat_from_euler({0, 90, 0}));
    SceneNode* b = engine.spawn(car, {4, 5, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->get_script<SeesChild>()->saw_child);
    EXPECT_EQ(a->name(), "car");
    EXPECT_EQ(&a->scene(), &engine.active_scene());
    EXPECT_NEAR(a->position().z, 3.0f, 1e-5);
    EXPECT_NEAR(a->euler_angles().y, 90.0f, 1e-3);
    // The tag is set by the template's function, which runs for each copy, so both cars are found.
    EXPECT_EQ(engine.find_all_with_tag("Player").size(), 2u);
}

TEST(EngineLifecycle, RefTurnsAbsentOnlyAfterTheDeferredDestroy) {
    Engine engine({.fixed_step = true});
    SceneNode* node = engine.create_node("a");
    auto* script = node->add_script<Script>();
    Ref<SceneNode> node_ref(node);
    Ref<Script> script_ref(script);
    SceneNode* child = node->create_child("child");
    Ref<SceneNode> child_ref(child);
    node->destroy();
    EXPECT_TRUE(node_ref);  // still there until the frame ends
    EXPECT_TRUE(node->destroy_asked());
    engine.run_frame();
    // Destroying the node also empties the refs to its script and its child. The raw pointers
    // above dangle from here on, so only the refs may be used.
    EXPECT_FALSE(node_ref);
    EXPECT_FALSE(script_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_EQ(engine.active_scene().root_count(), 0u);
}

TEST(EngineLifecycle, ReparentingUnderAnInactiveNodeDeactivates) {
    Journal journal;
    Engine engine({.fixed_step = true});
    SceneNode* off = engine.create_node("off");
    off->set_active(false);
    SceneNode* node = engine.create_node("a");
    node->add_script<HookRecorder>(&journal, "a");
    node->set_position({1, 0, 0});
    off->set_position({5, 0, 0});
    node->set_parent(off);
    EXPECT_FALSE(node->active_in_hierarchy());
    EXPECT_NEAR(node->position().x, 1.0f, 1e-5);  // world position kept
    // The world position stays at x = 1 under a parent at x = 5, so the local one becomes 1 - 5 =
    // -4.
    EXPECT_NEAR(node->local_position().x, -4.0f, 1e-5);
    node->set_parent(nullptr);
    EXPECT_TRUE(node->active_in_hierarchy());
    // Each move changes the active state, and the hooks follow without a frame. The return is a
    // plain activate because the first activation is long past.
    EXPECT_EQ(journal, (Journal{"a:create", "a:activate(first)", "a:deactivate", "a:activate"}));
    node->set_parent(node);  // refused
    EXPECT_EQ(node->parent(), nullptr);
}

// The frame walks skip a script whose class leaves a hook empty; the scripts after a destroyed one
// move up the list and must keep their own hooks, not take over their neighbour's.
struct Quiet : Script {};

TEST(EngineLifecycle, FrameHooksStayWithTheirScriptsWhenOthersAreDestroyed) {
    Journal journal;
    Engine engine({.fixed_step = true});
    SceneNode* node = engine.create_node("a");
    auto* first = node->add_script<HookRecorder>(&journal, "first");
    // The two scripts without hooks put a gap between the recorders, so a recorder's place in the
    // node's list differs from its place among the scripts that have hooks.
    node->add_script<Quiet>();
    node->add_script<Quiet>();
    auto* last = node->add_script<HookRecorder>(&journal, "last");
    for (int i = 0; i < 6; ++i)
        engine.run_frame();
    EXPECT_EQ(last->frames, 6);
    // Physics runs at its own pace, here five steps to six frames, and the second half repeats the
    // ratio.
    EXPECT_EQ(last->physics_steps, 5);
    // The last recorder moves up into a place held by a Quiet. If the hooks stayed with the place
    // and not the script, its counters would stop at 6 and 5.
    first->destroy_self();
    for (int i = 0; i < 6; ++i)
        engine.run_frame();
    EXPECT_EQ(last->frames, 12);
    EXPECT_EQ(last->physics_steps, 10);
}

}  // namespace
}  // namespace vk
