// The engine's event bus: delivery at once and in order, to the posted type only; subscribing and
// unsubscribing while a post is under way; subscriptions ending with their owner script and an
// inactive listener still hearing; two engines never hearing each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event_bus.h"

namespace vk {
namespace {

struct Landed {
    int points = 0;
};
struct Started {};

TEST(EventBus, DeliversAtOnceInOrderToThatTypeOnly) {
    Engine engine({.fixed_step = true});
    Script* hud = engine.create_node("hud")->add_script<Script>();
    Script* sound = engine.create_node("sound")->add_script<Script>();
    std::vector<std::string> calls;
    engine.bus().subscribe<Landed>(
        *hud, [&](const Landed& e) { calls.push_back("hud " + std::to_string(e.points)); });
    engine.bus().subscribe<Started>(*hud, [&](const Started&) { calls.push_back("started"); });
    engine.bus().subscribe<Landed>(*sound, [&](const Landed&) { calls.push_back("sound"); });

    engine.bus().post(Landed{550});
    EXPECT_EQ(calls, (std::vector<std::string>{"hud 550", "sound"}));  // before post returns
    engine.bus().post(Started{});
    EXPECT_EQ(calls.back(), "started");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(EventBus, ChangesDuringAPostTakeEffectFromTheNextOne) {
    Engine engine({.fixed_step = true});
    Script* owner = engine.create_node("owner")->add_script<Script>();
    EventBus& bus = engine.bus();
    std::vector<std::string> calls;
    EventBus::Token second = 0;
    bus.subscribe<Landed>(*owner, [&](const Landed&) {
        calls.push_back("first");
        bus.unsubscribe(second);  // not called in this post
        bus.subscribe<Landed>(*owner, [&](const Landed&) { calls.push_back("late"); });
        bus.post(Started{});  // a listener may tell something else on
    });
    second = bus.subscribe<Landed>(*owner, [&](const Landed&) { calls.push_back("second"); });
    bus.subscribe<Started>(*owner, [&](const Started&) { calls.push_back("started"); });

    bus.post(Landed{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "started"}));
    calls.clear();
    bus.post(Landed{});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "started", "late"}));
}

TEST(EventBus, ASubscriptionEndsWithItsOwnerAndAnInactiveOwnerStillHears) {
    Engine engine({.fixed_step = true});
    SceneNode* panel = engine.create_node("panel");
    Script* listener = panel->add_script<Script>();
    int heard = 0;
    engine.bus().subscribe<Landed>(*listener, [&](const Landed&) { ++heard; });

    panel->set_active(false);
    engine.bus().post(Landed{});
    EXPECT_EQ(heard, 1);

    // A listener asks for the panel to go; it goes at the end of the frame and hears no more.
    Script* closer = engine.create_node("closer")->add_script<Script>();
    engine.bus().subscribe<Started>(*closer, [&](const Started&) { engine.destroy(panel); });
    engine.bus().post(Started{});
    engine.run_frame();
    engine.bus().post(Landed{});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(engine.bus().subscriber_count<Landed>(), 0u);
}

TEST(EventBus, EachEngineHasItsOwn) {
    Engine first({.fixed_step = true});
    Script* in_first = first.create_node("a")->add_script<Script>();
    int heard = 0;
    first.bus().subscribe<Landed>(*in_first, [&](const Landed&) { ++heard; });
    {
        Engine second({.fixed_step = true});
        second.bus().post(Landed{});
    }
    EXPECT_EQ(heard, 0);
    first.bus().post(Landed{});
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace vk
