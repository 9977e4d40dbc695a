// Animator: states, transitions, clip events and property tracks, ticked through the engine with
// chosen frame lengths.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace vk {
namespace {

using Journal = std::vector<std::string>;

// Receives clip events next to the animator, as a countdown display's script does.
class EventRecorder : public Script {
public:
    // Links the event names used in the clips to the methods below. The table is a local static,
    // so it is built on the first call and then shared by each recorder.
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "EventRecorder",
            {handler<&EventRecorder::mark>("mark"), handler<&EventRecorder::start>("start"),
             handler<&EventRecorder::end>("end"), handler<&EventRecorder::jump>("jump"),
             handler<&EventRecorder::hide>("hide")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    // Takes an int, so an event of this name that carries text can't be delivered and is logged
    // instead.
    void mark(int number) { journal.push_back("mark " + std::to_string(number)); }
    void start() { journal.push_back("start"); }
    void end() { journal.push_back("end"); }
    // Calls back into the animator while it is still firing events, which is how the tests change
    // state in the middle of a pass. The line is recorded first, so the journal shows the jump
    // before anything the new state fires.
    void jump(std::string state) {
        journal.push_back("jump " + state);
        node().get_script<Animator>()->play(state);
    }
    // Switches off the node that holds the animator itself, again in the middle of a pass.
    void hide() {
        journal.push_back("hide");
        node().set_active(false);
    }

    // Filled in the order the events arrive, so comparing it whole checks order and repeats as
    // well as presence.
    Journal journal;
};

// Makes a clip with no events or tracks, which plays once unless loop is set; tests add what they
// need before handing it to add_state().
AnimationClip clip(std::string name, float length, bool loop = false) {
    AnimationClip made;
    made.name = std::move(name);
    made.length = length;
    made.loop = loop;
    return made;
}

// The members are built in the order written, since the node needs the engine and both scripts
// need the node. The node's name, "countdown", turns up in the log lines that some tests look for.
struct AnimationAnimator : ::testing::Test {
    Engine engine{{.fixed_step = true}};
    SceneNode* node = engine.create_node("countdown");
    EventRecorder* events = node->add_script<EventRecorder>();
    Animator* animator = node->add_script<Animator>();
    // Runs after the members are built, so each test starts with an empty log, whatever set-up or
    // earlier tests wrote.
    void SetUp() override { Log::clear(); }
    Journal& journal() { return events->journal; }
};

TEST_F(AnimationAnimator, EventsFireOncePerPassInOrderFromStartToEnd) {
    AnimationClip countdown = clip("countdown", 1.0f);
    // Added in reverse on purpose: the clip has to sort its events by time.
    countdown.add_event(1.0f, "end").add_event(0.5f, "mark", 3).add_event(0.0f, "start");
    countdown.add_event(0.5f, "mark", 2);  // same time: after the first one added
    animator->add_state("count", countdown);

    // The first frame covers 0 to 0.25 and includes its starting point, so the event at time 0
    // fires.
    engine.step_frame(0.25);
    EXPECT_EQ(journal(), (Journal{"start"}));
    engine.step_frame(0.5);  // crosses 0.5
    EXPECT_EQ(journal(), (Journal{"start", "mark 3", "mark 2"}));
    engine.step_frame(0.25);  // lands exactly on the end
    EXPECT_EQ(journal(), (Journal{"start", "mark 3", "mark 2", "end"}));
    // A whole second beyond the end fires nothing more: the clip stays at its last moment, with a
    // normalized time of 1.
    engine.step_frame(1.0);
    EXPECT_EQ(journal().size(), 4u);
    EXPECT_TRUE(animator->clip_finished());
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1.0f);
}

TEST_F(AnimationAnimator, LoopingClipFiresAgainEveryPass) {
    AnimationClip wave = clip("wave", 1.0f, true);
    wave.add_event(0.0f, "start").add_event(1.0f, "end");
    animator->add_state("wave", wave);

    engine.step_frame(0.5);
    // Lands exactly on 1.0, which is both the end of this pass and time 0 of the next, so "end"
    // and "start" fire in the same frame.
    engine.step_frame(0.5);
    EXPECT_EQ(journal(), (Journal{"start", "end", "start"}));
    engine.step_frame(0.75);
    // Normalized time keeps counting passes: one full pass plus 0.75 of the second.
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1.75f);
    EXPECT_FALSE(animator->clip_finished());

