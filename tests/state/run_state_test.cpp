// The run state: a new engine is a new run (its values, its singletons, its kept language manager
// all start over), and reset() puts every group back to how a run starts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "state/game_data.h"
#include "state/language_changer_manager.h"
#include "state/run_state.h"

namespace vk {
namespace {

// One value of each group, moved away from its start, and a look at whether it is back there.
struct GroupCase {
    const char* group;
    // Must move at least one value that at_start looks at; the reset test asserts this before it
    // resets, so a group cannot pass just because nothing changed.
    std::function<void(RunState&)> change;
    std::function<bool(const RunState&)> at_start;
};

// Both group tests walk this one table, so a group added here is checked for a fresh engine and
// for reset() alike. The list is built on the first call, and its lambdas capture nothing, so they
// carry nothing from one test to the next.
const std::vector<GroupCase>& group_cases() {
    static const std::vector<GroupCase> cases = {
        {"race choices",
         [](RunState& s) {
             s.level_no = 7;
             s.weapon_upgrade_no = 3;
         },
         [](const RunState& s) { return s.level_no == 0 && s.weapon_upgrade_no == 0; }},
        {"settings",
         [](RunState& s) {
             s.sound_volume = 0.0f;
             s.isMusicMute = s.make_character_selection = true;
         },
         [](const RunState& s) {
             // Comparing with == works here because 0.5 has an exact float form.
             return s.sound_volume == 0.5f && !s.isMusicMute && !s.make_character_selection;
         }},
        {"race under way",
         [](RunState& s) {
             s.is_Race_Begin = s.is_level_restart = s.is_Waiting = s.is_alarm = true;
             s.is_slowmo_in_process = true;
             // The handler does nothing; only its being counted matters, as at_start wants zero
             // subscribers.
             s.onStatusChange.subscribe([](int, SceneNode*) {});
         },
         [](const RunState& s) {
             return !s.is_Race_Begin && !s.is_level_restart && !s.is_Waiting && !s.is_alarm &&
                    !s.is_slowmo_in_process && s.onStatusChange.subscriber_count() == 0;
         }},
        {"promotion and ads",
         [](RunState& s) {
             s.rate_us_link = "https://example.test/rate";
             s.MyAdSettingValue = 2;
             s.custom_ins_started = s.ignore_country = true;
             s.account_name_is = "Kestrel";
         },
         [](const RunState& s) {
             return s.rate_us_link.empty() && s.MyAdSettingValue == 0 && !s.custom_ins_started &&
                    !s.ignore_country && s.account_name_is.empty();
         }},
        {"kept once", [](RunState& s) { s.infinite_object.objCreated = true; },
         [](const RunState& s) { return !s.infinite_object.objCreated; }},
        {"mission counters",
         [](RunState& s) {
             s.mission_no = 4;
             // A run starts with 30 here, not 0, so merely zeroing this counter would fail the
             // check.
             s.levels_in_mission = 12;
         },
         [](const RunState& s) { return s.mission_no == 0 && s.levels_in_mission == 30; }},
    };
    return cases;
}

TEST(RunState, ASecondEngineStartsAFreshRun) {
    {
        // The inner scope ends this engine before the second is built, so the two never overlap.
        Engine first;
        for (const GroupCase& c : group_cases())
            c.change(run_state());
        // 3 differs from the 1 that a new game_data holds, so an object that outlived its engine
        // would show in the last check.
        game_data::get_Instance()->mode_is = 3;
    }
    Engine second;
    for (const GroupCase& c : group_cases())
        EXPECT_TRUE(c.at_start(run_state())) << c.group;
    // Asked before get_Instance(), which makes the object when there is none and would turn this
    // true.
    EXPECT_FALSE(game_data::has_instance());
    EXPECT_EQ(game_data::get_Instance()->mode_is, 1);
}

TEST(RunState, ResetPutsEveryGroupBackToTheStartOfARun) {
    Engine engine;
    for (const GroupCase& c : group_cases()) {
        c.change(run_state());
        ASSERT_FALSE(c.at_start(run_state())) << c.group << ": the change moved nothing";
        // Each round ends back at the start, so the next group's change is judged on its own.
        run_state().reset();
        EXPECT_TRUE(c.at_start(run_state())) << c.group;
    }
}

TEST(RunState, TheKeptLanguageManagerEndsWithItsEngine) {
    {
        Engine first;
        first.create_node("texts")->add_script<Language_Changer_Manager>();
        ASSERT_NE(Language_Changer_Manager::Instance(), nullptr);
        EXPECT_TRUE(run_state().language_manager.objCreated);
    }
    EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);  // no engine: texts stay keys
    Engine second;
    // Building an engine does not bring a manager by itself; Instance() stays null until the
    // script is added.
    EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);
    auto* manager = second.create_node("texts")->add_script<Language_Changer_Manager>();
    EXPECT_EQ(Language_Changer_Manager::Instance(), manager);
    EXPECT_FALSE(manager->node().destroy_asked());  // the new run keeps its own copy
}

}  // namespace
}  // namespace vk
