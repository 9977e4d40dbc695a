// send_message and handler tables: who receives a message, and how arguments reach handlers.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "tests/engine/hook_recorder.h"

namespace vk {
namespace {

using testing::HookRecorder;
using testing::Journal;

// Checks that send_message calls a named handler on the scripts of one node, returns how many took
// it, and converts or rejects the argument. A script publishes its handlers in a static table
// reached through the virtual handlers(), and a derived class passes its base's table to its own.
// The fixture puts two recorders on the target node, so a delivered message counts 2 and leaves
// journal lines in the order the scripts were added.
class Derived : public HookRecorder {
public:
    static const HandlerTable& handler_table() {
        // Passing the base table keeps inherited handlers such as "add" reachable, while the
        // "ping" entry here takes the place of the base's.
        static const HandlerTable table("Derived", HookRecorder::handler_table(),
                                        {handler<&Derived::ping_twice>("ping"),
                                         handler<&Derived::take_node>("take_node")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }
    using HookRecorder::HookRecorder;
    void ping_twice() { pings += 2; }
    void take_node(SceneNode* node) { taken = node; }
    int pings = 0;
    SceneNode* taken = nullptr;
};

struct MessageFixture : ::testing::Test {
    // Declared before the engine so that it is destroyed after it: the recorders hold a pointer to
    // this journal.
    Journal journal;
    Engine engine{{.fixed_step = true}};
    SceneNode* node = engine.create_node("target");
    HookRecorder* first = node->add_script<HookRecorder>(&journal, "first");
    HookRecorder* second = node->add_script<HookRecorder>(&journal, "second");
    void SetUp() override {
        // Drops whatever adding the scripts has recorded, so that tests can compare the whole
        // journal.
        journal.clear();
        Log::clear();
    }
};

TEST_F(MessageFixture, EveryScriptWithTheHandlerReceivesIt) {
    node->add_script<Script>();  // no handlers: skipped, not an error
    EXPECT_EQ(send_message(node, "ping"), 2);
    EXPECT_EQ(journal, (Journal{"first:ping", "second:ping"}));
    EXPECT_EQ(send_message(node, "no_such_handler"), 0);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(MessageFixture, DisabledScriptsReceiveMessagesInactiveNodesDoNot) {
    first->set_enabled(false);
    EXPECT_EQ(send_message(node, "ping"), 2);
    node->set_active(false);
    EXPECT_EQ(send_message(node, "ping"), 0);
    EXPECT_EQ(send_message(nullptr, "ping"), 0);
}

struct ArgCase {
    const char* handler;
    MessageArg arg;
    bool delivered;
};

TEST_F(MessageFixture, ArgumentsMustFitTheHandler) {
    const ArgCase cases[] = {
        {"add", MessageArg(5), true},
        {"add", MessageArg(2.5f), false},                // float does not narrow to int
        {"add", MessageArg(), false},                    // a handler's argument is required
        {"scale", MessageArg(3), true},                  // int widens to float
        {"scale", MessageArg(std::string("x")), false},
        {"say", MessageArg(std::string("hi")), true},
        {"ping", MessageArg(true), true},                // a handler without one ignores it
    };
    for (const auto& c : cases) {
        Log::clear();
        // Both recorders have each of these handlers, so delivery means exactly 2. A rejected
        // argument must also leave a log line, unlike an unknown handler name, which is silent.
        EXPECT_EQ(send_message(node, c.handler, c.arg) == 2, c.delivered) << c.handler;
        EXPECT_EQ(Log::lines().empty(), c.delivered) << c.handler;
    }
    // Had 2.5f been cut to 2 and delivered, the total would no longer be 5.
    EXPECT_EQ(first->total, 5);
    EXPECT_EQ(first->last_scale, 3.0f);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "first:say hi"), journal.end());
}

TEST_F(MessageFixture, DerivedTablesReplaceAndExtendTheBase) {
    auto* derived = engine.create_node("d")->add_script<Derived>(&journal, "d");
    send_message(&derived->node(), "ping");
    send_message(&derived->node(), "add", 4);
    send_message(&derived->node(), "take_node", node);
    EXPECT_EQ(derived->pings, 2);
    EXPECT_EQ(derived->total, 4);
    EXPECT_EQ(derived->taken, node);
    EXPECT_EQ(derived->class_name(), "Derived");
    EXPECT_EQ(Derived::handler_table().find("take_node")->kind, ArgKind::Node);
}

TEST_F(MessageFixture, AHandlerMayAddScriptsWhileTheMessageIsDelivered) {
    struct Grower : Script {
        static const HandlerTable& handler_table() {
            static const HandlerTable table("Grower", {handler<&Grower::grow>("ping")});
            return table;
        }
        const HandlerTable& handlers() const override { return handler_table(); }
        void grow() {
            // Grows the script list of the node being messaged. Each new Grower handles "ping"
            // too, so including them in the delivery would add 16 more apiece without end.
            for (int i = 0; i < 16; ++i) node().add_script<Grower>();
        }
    };
    node->add_script<Grower>();
    // The three are first, second and the original Grower.
    EXPECT_EQ(send_message(node, "ping"), 3);  // the 16 new ones are not part of it
    EXPECT_EQ(node->script_count(), 3u + 16u);
}

}  // namespace
}  // namespace vk
