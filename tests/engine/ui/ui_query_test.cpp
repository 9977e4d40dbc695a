// The flow runner's questions: which button is bound to a handler, clicking it as a player would,
// and which texts are shown.
#include <optional>

#include "engine/ui/ui_query.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace vk {
namespace {

using Calls = std::vector<std::string>;

struct UiQuery : testing::UiScene {
    // Puts a 100 by 100 button at (x, 100), so its centre is at (x + 50, 150). The number is used
    // in the node name and as the argument that its binding sends, which lets tests find a button
    // by either.
    Button* level(int number, float x) {
        Button* button =
            button_box(canvas_node, "level_" + std::to_string(number), {x, 100}, {100, 100});
        button->add_binding(receiver, "take_int", number);
        return button;
    }
};

// An empty `arg` means that any argument will do, which is not the same as asking for a particular
// value.
struct FindCase {
    const char* class_name;
    const char* handler;
    std::optional<MessageArg> arg;
    const char* expected;  // the button's node name, or nullptr for none
};

// Levels 3, 4 and 5 are each put out of use in a different way, and the table then asks for them
// by argument. With no argument given, both level 1 and level 2 fit and the first is returned.
TEST_F(UiQuery, FindBoundButtonMatchesClassHandlerAndArgument) {
    level(1, 0);
    level(2, 200);
    level(3, 400)->node().set_active(false);
    level(4, 600)->interactable = false;
    level(5, 800)->set_enabled(false);
    Button* volume = button_box(canvas_node, "half_volume", {0, 300}, {100, 100});
    volume->add_binding(receiver, "take_float", 2.0f);
    Button* dead = button_box(canvas_node, "dead_target", {200, 300}, {100, 100});
    auto* gone = engine.create_node("gone")->add_script<testing::Receiver>();
    // This button stays active and enabled, so when it is not found the only reason can be that
    // its target is gone.
    dead->add_binding(gone, "take_text", std::string("x"));
    engine.destroy(gone);
    // A frame runs after the destroy and before the searches. From here on `gone` must not be
    // used.
    engine.step_frame(0.0);

    // Numbers match by value across int and float, so 2 finds 2.0 and the other way round. Text
    // does not match a number, so "2" finds nothing.
    const FindCase cases[] = {
        {"Receiver", "take_int", std::nullopt, "level_1"},
        {"Receiver", "take_int", MessageArg(2), "level_2"},
        {"Receiver", "take_int", MessageArg(2.0f), "level_2"},  // a float of the same value
        {"Receiver", "take_int", MessageArg(3), nullptr},       // inactive
        {"Receiver", "take_int", MessageArg(4), nullptr},       // not interactable
        {"Receiver", "take_int", MessageArg(5), nullptr},       // button disabled
        {"Receiver", "take_int", MessageArg(std::string("2")), nullptr},
        {"Receiver", "take_float", MessageArg(2), "half_volume"},  // an int of the same value
        {"Receiver", "take_text", std::nullopt, nullptr},          // its target is gone
        {"Other", "take_int", std::nullopt, nullptr},
        {"Receiver", "poke", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        Button* found = find_bound_button(engine, c.class_name, c.handler, c.arg);
        const std::string described = std::string(c.class_name) + "." + c.handler + " " +
                                      (c.arg ? describe_arg(*c.arg) : "(any)");
        if (c.expected) {
            // Stops the test before the next line reads the name through a null pointer.
            ASSERT_NE(found, nullptr) << described;
            EXPECT_EQ(found->node().name(), c.expected) << described;
        } else {
            EXPECT_EQ(found, nullptr) << described;
        }
    }
}

// The click goes through the pointer input, so it lands on whatever is drawn at the button's
// centre. For the first button that is (350, 150).
TEST_F(UiQuery, ClickThroughUiPressesAtTheButtonsCentre) {
    Button* button = level(7, 300);
    std::string why_not;
    EXPECT_TRUE(click_through_ui(engine, *button, &why_not)) << why_not;
    EXPECT_EQ(receiver->calls, Calls{"int 7"});
    // The click includes the release, so the button is not left held down.
    EXPECT_FALSE(button->pressed());

    // A button scaled in by its panel is clicked where it is drawn.
    SceneNode* panel = box(canvas_node, "store_panel", {600, 300}, {400, 400});
    Button* buy = button_box(panel, "buy", {300, 300}, {100, 100});
    buy->add_binding(receiver, "poke");
    // At full size the button's centre would be at (600 + 350, 300 + 350) = (950, 650). Halving
    // the panel draws it elsewhere, and the click has to follow.
    panel->set_local_scale({0.5f, 0.5f, 1.0f});
    EXPECT_TRUE(click_through_ui(engine, *buy, nullptr));
    EXPECT_EQ(receiver->calls.back(), "poke");
}

// `arrange` also gets the fixture, so a case can add covering elements or change the canvas as
// well as the button. `reason` needs to be only a part of the message.
struct RefusalCase {
    const char* what;
    std::function<void(UiQuery&, Button&)> arrange;
    const char* reason;
};

// The button is usable until `arrange` spoils one thing. Its centre is (350, 150), which is the
// point named in several of the reasons.
TEST_F(UiQuery, ClickThroughUiSaysWhyAButtonCannotBeClicked) {
    const RefusalCase cases[] = {
        {"covered by a panel",
         [](UiQuery& t, Button&) {
             // Made after the button under the same parent, so it is drawn on top and takes the
             // pointer at the button's centre.
             t.image_box(t.canvas_node, "panel_x", {0, 0}, {1280, 720});
         },
         "covered by 'panel_x' at (350, 150)"},
        {"covered by another button's label",
         [](UiQuery& t, Button&) {
             // Covers x 250 to 450 and y 100 to 200, which includes the centre. The label lies on
             // top of this button, so the message names the label first and then the button it
             // belongs to.
             Button* other = t.button_box(t.canvas_node, "close", {250, 100}, {200, 100});
             other->node().create_child("close_label")->add_script<Text>("X");
         },
         "covered by 'close_label' (button 'close')"},
        {"not interactable", [](UiQuery&, Button& b) { b.interactable = false; },
         "it is not interactable"},
        {"inactive", [](UiQuery&, Button& b) { b.node().set_active(false); }, "it is not active"},
        {"canvas disabled", [](UiQuery& t, Button&) { t.canvas->set_enabled(false); },
         "it is not on an active canvas"},
        {"off screen",
         [](UiQuery&, Button& b) {
             // The button is 100 wide, so moving it to x = 2000 puts its centre at 2050, as the
             // message says.
             b.node().get_script<RectTransform>()->anchored_position.x = 2000;
         },
         "its centre (2050, 150) is off screen"},
        {"no size", [](UiQuery&, Button& b) { b.node().set_local_scale(glm::vec3(0.0f)); },
         "it has no size on screen"},
        {"its image switched off",
         [](UiQuery&, Button& b) { b.node().get_script<Image>()->set_enabled(false); },
         "nothing takes the pointer at (350, 150)"},
    };
    for (const auto& c : cases) {
        // The end of each pass destroys both the canvas node and the receiver, so they have to be
        // made again before `level` binds a button to the receiver.
        make_canvas();  // a fresh one for each case
        Button* button = level(8, 300);
        c.arrange(*this, *button);
        std::string why_not;
        EXPECT_FALSE(click_through_ui(engine, *button, &why_not)) << c.what;
        EXPECT_NE(why_not.find(c.reason), std::string::npos) << c.what << ": " << why_not;
        // A refused click must not reach the handler. The receiver is new in each pass, so an
        // earlier case cannot have left calls in it.
        EXPECT_TRUE(receiver->calls.empty()) << c.what;
        EXPECT_FALSE(click_through_ui(engine, *button, nullptr)) << c.what;  // no reason wanted
        canvas_node->destroy();
        receiver->node().destroy();
        engine.step_frame(0.0);
    }
}

// A text counts only while both its node and the script itself are on. The two that are switched
// off are missing from the single search and from the full list alike.
TEST_F(UiQuery, OnlyShownTextsCount) {
    canvas_node->create_child("coins")->add_script<Text>("500");
    canvas_node->create_child("hidden")->add_script<Text>("LOCKED")->node().set_active(false);
    canvas_node->create_child("disabled")->add_script<Text>("1ST")->set_enabled(false);
    engine.create_node("timer")->add_script<Text>("0:0");  // shown without a canvas too

    EXPECT_TRUE(any_active_text_equals(engine, "500"));
    EXPECT_FALSE(any_active_text_equals(engine, "50"));  // exactly, not a part
    EXPECT_FALSE(any_active_text_equals(engine, "LOCKED"));
    EXPECT_FALSE(any_active_text_equals(engine, "1ST"));
    EXPECT_EQ(active_texts(engine), (std::vector<std::string>{"500", "0:0"}));
}

}  // namespace
}  // namespace vk
