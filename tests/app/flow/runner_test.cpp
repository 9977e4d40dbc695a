// The flow runner on an in-process engine with the flow_lab scene: each command against the real
// scene, the status and the line a failure names.
#include <gtest/gtest.h>

#include "app/flow/runner.h"
#include "app/headless_frontend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/all_scenes.h"

namespace vk {
namespace {

// A fresh game on the flow_lab scene, its first frame run, as the program starts a flow.
struct LabRun {
    // Without an argument the lab drives its own headless front-end. A front-end passed in is only
    // referred to, so it must outlive the lab.
    explicit LabRun(Frontend* custom_frontend = nullptr)
        : frontend(custom_frontend ? *custom_frontend : headless) {
        // The log is shared by the whole process. Clearing it before the scene loads keeps lines
        // of an earlier lab from satisfying expect-log, and keeps those this scene writes from its
        // start on.
        Log::clear();
        // Scenes are loaded by name, so they have to be registered first.
        register_all_scenes(engine);
        engine.load_scene("flow_lab");
        // This frame goes through the front-end too and uses up one of ClosingFrontend's, but it
        // runs before any FlowRunner exists and so is not part of frames_run.
        frontend.run_frame(engine);
    }

    FlowResult run(std::string_view text) {
        FlowParseResult parsed = parse_flow(text, "test.flow", commands);
        // An ASSERT cannot be used in a function that returns a value, so a text that does not
        // parse is reported here and the next line leaves with an empty result.
        EXPECT_TRUE(parsed.flow) << parsed.error.message();
        if (!parsed.flow) return {};
        // Parsing and running use the same table, so a handler replaced through set_handler before
        // this call is the one that runs.
        return FlowRunner(engine, frontend, commands).run(*parsed.flow);
    }

