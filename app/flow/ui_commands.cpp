/*
 * Registers the commands that act on the UI or read it. Each command with a restricted argument
 * form has a check that runs while the flow is parsed, and its handler then reads the same words
 * again, relying on that check. Clicks on points and key events go to the front-end and are
 * followed by one frame, while `press` looks up a button by its binding and the text expectations
 * only look at what is active now.
 */
#include "app/flow/ui_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/flow/commands.h"
#include "app/flow/values.h"
#include "app/frontend.h"
#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"

namespace vk {

namespace {

// --- press Script.handler [ARG] -----------------------------------------------------------------

struct BoundName {
    // Both views point into the command's own word, so a BoundName must not outlive the command.
    std::string_view script;
    std::string_view handler;
};

// Cuts at the first dot: `Menu.play.now` gives the script `Menu` and the handler `play.now`. A
// word without a dot would come back whole in both halves, which check_press keeps out.
BoundName split_bound_name(std::string_view word) {
    const size_t dot = word.find('.');
    return {word.substr(0, dot), word.substr(dot + 1)};
}

// Both sides of the dot must have text, so `play`, `.play` and `Menu.` are all refused before the
// game runs.
std::string check_press(const FlowCommand& command) {
    const std::string& word = command.args[0].text;
    const size_t dot = word.find('.');
    if (command.args[0].quoted || dot == std::string::npos || dot == 0 || dot + 1 == word.size())
        return quoted_for_message(word) + " is not Script.handler";
    return {};
}

// The kinds the handler takes on the buttons bound to it, in the buttons' order.
std::vector<ArgKind> bound_kinds(Engine& engine, BoundName bound) {
    std::vector<ArgKind> kinds;
    for (Button* button : engine.find_scripts<Button>()) {
        for (const ButtonBinding& binding : button->bindings()) {
            // A binding whose target is gone, or whose target does not have the handler, adds no
            // kind.
            Script* target = binding.target.get();
            if (!target || target->class_name() != bound.script || binding.handler != bound.handler)
                continue;
            const HandlerEntry* entry = target->handlers().find(bound.handler);
            if (!entry) continue;
            // Each kind is listed once, at its first button, so run_press does not try the same
            // reading twice.
            if (std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end())
                kinds.push_back(entry->kind);
        }
    }
    return kinds;
}

// Finds the button by what it is bound to, then clicks it through the UI. The flow line does not
// say what kind its argument is, so the kinds come from the matching bindings.
FlowStep run_press(FlowContext& context) {
    const std::string& word = context.arg(0);
    const BoundName bound = split_bound_name(word);
    Engine& engine = context.engine;
    const std::string none_bound = "no active, interactable button bound to " + word;

    Button* button = nullptr;
    if (!context.has_arg(1)) {
        button = find_bound_button(engine, bound.script, bound.handler, std::nullopt);
    } else {
        const std::vector<ArgKind> kinds = bound_kinds(engine, bound);
        std::string why_not;
        bool any_read = false;
        // The same word may read as more than one kind, so a kind that reads but finds no button
        // does not end the search; the next is tried.
        for (ArgKind kind : kinds) {
            auto arg = read_handler_arg(engine, kind, context.arg(1), &why_not);
            if (!arg) continue;
            any_read = true;
            button = find_bound_button(engine, bound.script, bound.handler, arg);
            if (button) break;
        }
        // The line is malformed only if there were kinds to try and the word read as none of them.
        // With no binding at all, or a readable argument that no button matches, it is a plain
        // failure below. The reason shown is from the last kind tried.
        if (!kinds.empty() && !any_read) return context.malformed(word + ": " + why_not);
    }
    if (!button)
        return context.fail_with(
            none_bound + (context.has_arg(1) ? " with " + quoted_for_message(context.arg(1)) : ""));

    std::string why_not;
    // Having found a button is not enough: the click itself can be refused, and the reason goes
    // into the message.
    if (!click_through_ui(engine, *button, &why_not))
        return context.fail("to click the button '" + button->node().name() + "' bound to " + word,
                            "it could not be clicked: " + why_not);
    return FlowStep::next();
}

// --- click X Y ---------------------------------------------------------------------------------

// Window pixels a click may land on: generous, but a typo of a few digits is caught.
constexpr double kMaxClickCoordinate = 16384.0;

std::string check_click(const FlowCommand& command) {
    for (const FlowArg& arg : command.args) {
        const auto value = read_number(arg.text);
        // The tests run left to right, so the value is read only if the word was a number. Both
        // ends are allowed: 0 and 16384 pass, -1 and 16385 do not.
        if (arg.quoted || !value || *value < 0.0 || *value > kMaxClickCoordinate)
            return quoted_for_message(arg.text) + " is not a window coordinate (0 to " +
                   std::to_string(static_cast<int>(kMaxClickCoordinate)) + " pixels)";
    }
    return {};
}

// The point goes through the front-end's own input path; the next frame sees the click.
FlowStep run_click(FlowContext& context) {
    // Reading the words again without a test relies on check_click having accepted both.
    const glm::vec2 point(*read_number(context.arg(0)), *read_number(context.arg(1)));
    context.frontend.click_at(point);
    if (!context.run_frame()) return context.fail_with("click: the game ended");
    return FlowStep::next();
}

// --- hold-key KEY / release-key KEY --------------------------------------------------------------

struct KeyName {
    const char* name;
    Key key;
};

// These names are lower case, unlike those of `key`, and matching is exact: `hold-key Left` is
// refused. This list also has `shift`.
constexpr KeyName kKeyNames[] = {
    {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},         {"down", Key::Down},
    {"w", Key::W},         {"a", Key::A},         {"s", Key::S},           {"d", Key::D},
    {"space", Key::Space}, {"r", Key::R},         {"escape", Key::Escape}, {"enter", Key::Enter},
    {"tab", Key::Tab},     {"shift", Key::Shift},
};

std::optional<Key> key_named(std::string_view name) {
    for (const KeyName& entry : kKeyNames)
        if (name == entry.name) return entry.key;
    return std::nullopt;
}

std::string check_key(const FlowCommand& command) {
    if (command.args[0].quoted || !key_named(command.args[0].text)) {
        std::string names;
        for (const KeyName& entry : kKeyNames)
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        return quoted_for_message(command.args[0].text) + " is not a key the game reads (" + names +
               ")";
    }
    return {};
}

// Through the front-end's own key path, as the player's keyboard; the next frame sees it.
FlowHandler run_key(bool down) {
    // One body serves both commands, with the direction captured by value. Holding sends no
    // matching release, so a flow that wants the key up again needs a `release-key` line; the
    // frames of the lines between run without one.
    return [down](FlowContext& context) {
        context.frontend.key_event(*key_named(context.arg(0)), down);
        if (!context.run_frame())
            return context.fail_with(context.command.name + ": the game ended");
        return FlowStep::next();
    };
}

// --- expect-text / expect-no-text --------------------------------------------------------------

std::string shown_texts(Engine& engine) {
    std::string list;
    // The texts are quoted and escaped one by one, so where one ends and the next begins stays
    // clear even when a text contains a comma.
    for (const std::string& text : active_texts(engine))
        list += (list.empty() ? "" : ", ") + quoted_for_message(text);
    return list.empty() ? "no text is shown" : "the texts shown are " + list;
}

// Looks once and runs no frame, so a text that takes time to appear needs a line before this one
// that lets frames pass. On failure the message lists the active texts.
FlowStep run_expect_text(FlowContext& context) {
    const std::string& text = context.arg(0);
    if (any_active_text_equals(context.engine, text)) return FlowStep::next();
    return context.fail("the text " + quoted_for_message(text), shown_texts(context.engine));
}

FlowStep run_expect_no_text(FlowContext& context) {
    const std::string& text = context.arg(0);
    if (!any_active_text_equals(context.engine, text)) return FlowStep::next();
    return context.fail("no text " + quoted_for_message(text), "it is shown");
}

}  // namespace

void add_ui_commands(FlowCommandTable& table) {
    // The argument is optional. Without it the button is looked up with no argument value, which
    // is not the same as passing an empty text.
    table.add({"press", "press Script.handler [ARG]", 1, 2, check_press, run_press});
    table.add({"click", "click X Y", 2, 2, check_click, run_click});
    table.add({"hold-key", "hold-key KEY", 1, 1, check_key, run_key(true)});
    table.add({"release-key", "release-key KEY", 1, 1, check_key, run_key(false)});
    // Takes exactly one word, so a text with spaces must be quoted; otherwise each word counts as
    // an argument and the line is refused.
    table.add({"expect-text", "expect-text \"TEXT\"", 1, 1, {}, run_expect_text});
    table.add({"expect-no-text", "expect-no-text \"TEXT\"", 1, 1, {}, run_expect_no_text});
}

}  // namespace vk