    // A stall longer than a loop plays the end of this pass and the start of the one it lands in.
    journal().clear();
    // 1.75 + 2.5 = 4.25, so the ends at 2, 3 and 4 are all crossed, yet one "end" and one "start"
    // are fired.
    engine.step_frame(2.5);
    EXPECT_EQ(journal(), (Journal{"end", "start"}));
    // State time is counted within the pass, so the 4.25 seconds played so far read as 0.25.
    EXPECT_FLOAT_EQ(animator->state_time(), 0.25f);
}

TEST_F(AnimationAnimator, TriggerIsUsedUpByTheTransitionItStarts) {
    animator->add_state("idle", clip("idle", 1.0f, true));
    animator->add_state("wave", clip("wave", 0.5f));
    animator->add_transition({"idle", "wave", {AnimatorCondition::trigger("wave")}});
    // No conditions, but the last value makes it wait for the clip's end, so "wave" returns to
    // "idle" by itself.
    animator->add_transition({"wave", "idle", {}, true});

    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "idle");
    animator->set_trigger("wave");
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "wave");
    EXPECT_FLOAT_EQ(animator->state_time(), 0.25f);  // the new state plays the whole frame
    EXPECT_FALSE(animator->is_trigger_set("wave"));

    // No transition from "wave" uses the trigger: it waits, set, until one can.
    animator->set_trigger("wave");
    engine.step_frame(0.25);  // wave ends and hands back to idle in the same frame
    EXPECT_EQ(animator->current_state_name(), "idle");
    // "wave" is 0.5 long and ends exactly with this frame, so "idle" begins at 0 with no time left
    // over.
    EXPECT_FLOAT_EQ(animator->state_time(), 0.0f);
    // The trigger set during "wave" is still waiting and now starts the transition out of "idle".
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "wave");

    animator->set_trigger("wave");
    // Takes back a trigger that no transition has used yet.
    animator->reset_trigger("wave");
    EXPECT_FALSE(animator->is_trigger_set("wave"));
}

TEST_F(AnimationAnimator, AnyStateTriggerRestartsTheStateButABoolDoesNot) {
    AnimationClip pop = clip("pop", 1.0f);
    pop.add_event(0.0f, "start");
    animator->add_state("pop", pop);
    // Two ways into "pop" from any state, "pop" included. They differ only in the kind of
    // condition, which is what decides whether the running state may be restarted.
    animator->add_transition(
        {std::string(Animator::kAnyState), "pop", {AnimatorCondition::trigger("addition")}});
    animator->add_transition(
        {std::string(Animator::kAnyState), "pop", {AnimatorCondition::bool_is("held", true)}});
    // Held for the whole test, so its condition is true in each frame.
    animator->set_bool("held", true);

    engine.step_frame(0.25);
    engine.step_frame(0.25);
    // Two frames of 0.25 add up. Had the bool restarted the state, the time would be back at 0.25
    // and "start" would have fired twice.
    EXPECT_FLOAT_EQ(animator->state_time(), 0.5f);
    EXPECT_EQ(journal(), (Journal{"start"}));

    animator->set_trigger("addition");
    engine.step_frame(0.25);
    // The trigger sent the state back to 0 and the frame then played 0.25, firing "start" a second
    // time.
    EXPECT_FLOAT_EQ(animator->state_time(), 0.25f);
    EXPECT_EQ(journal(), (Journal{"start", "start"}));
}

