/*
 * Builds "flow_lab", a small scene for trying out button bindings, messages, saved values and
 * timed routines. Its buttons call handlers by name on lab_counter and lab_echo, while lab_timer
 * runs by itself. The scripts answer through the log, through labels and by switching nodes on or
 * off. build_flow_lab_scene creates the target scripts before the buttons, since a binding takes a
 * pointer to its target.
 */
#include "scenes/dev_scenes.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vk {

namespace {

// Adds the counter on every press and keeps it as progress.
class lab_counter : public Script {
public:
    // The strings are the names that bindings and messages use, so they must match those in
    // build_flow_lab_scene. The table is a function-local static, built at the first call and
    // shared by all instances.
    static const HandlerTable& handler_table() {
        static const HandlerTable table("lab_counter", {handler<&lab_counter::add>("add"),
                                                        handler<&lab_counter::reset>("reset")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    void on_create() override {
        count_ = engine().prefs().get_int("lab_count");
        show();
    }

    // The new total is stored at once, not on leaving the scene, so the next on_create picks it
    // up: a stored 3 and the +5 button give 8 in both places.
    void add(int amount) {
        count_ += amount;
        engine().prefs().set_int("lab_count", count_);
        Log::write("lab_counter: " + std::to_string(count_));
        show();
    }

    // Takes the key out instead of storing 0, so no trace of the count is left among the saved
    // values.
    void reset() {
        count_ = 0;
        engine().prefs().remove("lab_count");
        show();
    }

    Ref<Text> label;

private:
    // The label is assigned from outside after the script is added, so a call without one has to
    // be harmless.
    void show() {
        if (label) label->text = "count: " + std::to_string(count_);
    }

    int count_ = 0;
};

// Answers one message of every argument kind, so `send` can be checked with each.
class lab_echo : public Script {
public:
    // The five handlers take, in order, nothing, a string, a bool, a float and a node. A new
    // argument kind needs a handler and an entry here.
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "lab_echo", {handler<&lab_echo::ping>("ping"), handler<&lab_echo::say>("say"),
                         handler<&lab_echo::set_lamp>("set_lamp"),
                         handler<&lab_echo::set_time_scale>("set_time_scale"),
                         handler<&lab_echo::pick>("pick")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    void ping() { Log::write("lab_echo: pong"); }
    void say(std::string words) { Log::write("lab_echo: " + words); }
    void set_lamp(bool on) {
        if (lamp) lamp->set_active(on);
    }
    // Logs the scale read back from the engine, not the argument, so the log shows what really
    // took effect.
    void set_time_scale(float scale) {
        engine().set_time_scale(scale);
        Log::write("lab_echo: time scale " + std::to_string(engine().time_scale()));
    }
    // A null node is a valid argument and is logged as "nothing".
    void pick(SceneNode* picked) {
        Log::write("lab_echo: picked " + (picked ? picked->name() : std::string("nothing")));
    }

    Ref<SceneNode> lamp;
};

// One second of game time after the scene starts, says so in the log and on screen.
class lab_timer : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table("lab_timer");
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    void before_first_frame() override { start_routine(one_second()); }

    Ref<SceneNode> done_text;

private:
    // A coroutine: it gives up control at the wait and goes on from there in a later frame, so
    // nothing blocks. The label is tested after the wait, when it is about to be used.
    TimedRoutine one_second() {
        co_await wait_seconds(1.0);
        Log::write("lab_timer: one second");
        if (done_text) done_text->set_active(true);
    }
};

SceneNode* add_box(SceneNode* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    SceneNode* node = parent->create_child(name);
    auto* rect = node->add_script<RectTransform>();
    rect->anchored_position = position;
    rect->size_delta = size;
    return node;
}

// The label is no raycast target, so its 400 by 50 box does not take presses meant for something
// it overlaps.
Text* add_label(SceneNode* parent, const std::string& name, glm::vec2 position,
                const std::string& text) {
    SceneNode* node = add_box(parent, name, position, {400.0f, 50.0f});
    auto* label = node->add_script<Text>(text);
    label->font_size = 28.0f;
    label->alignment = TextAlign::MiddleCenter;
    label->raycast_target = false;
    return label;
}

// The image and the button share one node and the caption is a child. The caption ignores
// raycasts, so a press on the words reaches the button.
Button* add_button(SceneNode* parent, const std::string& name, glm::vec2 position,
                   const std::string& caption) {
    SceneNode* node = add_box(parent, name, position, {180.0f, 60.0f});
    node->add_script<Image>()->color = {0.2f, 0.3f, 0.6f, 1.0f};
    auto* button = node->add_script<Button>();
    auto* label = node->create_child(name + "_label")->add_script<Text>(caption);
    label->alignment = TextAlign::MiddleCenter;
    label->raycast_target = false;
    return button;
}

}  // namespace

void build_flow_lab_scene(Scene& scene) {
    SceneNode* counter_node = scene.create_node("lab_counter");
    auto* counter = counter_node->add_script<lab_counter>();

    SceneNode* echo_node = scene.create_node("lab_echo");
    // The tag lets a sender find this node without knowing the scene's layout.
    echo_node->set_tag("lab_echo");
    auto* echo = echo_node->add_script<lab_echo>();
    echo->lamp = scene.create_node("lab_lamp");

    SceneNode* canvas = scene.create_node("lab_canvas");
    canvas->add_script<Canvas>();
    counter->label = add_label(canvas, "count_text", {0.0f, 200.0f}, "count: 0");

    add_button(canvas, "add_button", {-300.0f, 0.0f}, "+1")->add_binding(counter, "add", 1);
    add_button(canvas, "add_five_button", {-100.0f, 0.0f}, "+5")->add_binding(counter, "add", 5);
    Button* locked = add_button(canvas, "locked_button", {100.0f, 0.0f}, "+100");
    // The binding is real although the button is locked: if a press did get through, the count
    // would jump by 100 and show it.
    locked->add_binding(counter, "add", 100);
    locked->interactable = false;
    add_button(canvas, "say_button", {300.0f, 0.0f}, "say hi")
        ->add_binding(echo, "say", std::string("hi"));

    // A panel over the reset button: a player cannot reach it, so neither can `press`.
    add_button(canvas, "reset_button", {0.0f, -150.0f}, "reset")->add_binding(counter, "reset");
    // Shares the reset button's centre and is made after it. At 400 by 120 over 180 by 60 it
    // reaches 110 past each side and 30 above and below, so no edge of the button is left open.
    add_box(canvas, "cover_panel", {0.0f, -150.0f}, {400.0f, 120.0f})->add_script<Image>();

    SceneNode* timer_node = scene.create_node("lab_timer");
    auto* timer = timer_node->add_script<lab_timer>();
    Text* done = add_label(canvas, "timer_done_text", {0.0f, -300.0f}, "timer done");
    // Hidden until lab_timer switches it on, so seeing it means that the routine ran to its end.
    done->node().set_active(false);
    timer->done_text = &done->node();
}

// Hands over the builder under a name and builds nothing yet. The scene can be asked for by that
// name after this call.
void register_dev_scenes(Engine& engine) {
    engine.register_scene("flow_lab", build_flow_lab_scene);
}

}  // namespace vk
