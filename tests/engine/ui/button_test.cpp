// Buttons: bound handlers through the handler table, and clicks through the pointer.
#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using Calls = std::vector<std::string>;

// The button covers x 100 to 300 and y 100 to 200, so on_button is its centre and off_button is
// well clear of it.
struct UiButton : testing::UiScene {
    Button* button = button_box(canvas_node, "play", {100, 100}, {200, 100});
    const glm::vec2 on_button{200, 150};
    const glm::vec2 off_button{600, 600};
};

// One binding by handler name, with the line that Receiver should add to its calls when the
// binding runs.
struct BindingCase {
    const char* handler;
    MessageArg arg;
    const char* expected_call;
};

TEST_F(UiButton, ClickCallsEveryBindingWithItsArgument) {
    SceneNode* garage = engine.create_node("garage");
    // All cases go on the same button and run from a single click, so the comparison also checks
    // that bindings run in the order they were added.
    const BindingCase cases[] = {
        {"poke", MessageArg(), "poke"},
        {"take_int", MessageArg(3), "int 3"},
        {"take_float", MessageArg(0.5f), "float 0.500000"},
        {"take_float", MessageArg(2), "float 2.000000"},  // an int widens to a float
        {"take_bool", MessageArg(true), "bool true"},
        {"take_text", MessageArg(std::string("main_menu")), "text main_menu"},
        {"take_node", MessageArg(garage), "node garage"},
        {"poke", MessageArg(7), "poke"},  // a handler without an argument ignores it
    };
    Calls expected;
    for (const auto& c : cases) {
        button->add_binding(receiver, c.handler, c.arg);
        expected.push_back(c.expected_call);
    }
    button->click();
    EXPECT_EQ(receiver->calls, expected);
    // An empty log shows that no argument was refused, neither the int given to a float handler
    // nor the one given to a handler without an argument.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(UiButton, DeadTargetsAreSkippedAndBadBindingsAreNamed) {
    auto* gone = engine.create_node("gone")->add_script<testing::Receiver>();
    button->add_binding(gone, "poke");
    button->add_binding(receiver, "no_such_handler");
    button->add_binding(receiver, "take_int", std::string("three"));
    button->add_binding(receiver, "poke");
    // The target is destroyed while its binding stays on the button. The frame step comes before
    // the click so that the script is really gone by then.
    engine.destroy(gone);
    engine.step_frame(0.0);

    button->click();
    EXPECT_EQ(receiver->calls, Calls{"poke"});  // the good binding still runs
    EXPECT_TRUE(logged_error_containing("Button 'play' is bound to Receiver.no_such_handler"));
    EXPECT_TRUE(logged_error_containing("Receiver.take_int takes int"));
    EXPECT_EQ(Log::lines().size(), 2u);  // the dead target is skipped quietly
}

TEST_F(UiButton, ListenersRunAfterBindingsAndRebindingWaitsForTheNextClick) {
    Calls order;
    button->add_binding(receiver, "poke");
    button->add_listener([&] {
        order.push_back("listener after " + std::to_string(receiver->calls.size()));
        // Adds a binding while click() is still working through the button's handlers, which must
        // not upset the click under way.
        button->add_binding(receiver, "take_int", 1);
    });
    button->click();
    EXPECT_EQ(order, Calls{"listener after 1"});
    EXPECT_EQ(receiver->calls, Calls{"poke"});
    button->click();
    // The second click runs the "int 1" binding added during the first. The listener adds another
    // one during this click too, and that one is not heard yet.
    EXPECT_EQ(receiver->calls, (Calls{"poke", "poke", "int 1"}));
}

struct PointerCase {
    const char* what;
    std::vector<glm::vec2> path;  // down at the first point, moves, up at the last
    bool clicks;
};

