// Timed routines and invoke_later: what each wait resumes on, in which frame phase, and what stops
// them.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "tests/engine/hook_recorder.h"

namespace vk {
namespace {

using testing::Journal;

// A script whose routines write what they do into a journal.
class Waiter : public Script {
public:
    // The table is built on the first call and shared by all Waiters. "ring" is the text that
    // invoke_later, is_invoking and cancel_invoke are given in the tests below.
    static const HandlerTable& handler_table() {
        static const HandlerTable table("Waiter", {handler<&Waiter::ring>("ring")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    explicit Waiter(Journal* journal) : journal(journal) {}

    void every_frame() override { journal->push_back("frame"); }
    void after_every_frame() override { journal->push_back("after"); }
    void ring() { journal->push_back("ring"); }

    // "start" is written before the first wait, so it shows when the body begins, while the "game"
    // line carries the number of the frame that resumed it.
    TimedRoutine game_wait(double seconds) {
        journal->push_back("start");
        co_await wait_seconds(seconds);
        journal->push_back("game " + std::to_string(engine().time().frame));
    }
    TimedRoutine real_wait(double seconds) {
        co_await wait_real_seconds(seconds);
        journal->push_back("real " + std::to_string(engine().time().frame));
    }
    TimedRoutine frame_waits() {
        co_await next_frame();
        journal->push_back("next");
        co_await end_of_frame();
        journal->push_back("end");
    }
    // The first tick happens inside start_routine and each later one in a frame, so n frames after
    // the start leave n + 1 ticks.
    TimedRoutine forever() {
        for (;;) {
            ++ticks;
            co_await next_frame();
        }
    }
    TimedRoutine child(int n) {
        co_await next_frame();
        journal->push_back("child " + std::to_string(n));
    }
    // Each child waits for one frame. The second starts in the frame that ends the first, so the
    // parent needs two frames in all.
    TimedRoutine parent() {
        co_await child(1);
        co_await child(2);
        journal->push_back("parent done");
    }
    // The completion is taken by value, yet the test completes its own object, so copies must
    // share one state for the value to arrive here.
    TimedRoutine await_completion(Completion<int> done) {
        const int value = co_await done;
        journal->push_back("got " + std::to_string(value) + " at " +
                           std::to_string(engine().time().frame));
    }
    // The routine is stopped from within its own body, and the lines up to the next co_await still
    // use its state. That state must therefore live until the routine suspends.
    TimedRoutine destroy_own_node() {
        co_await next_frame();
        node().destroy();
        node().set_active(false);  // stops this very routine while it runs
        journal->push_back("after own stop");
        co_await next_frame();
        journal->push_back("never");
    }
    TimedRoutine throws() {
        co_await next_frame();
        throw std::runtime_error("boom");
    }

    Journal* journal;
    int ticks = 0;
};

// Members are destroyed in reverse order, so the journal, declared first, outlives the engine
// whose scripts hold a pointer to it. The waiter pointer is borrowed: once its node has been
// destroyed and a frame has run, it must not be used.
struct RoutineFixture : ::testing::Test {
    Journal journal;
    Engine engine{{.fixed_step = true}};
    Waiter* waiter = engine.create_node("w")->add_script<Waiter>(&journal);
    void frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine.step_frame(seconds);
    }
};

TEST_F(RoutineFixture, GameWaitCrossesItsDeadlineInTheRoutinePhase) {
    frames(1, 0.5);  // game time 0.5
    journal.clear();
    waiter->start_routine(waiter->game_wait(1.0));  // deadline 1.5, fixed when called
    frames(1, 0.95);  // 1.45: not yet
    EXPECT_EQ(journal, (Journal{"start", "frame", "after"}));
    journal.clear();
    frames(1, 0.1);  // 1.55: after every_frame, before after_every_frame
    EXPECT_EQ(journal, (Journal{"frame", "game 3", "after"}));
}

// The deadline has already been reached when the wait begins, yet the routine still gives up the
// rest of the current frame. Frame 1 has run, so it goes on in frame 2.
TEST_F(RoutineFixture, ZeroWaitGoesOnNextFrameNotInTheSameOne) {
    frames(1);
    waiter->start_routine(waiter->game_wait(0.0));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"frame", "game 2", "after"}));
}

// Both waits begin after frame 1. The ten held frames bring the count to 11, and game time moves
// again from frame 12: two frames of 0.05 s make up the 0.1 s, hence "game 13".
TEST_F(RoutineFixture, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
    frames(1);
    engine.set_time_scale(0.0f);
    waiter->start_routine(waiter->game_wait(0.1));
    waiter->start_routine(waiter->real_wait(0.1));
    journal.clear();
    frames(10, 0.05);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real 3"), 1);  // two frames of 0.05 s later
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.starts_with("game"); }),
              0);
    EXPECT_NEAR(engine.time().game_time, 1.0 / 60.0, 1e-6);
    engine.set_time_scale(1.0f);
    frames(3, 0.05);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game 13"), 1);
}

// next_frame resumes between every_frame and after_every_frame. An end_of_frame wait begun at that
// point is still met in the same frame, after the after_every_frame hooks.
TEST_F(RoutineFixture, NextFrameAndEndOfFrameResumeWhereTheFrameOrderSays) {
    frames(1);
    waiter->start_routine(waiter->frame_waits());
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"frame", "next", "after", "end"}));
}