TEST_F(AnimationAnimator, BoolsSlideAButtonOutAndBack) {
    animator->add_state("rest", clip("rest", 1.0f));
    animator->add_state("out", clip("out", 1.0f));
    animator->add_state("back", clip("back", 1.0f));
    animator->add_transition({"rest", "out", {AnimatorCondition::bool_is("move_out", true)}});
    // Two conditions on one transition: "move_back" alone isn't enough while "move_out" is still
    // true.
    animator->add_transition({"out",
                              "back",
                              {AnimatorCondition::bool_is("move_back", true),
                               AnimatorCondition::bool_is("move_out", false)}});

    EXPECT_FALSE(animator->get_bool("move_out"));  // never set reads false
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "rest");
    animator->set_bool("move_out", true);
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "out");
    animator->set_bool("move_back", true);  // every condition must hold
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "out");
    // Now both conditions hold, so the next frame leaves "out".
    animator->set_bool("move_out", false);
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "back");
}

TEST_F(AnimationAnimator, ExitTimeWaitsForTheClipsEnd) {
    AnimationClip run = clip("run", 1.0f, true);
    run.add_event(0.0f, "start");
    animator->add_state("run", run);
    animator->add_state("stop", clip("stop", 0.5f));
    animator->add_state("idle", clip("idle", 1.0f));
    // Needs the trigger and the end of a pass, so "run" finishes its current loop before it stops.
    animator->add_transition({"run", "stop", {AnimatorCondition::trigger("halt")}, true});
    animator->add_transition({"stop", "idle", {AnimatorCondition::bool_is("ready", true)}, true});

    engine.step_frame(0.25);
    animator->set_trigger("halt");
    // Brings the pass to 0.75, short of its end at 1.0, so the trigger has to wait.
    engine.step_frame(0.5);
    EXPECT_EQ(animator->current_state_name(), "run");  // mid-pass: keeps looping
    engine.step_frame(0.5);                            // the pass ends at 1.0 and hands over
    EXPECT_EQ(animator->current_state_name(), "stop");
    EXPECT_EQ(journal(), (Journal{"start"}));  // the next pass of "run" never started

    engine.step_frame(1.0);  // "stop" finished, but "ready" is not set: it holds its end
    EXPECT_EQ(animator->current_state_name(), "stop");
    EXPECT_TRUE(animator->clip_finished());
    // The clip ended a frame ago. The transition must still be taken once its condition comes
    // true, not only in the frame where the end is crossed.
    animator->set_bool("ready", true);
    engine.step_frame(0.25);
    EXPECT_EQ(animator->current_state_name(), "idle");
}

TEST_F(AnimationAnimator, PlayJumpsToAStateByNameAndUnknownNamesChangeNothing) {
    AnimationClip hit = clip("hit", 1.0f);
    hit.add_event(0.0f, "start");
    animator->add_state("idle", clip("idle", 1.0f));
    animator->add_state("hit", hit);
    engine.step_frame(0.25);

    // Switches at once, without waiting for a frame, and puts the time at 0. The event at time 0
    // isn't fired by the call itself but by the next frame.
    EXPECT_TRUE(animator->play("hit"));
    EXPECT_EQ(animator->current_state_name(), "hit");
    EXPECT_EQ(animator->state_time(), 0.0f);
    engine.step_frame(0.5);
    EXPECT_TRUE(animator->play("hit"));  // playing it again starts it over
    engine.step_frame(0.25);
    // One "start" for each play(): the second call went back from 0.5 to 0, so time 0 was passed
    // again.
    EXPECT_EQ(journal(), (Journal{"start", "start"}));

    // The return value reports the failure, and both the state and its 0.25 seconds stay as they
    // were.
    EXPECT_FALSE(animator->play("no_such_state"));
    EXPECT_EQ(animator->current_state_name(), "hit");
    EXPECT_FLOAT_EQ(animator->state_time(), 0.25f);
    EXPECT_TRUE(Log::contains("Animator on 'countdown': no state named 'no_such_state' to play"));
}

