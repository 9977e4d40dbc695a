/*
 * Puts three commands in the table: two that press a key or pad button for one frame, and one that
 * looks at the UI focus. The name tables serve both ends: the check made while the flow is parsed
 * searches them, and the handler searches them again to get the value to send. Because the check
 * has already refused unknown names, the handlers use the lookup result without testing it.
 */
#include "app/flow/key_commands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/flow/commands.h"
#include "app/flow/values.h"
#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/ui/modal_panel.h"

namespace vk {

namespace {

// Names match exactly, case included: `key Left` is accepted and `key left` is refused. The order
// here is also the order of the list in the error message.
constexpr auto kKeys = std::to_array<std::pair<std::string_view, Key>>({
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"W", Key::W},
    {"A", Key::A},
    {"S", Key::S},
    {"D", Key::D},
    {"Space", Key::Space},
    {"R", Key::R},
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Tab", Key::Tab},
});

constexpr auto kPadButtons = std::to_array<std::pair<std::string_view, GamepadButton>>({
    {"A", GamepadButton::A},
    {"B", GamepadButton::B},
    {"X", GamepadButton::X},
    {"Y", GamepadButton::Y},
    {"Start", GamepadButton::Start},
    {"Back", GamepadButton::Back},
    {"DpadLeft", GamepadButton::DpadLeft},
    {"DpadRight", GamepadButton::DpadRight},
    {"DpadUp", GamepadButton::DpadUp},
    {"DpadDown", GamepadButton::DpadDown},
});

// The result type comes from the table's own value type, so one search serves both keys and pad
// buttons.
template <typename Table>
auto find_name(const Table& table, std::string_view name)
    -> std::optional<decltype(table[0].second)> {
    for (const auto& [known, value] : table)
        if (known == name) return value;
    return std::nullopt;
}

template <typename Table>
std::string names_of(const Table& table) {
    std::string names;
    for (const auto& entry : table)
        names += (names.empty() ? "" : ", ") + std::string(entry.first);
    return names;
}

template <typename Table>
FlowCheck check_name_in(const Table& table, const char* what) {
    // The lambda keeps a reference to the table and the bare pointer, so both must outlive the
    // command table. The constexpr arrays and string literals passed in last for the whole
    // program.
    return [&table, what](const FlowCommand& command) -> std::string {
        // Indexing args[0] relies on the argument count having been tested before the check is
        // called. A quoted name is refused even when it is known.
        if (!command.args[0].quoted && find_name(table, command.args[0].text)) return {};
        return quoted_for_message(command.args[0].text) + " is not a " + what + " (" +
               names_of(table) + ")";
    };
}

FlowStep run_key(FlowContext& context) {
    const Key key = *find_name(kKeys, context.arg(0));
    InputService& input = input_service();
    input.key_down(key);
    const bool ran = context.run_frame();
    // The release comes before the result is tested, so the key does not stay down when the game
    // ended during the frame.
    input.key_up(key);
    if (!ran) return context.fail_with("key: the game ended");
    return FlowStep::next();
}

FlowStep run_pad(FlowContext& context) {
    const GamepadButton button = *find_name(kPadButtons, context.arg(0));
    InputService& input = input_service();
    input.set_button(button, true);
    const bool ran = context.run_frame();
    input.set_button(button, false);
    if (!ran) return context.fail_with("pad: the game ended");
    return FlowStep::next();
}

// Runs no frame: it judges the focus as the previous command left it. The failure message tells
// apart no open panel, a panel without a focused button, and focus on another button.
FlowStep run_expect_focus(FlowContext& context) {
    const std::string& name = context.arg(0);
    ModalPanel* panel = top_most_modal_panel(context.engine);
    if (!panel) return context.fail("the focus on " + quoted_for_message(name), "no panel is open");
    Button* focused = panel->focus();
    if (focused && focused->node().name() == name) return FlowStep::next();
    return context.fail("the focus on " + quoted_for_message(name),
                        focused ? "it is on " + quoted_for_message(focused->node().name()) +
                                      " of the panel '" + panel->node().name() + "'"
                                : "the panel '" + panel->node().name() + "' has no button");
}

}  // namespace

void add_key_commands(FlowCommandTable& table) {
    table.add({"key", "key NAME", 1, 1, check_name_in(kKeys, "key"), run_key});
    table.add({"pad", "pad BUTTON", 1, 1, check_name_in(kPadButtons, "pad button"), run_pad});
    // No check is given, so a quoted NAME is accepted too, which a node name with spaces needs.
    table.add({"expect-focus", "expect-focus NAME", 1, 1, {}, run_expect_focus});
}

}  // namespace vk