// One tick at the start and three in frames give 4, although the script is disabled. Deactivating
// the node drops the routine at once, so the count is still 4 after three more frames.
TEST_F(RoutineFixture, DeactivationStopsRoutinesButDisablingDoesNot) {
    frames(1);
    waiter->start_routine(waiter->forever());
    waiter->set_enabled(false);
    frames(3);
    EXPECT_EQ(waiter->ticks, 4);
    waiter->set_enabled(true);
    waiter->node().set_active(false);
    EXPECT_EQ(engine.scheduler().routine_count(waiter), 0u);
    waiter->node().set_active(true);
    frames(3);
    EXPECT_EQ(waiter->ticks, 4);  // a stopped routine does not come back
}

TEST_F(RoutineFixture, StartingOnAnInactiveNodeIsRefused) {
    waiter->node().set_active(false);
    Log::clear();
    EXPECT_FALSE(waiter->start_routine(waiter->forever()));
    EXPECT_FALSE(Log::lines().empty());
}

// stop_routine takes effect at once, while a destroyed node's routines are counted only after a
// frame has run. The last check counts routines of all owners, as the waiter is gone by then.
TEST_F(RoutineFixture, StopRoutineAndDestroyEndTheFrame) {
    frames(1);
    RoutineHandle handle = waiter->start_routine(waiter->forever());
    EXPECT_TRUE(engine.scheduler().is_running(handle));
    waiter->stop_routine(handle);
    EXPECT_FALSE(engine.scheduler().is_running(handle));
    waiter->start_routine(waiter->forever());
    waiter->node().destroy();
    frames(1);
    EXPECT_EQ(engine.scheduler().routine_count(), 0u);
}

TEST_F(RoutineFixture, ARoutineThatStopsItselfIsDestroyedOnlyAfterItSuspends) {
    frames(1);
    Ref<Waiter> ref(waiter);
    waiter->start_routine(waiter->destroy_own_node());
    // The first frame stops the routine; the later ones would write "never" if it could still be
    // resumed.
    frames(3);
    EXPECT_FALSE(ref);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after own stop"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "never"), journal.end());
    EXPECT_EQ(engine.scheduler().routine_count(), 0u);
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineRunsItToTheEnd) {
    frames(1);
    waiter->start_routine(waiter->parent());
    journal.clear();
    frames(2);
    EXPECT_EQ(journal, (Journal{"frame", "child 1", "after", "frame", "child 2", "parent done", "after"}));
    EXPECT_EQ(engine.scheduler().routine_count(), 0u);
}

// complete() only stores the value, so code that calls it never runs the routine's body in the
// middle of its own work. Three frames have run by then, so the routine goes on in frame 4. With a
// value already there, the whole body runs inside start_routine, still under frame number 4.
TEST_F(RoutineFixture, CompletionsResumeOnTheNextFrameNeverInsideComplete) {
    frames(1);
    Completion<int> download;
    waiter->start_routine(waiter->await_completion(download));
    frames(2);
    journal.clear();
    download.complete(7);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (Journal{"frame", "got 7 at 4", "after"}));
    // Already complete: no wait at all.
    journal.clear();
    waiter->start_routine(waiter->await_completion(download));
    EXPECT_EQ(journal, (Journal{"got 7 at 4"}));
}

TEST_F(RoutineFixture, AnErrorInARoutineIsLoggedAndEndsIt) {
    frames(1);
    Log::clear();
    waiter->start_routine(waiter->throws());
    // The error is thrown in the first of these frames. The second shows that it does not escape
    // and stop the engine's frames.
    frames(2);
    EXPECT_TRUE(Log::contains("a routine stopped on an error: boom"));
    EXPECT_EQ(engine.scheduler().routine_count(), 0u);
}

TEST_F(RoutineFixture, InvokeLaterRunsTheHandlerAfterGameTime) {
    frames(1);
    waiter->invoke_later("ring", 0.2);
    EXPECT_TRUE(waiter->is_invoking("ring"));
    journal.clear();
    frames(11);  // 0.1833 s
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ring"), 0);
    // The twelfth frame lands on the deadline itself, 12 / 60 = 0.2, so rounding in the summed
    // frame times must not make the call a frame late.
    frames(1);   // 0.2
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ring"), 1);
    EXPECT_FALSE(waiter->is_invoking("ring"));
}

// A pending invoke belongs to the script and not to its active state, unlike a routine. 0.05 s is
// three frames, so five are enough to see a call. The count stays at 1 because the second request
// is cancelled and the third ends with the node.
TEST_F(RoutineFixture, InvokeLaterSurvivesDeactivationButNotDestroyOrCancel) {
    frames(1);
    waiter->invoke_later("ring", 0.05);
    waiter->node().set_active(false);
    frames(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ring"), 1);
    waiter->node().set_active(true);
    waiter->invoke_later("ring", 0.05);
    waiter->cancel_invoke("ring");
    waiter->invoke_later("ring", 0.05);
    waiter->node().destroy();
    frames(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ring"), 1);
}

TEST_F(RoutineFixture, EqualDeadlinesKeepTheirOrder) {
    struct Named : Script {
        // The text is taken by value so that the routine keeps its own copy across the wait. A
        // reference would dangle, as the temporary string made by the caller ends with the call.
        TimedRoutine say(Journal* journal, std::string what) {
            co_await wait_seconds(0.1);
            journal->push_back(what);
        }
    };
    auto* named = engine.create_node("n")->add_script<Named>();
    frames(1);
    for (const char* what : {"a", "b", "c", "d"}) named->start_routine(named->say(&journal, what));
    journal.clear();
    // One frame of 0.2 s passes all four deadlines together, so the order can come only from the
    // order of starting. Sorting by deadline alone would not promise it.
    frames(1, 0.2);
    EXPECT_EQ(journal, (Journal{"frame", "a", "b", "c", "d", "after"}));
}

}  // namespace
}  // namespace vk