    // With a fixed step a frame's game time does not depend on the machine's speed, which the
    // waits close to the timer's second rely on.
    Engine engine{{.fixed_step = true}};
    HeadlessFrontend headless{false};
    Frontend& frontend;
    // Each lab has its own table that can be changed, so a replaced handler does not reach other
    // tests.
    FlowCommandTable commands = FlowCommandTable::standard();
};

TEST(FlowRunner, PassingFlows) {
    // Some numbers here are chosen closely. The count goes from 0 to 5 and then to 6, since add
    // without an argument adds 1. The timer is looked at after 0.9 s and again after 1.1 s. The
    // stored 0.25 matches 0.25004, which is 0.00004 away, and also the range 0.25005..1, so the
    // tolerance widens the ends of a range as well. An unquoted 7 matches the stored string "7".
    const char* flows[] = {
        // buttons, through the UI, with and without an argument
        "expect-scene flow_lab\n"
        "expect-text \"count: 0\"\n"
        "press lab_counter.add 5\n"
        "expect-text \"count: 5\"\n"
        "expect-no-text \"count: 0\"\n"
        "press lab_counter.add\n"
        "expect-text \"count: 6\"\n"
        "expect-pref lab_count 6\n"
        "expect-log \"lab_counter: 5\"\n"
        "press lab_echo.say hi\n"
        "expect-log \"lab_echo: hi\"\n",
        // messages of every argument kind
        "send lab_echo ping\n"
        "expect-log \"lab_echo: pong\"\n"
        "send lab_echo say \"two words\"\n"
        "expect-log \"lab_echo: two words\"\n"
        "send lab_echo set_lamp false\n"
        "expect-inactive lab_lamp\n"
        "send lab_echo set_lamp 1\n"
        "expect-active lab_lamp\n"
        "send lab_echo pick lab_canvas\n"
        "expect-log \"lab_echo: picked lab_canvas\"\n"
        "send lab_echo set_time_scale 2\n"
        "expect-log \"lab_echo: time scale 2.000000\"\n",
        // the timer's 1 s, crossed on purpose from both sides
        "wait 0.9\n"
        "expect-no-text \"timer done\"\n"
        "expect-inactive timer_done_text\n"
        "wait 0.2\n"
        "expect-text \"timer done\"\n"
        "expect-active timer_done_text\n"
        "expect-log \"lab_timer: one second\"\n",
        // saved keys: exact ints, floats to 1e-4, ranges, texts
        "expect-missing-pref coins\n"
        "set-pref coins int 20\n"
        "expect-pref coins 20\n"
        "expect-pref coins 19..21\n"
        "set-pref volume float 0.25\n"
        "expect-pref volume 0.25004\n"
        "expect-pref volume 0.2..0.3\n"
        "expect-pref volume 0.25005..1\n"
        "set-pref name string \"Ada L\"\n"
        "expect-pref name \"Ada L\"\n"
        "set-pref word string 7\n"
        "expect-pref word 7\n",
        // scenes
        "load startup\n"
        "expect-scene startup\n"
        "expect-text Vorrakin\n"
        "expect-inactive lab_canvas\n",
        // quit ends the run before a line that would fail
        "quit\n"
        "expect-scene nowhere\n",
        "screenshot shot.png\n",
        // keys, headless straight to the game's input: Up drives the test track's car
        "load car_lab\n"
        "hold-key up\n"
        "wait 4\n"
        "release-key up\n"
        "expect-log \"car_lab: passed 30 m\"\n",
    };
    for (const char* flow : flows) {
        // A new lab for each flow, so the count, the saved keys and the timer start over and the
        // order of the flows does not matter.
        LabRun lab;
        FlowResult result = lab.run(flow);
        EXPECT_EQ(result.exit_code, kFlowPassed) << flow << "\n-> " << result.message;
    }
}

TEST(FlowRunner, FramesAndRealWaitsCountFrames) {
    LabRun lab;
    FlowResult result = lab.run("frames 10\nwait-real 0.5\nframes 0\nwait 0");
    EXPECT_EQ(result.exit_code, kFlowPassed) << result.message;
    // The 10 come from "frames 10" and the 30 from half a real second at 60 frames a second. The
    // two zero commands run no frame.
    EXPECT_EQ(result.frames_run, 10u + 30u);
    // A command that runs no frame still counts as run.
    EXPECT_EQ(result.commands_run, 4u);
}

struct FailCase {
    const char* flow;
    int exit_code;
    const char* message;  // the whole start of the message, or a part after "..."
};

TEST(FlowRunner, FailuresNameTheLine) {
    // A few cases mark where a rule ends. An int is compared exactly, so a stored 3 is not
    // 3.00001, although a float's tolerance would cover that. Quotes make the expected value text,
    // so "3" does not match the int 3. With time scale 0 game time stands still, and wait has to
    // give up and fail instead of running forever. For press, 7 is a valid int that no button
    // carries, which is a failure, while "many" is no int at all, which makes the flow malformed.
    const FailCase cases[] = {
        {"frames 1\nexpect-text \"count: 9\"", kFlowFailed,
         "test.flow:2: expected the text \"count: 9\" but the texts shown are"},
        {"expect-no-text \"count: 0\"", kFlowFailed,
         "test.flow:1: expected no text \"count: 0\" but it is shown"},
        {"press lab_counter.reset", kFlowFailed,
         "test.flow:1: expected to click the button 'reset_button' bound to lab_counter.reset "
         "but it could not be clicked"},
        {"press lab_counter.add 100", kFlowFailed,
         "test.flow:1: no active, interactable button bound to lab_counter.add with \"100\""},
        {"press lab_counter.add 7", kFlowFailed,
         "test.flow:1: no active, interactable button bound to lab_counter.add"},
        {"press lab_counter.subtract", kFlowFailed,
         "test.flow:1: no active, interactable button bound to lab_counter.subtract"},
        {"send nobody ping", kFlowFailed,
         "test.flow:1: expected an active node tagged \"nobody\" but there is none"},
        {"send lab_echo pong", kFlowFailed,
         "test.flow:1: expected a script on 'lab_echo' to handle \"pong\" but none does "
         "(scripts: lab_echo)"},
        {"expect-pref coins 1", kFlowFailed,
         "test.flow:1: expected saved key \"coins\" to hold 1 but it is not stored"},
        {"set-pref coins int 3\nexpect-pref coins 4", kFlowFailed,
         "test.flow:2: expected saved key \"coins\" to hold 4 but it holds int 3"},
        {"set-pref coins int 3\nexpect-pref coins 3.00001", kFlowFailed, "test.flow:2:"},
        {"set-pref v float 0.5\nexpect-pref v 0.6..0.7", kFlowFailed,
         "test.flow:2: expected saved key \"v\" in 0.6..0.7 but it holds float 0.5"},
        {"set-pref v float 0.5\nexpect-pref v 0.5002", kFlowFailed, "test.flow:2:"},
        {"set-pref name string x\nexpect-pref name 3", kFlowFailed,
         "test.flow:2: expected saved key \"name\" to hold 3 but it holds string \"x\""},
        {"set-pref n int 3\nexpect-pref n \"3\"", kFlowFailed, "test.flow:2:"},
        {"set-pref coins int 3\nexpect-missing-pref coins", kFlowFailed,
         "test.flow:2: expected saved key \"coins\" to be missing but it holds int 3"},
        {"expect-active timer_done_text", kFlowFailed,
         "test.flow:1: expected node \"timer_done_text\" to be active but no node of that name"},
        {"expect-inactive lab_lamp", kFlowFailed,
         "test.flow:1: expected node \"lab_lamp\" to be inactive but a node of that name is"},
        {"expect-log \"never written\"", kFlowFailed,
         "test.flow:1: expected the log line \"never written\" but"},
        {"expect-scene startup", kFlowFailed,
         "test.flow:1: expected scene \"startup\" but the active scene is \"flow_lab\""},
        {"load nowhere", kFlowFailed,
         "test.flow:1: expected a scene named \"nowhere\" but there is none (scenes: car_lab, "
         "flow_lab, startup)"},
        {"send lab_echo set_time_scale 0\nwait 1", kFlowFailed,
         "test.flow:2: expected 1 s of game time to pass but only 0.000 s passed in"},
        {"hold gas 1", kFlowFailed, "test.flow:1: hold is not available in this scene"},
        {"release gas", kFlowFailed, "test.flow:1: release is not available in this scene"},
        {"autopilot 5", kFlowFailed, "test.flow:1: autopilot is not available in this scene"},
        // Well-formed text that cannot be carried out as written is the flow's mistake.
        {"send lab_echo set_lamp maybe", kFlowMalformed,
         "test.flow:1: malformed flow: set_lamp: \"maybe\" is not true or false"},
        {"send lab_echo say", kFlowMalformed,
         "test.flow:1: malformed flow: say takes text, and the line gives no argument"},
        {"send lab_echo ping 3", kFlowMalformed,
         "test.flow:1: malformed flow: ping: the handler takes no argument"},
        {"send lab_echo pick no_such_node", kFlowMalformed,
         "test.flow:1: malformed flow: pick: \"no_such_node\" is not the name of an active node"},
        {"send lab_echo set_time_scale fast", kFlowMalformed, "\"fast\" is not a number"},
        {"press lab_counter.add many", kFlowMalformed,
         "test.flow:1: malformed flow: lab_counter.add: \"many\" is not an int"},
    };
    for (const auto& c : cases) {
        // Several cases store "coins" and others need it missing, so cases must not share a game.
        LabRun lab;
        FlowResult result = lab.run(c.flow);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.flow << "\n-> " << result.message;
        // Only the first character decides. A text that begins with t, as in "test.flow:1:", must
        // open the message, and any other, such as the one about "fast", may stand anywhere in it.
        // A partial text must therefore not begin with t.
        if (c.message[0] == 't')
            EXPECT_EQ(result.message.rfind(c.message, 0), 0u)
                << c.flow << "\n-> " << result.message;
        else
            EXPECT_NE(result.message.find(c.message), std::string::npos)
                << c.flow << "\n-> " << result.message;
    }
}

TEST(FlowRunner, StopsAtTheFirstFailure) {
    LabRun lab;
    FlowResult result =
        lab.run("send lab_echo ping\nexpect-scene elsewhere\nsend lab_echo say late");
    EXPECT_EQ(result.exit_code, kFlowFailed);
    // The line that fails is counted, the one after it is not: ping and expect-scene make 2.
    EXPECT_EQ(result.commands_run, 2u);
    EXPECT_TRUE(Log::contains("lab_echo: pong"));
    // The third line would have logged this, so its absence shows that the line was never carried
    // out, beyond what the counter says.
    EXPECT_FALSE(Log::contains("lab_echo: late"));
}

// A front-end whose game ends after a few frames, like a window the player closes.
class ClosingFrontend : public Frontend {
public:
    explicit ClosingFrontend(int frames_left) : frames_left_(frames_left) {}
    bool run_frame(Engine& engine) override {
        // The old value is tested before it goes down: starting from 5, five calls run a frame and
        // the sixth returns false without touching the engine. Later calls keep returning false.
        if (frames_left_-- <= 0) return false;
        engine.run_frame();
        return true;
    }
    // The reason written here ends up after "but" in the flow's failure message, so it has to read
    // on from there. It is written without a null check, so callers must pass a string.
    bool save_screenshot(const std::filesystem::path&, std::string* why_not) override {
        *why_not = "the window is gone";
        return false;
    }
    bool has_window() const override { return true; }

private:
    int frames_left_;
};

TEST(FlowRunner, GameEndingMidwayFailsTheLineThatWaited) {
    const FailCase cases[] = {
        {"frames 2\nframes 10", kFlowFailed,
         "test.flow:2: expected 10 frames but the game ended after 2"},
        {"wait 5", kFlowFailed,
         "test.flow:1: expected 5 s of game time to pass but the game ended"},
        {"screenshot a.png", kFlowFailed,
         "test.flow:1: expected to save a screenshot to \"a.png\" but the window is gone"},
    };
    for (const auto& c : cases) {
        // Of the 5 frames 4 are left for the flow. "frames 2" takes two, so "frames 10" gets only
        // two more, the "after 2" in its message. Declared before the lab, the front-end is also
        // destroyed after it.
        ClosingFrontend closing(5);  // the lab's first frame takes one
        LabRun lab(&closing);
        FlowResult result = lab.run(c.flow);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.flow;
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << c.flow << "\n-> " << result.message;
    }
}

TEST(FlowRunner, CommandsRegisteredLaterRunWithTheirLine) {
    LabRun lab;
    std::string held;
    // This swaps the handler of a command the table already has. The argument rules stay, so "hold
    // gas 0.5" still parses. The lambda refers to held, which must therefore live until the run is
    // over.
    ASSERT_TRUE(lab.commands.set_handler("hold", [&](FlowContext& context) {
        // Argument 0 is the first word after the command name, here "gas", and the line is that of
        // the command in the flow, here 2.
        held = context.arg(0) + "@" + std::to_string(context.command.line);
        return context.run_frame() ? FlowStep::next() : context.fail_with("no frame");
    }));
    // A name that is not in the table is refused, not added. New commands go in through add.
    EXPECT_FALSE(lab.commands.set_handler("no-such-command", {}));
    FlowResult result = lab.run("frames 1\nhold gas 0.5");
    EXPECT_EQ(result.exit_code, kFlowPassed) << result.message;
    EXPECT_EQ(held, "gas@2");
    // One frame from "frames 1" and one from the handler: frames run through the context are
    // counted like those of the built-in commands.
    EXPECT_EQ(result.frames_run, 2u);
}

}  // namespace
}  // namespace vk
