// Class-wide events: subscribers in order, removal during a raise, and owners that die.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/events.h"

namespace vk {
namespace {

TEST(EngineEvents, SubscribersRunInOrderAndLeaveCleanly) {
    Engine engine({.fixed_step = true});
    Event<int> coins_changed;
    std::vector<std::string> calls;
    Event<int>::Token second = 0;
    coins_changed.subscribe([&](int n) {
        calls.push_back("first " + std::to_string(n));
        coins_changed.unsubscribe(second);  // removed during the raise: not called this time
    });
    second = coins_changed.subscribe([&](int n) { calls.push_back("second"); });
    Script* owner = engine.create_node("panel")->add_script<Script>();
    coins_changed.subscribe([&](int n) { calls.push_back("owned"); }, owner);

    coins_changed.raise(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "owned"}));

    owner->node().destroy();
    engine.run_frame();
    calls.clear();
    coins_changed.raise(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 6"}));
    EXPECT_EQ(coins_changed.subscriber_count(), 1u);  // the dead owner's entry is gone
}

}  // namespace
}  // namespace vk