// The expected time is 0.25 * speed, multiplied by the time scale for game time only. Slow motion
// gives 0.25 * 0.2 = 0.05, and real time at double speed gives 0.5 even with the scale at 0.
struct ClockCase {
    const char* what;
    AnimatorUpdateMode mode;
    float time_scale;
    float speed;
    float expected_time;  // after one frame of 0.25 real seconds
};

TEST_F(AnimationAnimator, ClockFollowsGameTimeOrRealTime) {
    // Much longer than any case plays, so no case reaches the end.
    AnimationClip grow = clip("grow", 10.0f);
    grow.add_event(0.0f, "start");
    animator->add_state("grow", grow);
    const ClockCase cases[] = {
        {"game time", AnimatorUpdateMode::GameTime, 1.0f, 1.0f, 0.25f},
        {"game time, slow motion", AnimatorUpdateMode::GameTime, 0.2f, 1.0f, 0.05f},
        {"game time, paused: nothing at all", AnimatorUpdateMode::GameTime, 0.0f, 1.0f, 0.0f},
        {"real time, paused", AnimatorUpdateMode::RealTime, 0.0f, 1.0f, 0.25f},
        {"real time, double speed", AnimatorUpdateMode::RealTime, 0.0f, 2.0f, 0.5f},
    };
    for (const ClockCase& c : cases) {
        animator->update_mode = c.mode;
        animator->set_speed(c.speed);
        engine.set_time_scale(c.time_scale);
        // Starts the clip over, so each case measures its own frame and not the sum of those
        // before it.
        animator->play("grow");
        journal().clear();
        engine.step_frame(0.25);
        EXPECT_FLOAT_EQ(animator->state_time(), c.expected_time) << c.what;
        // The event at time 0 fires when the clock first moves. With game time paused the clock
        // doesn't move, so even that event has to stay silent.
        EXPECT_EQ(journal().size(), c.expected_time > 0.0f ? 1u : 0u) << c.what;
    }
}

TEST_F(AnimationAnimator, DisabledAnimatorDoesNotAdvance) {
    animator->add_state("grow", clip("grow", 10.0f));
    engine.step_frame(0.25);
    // The frame that follows is lost to the animator: on return it goes on from 0.25 and reaches
    // 0.5, with no catching up.
    animator->set_enabled(false);
    engine.step_frame(0.25);
    EXPECT_FLOAT_EQ(animator->state_time(), 0.25f);
    animator->set_enabled(true);
    engine.step_frame(0.25);
    EXPECT_FLOAT_EQ(animator->state_time(), 0.5f);
}