TEST_F(UiButton, OnlyAReleaseOverTheButtonItWasPressedOnClicks) {
    // Covers x 400 to 600 at the same height, so the release at (500, 150) lands on it. The two
    // buttons send different numbers, which shows which one clicked.
    Button* other = button_box(canvas_node, "other", {400, 100}, {200, 100});
    other->add_binding(receiver, "take_int", 2);
    button->add_binding(receiver, "take_int", 1);
    const PointerCase cases[] = {
        {"press and release", {on_button, on_button}, true},
        {"small wobble", {on_button, {210, 160}, {205, 155}}, true},
        {"off and back on", {on_button, off_button, on_button}, true},
        {"moved off before release", {on_button, off_button}, false},
        {"released over another button", {on_button, {500, 150}}, false},
        {"pressed elsewhere, released over it", {off_button, on_button}, false},
    };
    for (const auto& c : cases) {
        receiver->calls.clear();
        ui_input().pointer_down(UiInput::kMousePointer, c.path.front());
        // Only the points between the first and the last are sent as moves. A path of two points
        // has none, so in "moved off before release" the release point alone must stop the click.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            ui_input().pointer_move(UiInput::kMousePointer, c.path[i]);
        ui_input().pointer_up(UiInput::kMousePointer, c.path.back());
        EXPECT_EQ(receiver->calls, c.clicks ? Calls{"int 1"} : Calls{}) << c.what;
    }
}

TEST_F(UiButton, PressedWhileThePointerIsDownOnIt) {
    EXPECT_FALSE(button->pressed());
    ui_input().pointer_down(3, on_button);
    EXPECT_TRUE(button->pressed());
    ui_input().pointer_move(3, off_button);
    EXPECT_TRUE(button->pressed());  // held, even off the button
    ui_input().pointer_up(3, off_button);
    EXPECT_FALSE(button->pressed());

    // Two fingers on one button: pressed until both have lifted.
    ui_input().pointer_down(1, on_button);
    // Each finger has its own pointer id, and the button has to track them separately: lifting
    // finger 1 must not end the press of finger 2.
    ui_input().pointer_down(2, on_button);
    ui_input().pointer_up(1, on_button);
    EXPECT_TRUE(button->pressed());
    ui_input().pointer_up(2, on_button);
    EXPECT_FALSE(button->pressed());
    // One click for each finger lifted over the button. The earlier press by pointer 3 ended off
    // the button and adds nothing.
    EXPECT_EQ(button->click_count(), 2);
}

TEST_F(UiButton, ANonInteractableButtonBlocksWhatIsBelowButNeverClicks) {
    button->add_binding(receiver, "take_int", 1);
    // Same place and size as the first button but created after it, so it lies on top.
    Button* cover = button_box(canvas_node, "cover", {100, 100}, {200, 100});
    cover->add_binding(receiver, "take_int", 2);
    cover->interactable = false;
    EXPECT_TRUE(cover->disabled_look());

    tap(on_button);
    EXPECT_FALSE(cover->pressed());
    EXPECT_TRUE(receiver->calls.empty());
    // The raycast still finds the cover, which is why the tap never reached the button underneath.
    EXPECT_EQ(ui_raycast(engine, on_button).button, cover);

    // Becoming non-interactable while held cancels the click.
    cover->interactable = true;
    ui_input().pointer_down(UiInput::kMousePointer, on_button);
    cover->interactable = false;
    // The press ends as soon as the flag changes, without waiting for the pointer to lift.
    EXPECT_FALSE(cover->pressed());
    ui_input().pointer_up(UiInput::kMousePointer, on_button);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(UiButton, HidingAHeldButtonCancelsItsClick) {
    button->add_binding(receiver, "poke");
    ui_input().pointer_down(UiInput::kMousePointer, on_button);
    button->node().set_active(false);
    EXPECT_FALSE(button->pressed());
    // Shown again before the release, so the pointer comes up over a visible button. The click
    // must still not happen, because hiding the button already ended the press.
    button->node().set_active(true);
    ui_input().pointer_up(UiInput::kMousePointer, on_button);
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_FALSE(button->pressed());

    // A cancelled touch never clicks either.
    ui_input().pointer_down(4, on_button);
    // A cancel has no release point. It ends the press even though the touch never left the
    // button.
    ui_input().pointer_cancel(4);
    EXPECT_FALSE(button->pressed());
    EXPECT_TRUE(receiver->calls.empty());
}

}  // namespace
}  // namespace vk