TEST_F(AnimationAnimator, TracksScaleSlideShowAndDrive) {
    SceneNode* panel = node->create_child("panel");
    SceneNode* label = panel->create_child("label");
    // Starts outside the curve's range of 0 to 1, so a track that never wrote its value would
    // show.
    float alpha = -1.0f;
    AnimationClip popup = clip("popup", 1.0f);
    // Without a path the track moves the animator's own node, and Scale sets all three axes. Paths
    // given below are relative to that node.
    popup.add_track(TrackProperty::Scale, AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f));
    popup.add_track(TrackProperty::PositionX, AnimationCurve::linear(0.0f, -200.0f, 1.0f, 0.0f),
                    "panel");
    popup.add_track(TrackProperty::ScaleY, AnimationCurve::constant(3.0f), "panel");
    popup.add_track(TrackProperty::EulerZ, AnimationCurve::linear(0.0f, 0.0f, 1.0f, 90.0f),
                    "panel");
    // Matches no node. The tracks around it must still be applied.
    popup.add_track(TrackProperty::PositionY, AnimationCurve::constant(5.0f), "missing/node");
    // Active keys switch and don't blend: the label is off from 0 and on from 0.5.
    popup.add_active_key(0.0f, false, "panel/label").add_active_key(0.5f, true, "panel/label");
    // The callback holds a reference to the local alpha, so frames with this clip may only run
    // while the test body is alive.
    popup.add_float_track(AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f),
                          [&](float value) { alpha = value; });
    animator->add_state("popup", popup);

    engine.step_frame(0.25);
    EXPECT_FLOAT_EQ(node->local_scale().x, 0.25f);
    EXPECT_FLOAT_EQ(node->local_scale().z, 0.25f);
    // A quarter of the way from -200 to 0. The turn follows the same rule: 90 * 0.25 = 22.5.
    EXPECT_FLOAT_EQ(panel->local_position().x, -150.0f);
    // ScaleY changes y alone; x and z keep the 1 they had.
    EXPECT_EQ(panel->local_scale(), glm::vec3(1.0f, 3.0f, 1.0f));
    EXPECT_NEAR(panel->local_euler_angles().z, 22.5f, 1e-3f);
    EXPECT_FALSE(label->active_self());
    EXPECT_FLOAT_EQ(alpha, 0.25f);

    // Time is now 0.75: x is -200 + 150 = -50, and the key at 0.5 has switched the label on.
    engine.step_frame(0.5);
    EXPECT_FLOAT_EQ(panel->local_position().x, -50.0f);
    EXPECT_TRUE(label->active_self());
    engine.step_frame(1.0);  // held at the end
    EXPECT_FLOAT_EQ(node->local_scale().y, 1.0f);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
}

TEST_F(AnimationAnimator, AnEventThatChangesStateOrHidesTheNodeEndsThePass) {
    AnimationClip first = clip("first", 1.0f);
    // The frame below covers both events, but the jump at 0.25 leaves "first", so the mark at 0.5
    // belongs to a pass that is over.
    first.add_event(0.25f, "jump", std::string("second")).add_event(0.5f, "mark", 1);
    AnimationClip second = clip("second", 1.0f);
    second.add_event(0.0f, "start").add_event(0.5f, "hide").add_event(0.75f, "end");
    animator->add_state("first", first);
    animator->add_state("second", second);

    engine.step_frame(1.0);  // the jump cuts "first" short: no mark
    EXPECT_EQ(journal(), (Journal{"jump second"}));
    EXPECT_EQ(animator->current_state_name(), "second");
    // After a jump from an event the rest of the frame isn't played on the new state, so "second"
    // begins at 0 and its "start" waits for the next frame.
    EXPECT_EQ(animator->state_time(), 0.0f);
    engine.step_frame(1.0);
    // "hide" at 0.5 turns the node off, so "end" at 0.75 is dropped although the frame reached
    // past it.
    EXPECT_EQ(journal(), (Journal{"jump second", "start", "hide"}));
    EXPECT_FALSE(node->active_self());
}

TEST_F(AnimationAnimator, EventArgumentsReachTheHandlerAndLostEventsAreLogged) {
    AnimationClip marks = clip("marks", 1.0f);
    // The first event matches the handler's int; the second carries text, so it is refused and
    // logged, and no second mark is recorded.
    marks.add_event(0.1f, "mark", 3).add_event(0.2f, "mark", std::string("three"));
    marks.add_event(0.3f, "nobody_listens").add_event(5.0f, "end");  // past the end: at the end
    animator->add_state("marks", marks);
    // One frame plays the whole clip, and the events that fail on the way must not stop the later
    // ones.
    engine.step_frame(1.0);
    EXPECT_EQ(journal(), (Journal{"mark 3", "end"}));
    EXPECT_TRUE(Log::contains("EventRecorder.mark takes int, was given text"));
    EXPECT_TRUE(Log::contains(
        "Animator on 'countdown': event 'nobody_listens' of state 'marks' reached no script"));
}

TEST_F(AnimationAnimator, DefaultStateIsEnteredOnFirstActivation) {
    animator->add_state("a", clip("a", 10.0f));
    animator->add_state("b", clip("b", 10.0f));
    // Without this call the first state added would be the default, as the flag's "idle" is
    // further down.
    ASSERT_TRUE(animator->set_default_state("b"));
    engine.step_frame(0.5);
    // States were added after the animator was: it enters the default on its first frame.
    EXPECT_EQ(animator->current_state_name(), "b");

    // Moves away from the default, so the checks after each reactivation can tell carrying on from
    // starting over.
    animator->play("a");
    node->set_active(false);
    node->set_active(true);
    EXPECT_EQ(animator->current_state_name(), "a");  // carries on
    // With this set, turning the node on goes back to the default state at time 0 and forgets "a".
    animator->restart_on_activate = true;
    node->set_active(false);
    node->set_active(true);
    EXPECT_EQ(animator->current_state_name(), "b");
    EXPECT_EQ(animator->state_time(), 0.0f);

    SceneNode* flag = engine.create_node("racing_Flag");
    // The node is off before the animator is added, so no state has been entered and the name is
    // empty.
    flag->set_active(false);
    Animator* flag_animator = flag->add_script<Animator>();
    flag_animator->add_state("idle", clip("idle", 1.0f));
    EXPECT_EQ(flag_animator->current_state_name(), "");
    flag->set_active(true);
    // The states were ready before the node came on, so the default is entered on activation, with
    // no frame needed.
    EXPECT_EQ(flag_animator->current_state_name(), "idle");
}

TEST_F(AnimationAnimator, BrokenSetUpIsRefusedWithALogLine) {
    // This state has to exist first: it is the taken name and the valid end of the transitions
    // tried below.
    ASSERT_TRUE(animator->add_state("a", clip("a", 1.0f)));
    struct Refusal {
        const char* what;
        bool accepted;
    };
    // The calls run while the list is built, from top to bottom, so all of the refusals are logged
    // before the loop looks at them. The transition from "a" to itself has neither a condition nor
    // an exit time, so nothing would ever hold it back.
    const Refusal refusals[] = {
        {"taken name", animator->add_state("a", clip("again", 1.0f))},
        {"empty name", animator->add_state("", clip("nameless", 1.0f))},
        {"NaN speed", animator->add_state("fast", clip("fast", 1.0f), std::nanf(""))},
        {"negative speed", animator->add_state("back", clip("back", 1.0f), -1.0f)},
        {"unknown target",
         animator->add_transition({"a", "zz", {AnimatorCondition::trigger("t")}})},
        {"unknown source",
         animator->add_transition({"zz", "a", {AnimatorCondition::trigger("t")}})},
        {"fires every frame", animator->add_transition({"a", "a", {}})},
        {"unknown default", animator->set_default_state("zz")},
    };
    for (const Refusal& r : refusals)
        EXPECT_FALSE(r.accepted) << r.what;
    // Exactly one line per refusal: a refused call may neither stay silent nor log twice.
    EXPECT_EQ(Log::lines().size(), std::size(refusals));

    Log::clear();
    animator->set_speed(-2.0f);
    // The refused value leaves the earlier speed of 1 in place instead of being clamped to 0.
    EXPECT_EQ(animator->speed(), 1.0f);
    EXPECT_EQ(Log::lines().size(), 1u);

    // A clip with a broken length plays as a zero-length clip and ends at once.
    AnimationClip broken = clip("broken", std::nanf(""));
    // With the length taken as 0, this event lies past the end and is moved to it, so it fires in
    // the first frame.
    broken.add_event(0.5f, "end");
    animator->add_state("broken", broken);
    animator->play("broken");
    engine.step_frame(0.25);
    EXPECT_EQ(journal(), (Journal{"end"}));
    EXPECT_TRUE(animator->clip_finished());
}

}  // namespace
}  // namespace vk
