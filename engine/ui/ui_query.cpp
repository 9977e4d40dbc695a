/*
 * Finds buttons and texts by what they do or show, and clicks a button by way of the real pointer
 * path. click_through_ui() first checks that a pointer at the button's centre would reach it,
 * giving the reason for the first check that fails, and only then feeds a press and a release to
 * UiInput. The lookups go through the engine's scripts and pass over those that are not active.
 */
#include "engine/ui/ui_query.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

// Same value; an int and a float of the same value count as equal either way round.
bool same_arg(const MessageArg& bound, const MessageArg& wanted) {
    // Covers values of the same type; the lines below compare across int and float. A wanted 2
    // matches a bound 2.0 but not 2.5, and any other mix of types is unequal.
    if (bound == wanted) return true;
    const int* bound_int = std::get_if<int>(&bound);
    const int* wanted_int = std::get_if<int>(&wanted);
    const float* bound_float = std::get_if<float>(&bound);
    const float* wanted_float = std::get_if<float>(&wanted);
    if (wanted_int && bound_float) return static_cast<float>(*wanted_int) == *bound_float;
    if (bound_int && wanted_float) return static_cast<float>(*bound_int) == *wanted_float;
    return false;
}

bool binds(const ButtonBinding& binding, std::string_view class_name, std::string_view handler,
           const std::optional<MessageArg>& arg) {
    const Script* target = binding.target.get();
    if (!target || target->class_name() != class_name || binding.handler != handler) return false;
    // With no wanted argument, a binding matches whatever argument it carries.
    return !arg || same_arg(binding.arg, *arg);
}

std::string describe_point(glm::vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.y);
    return text;
}

// Returns false so that a caller can record the reason and leave in one statement; why_not may be
// null.
bool refuse(std::string* why_not, std::string reason) {
    if (why_not) *why_not = std::move(reason);
    return false;
}

}  // namespace

Button* find_bound_button(Engine& engine, std::string_view class_name, std::string_view handler,
                          const std::optional<MessageArg>& arg) {
    for (Button* button : engine.find_scripts<Button>()) {
        if (!button->is_active_and_enabled() || !button->interactable) continue;
        for (const ButtonBinding& binding : button->bindings())
            if (binds(binding, class_name, handler, arg)) return button;
    }
    return nullptr;
}

bool click_through_ui(Engine& engine, Button& button, std::string* why_not) {
    SceneNode& node = button.node();
    if (!button.is_active_and_enabled()) return refuse(why_not, "it is not active");
    const Canvas* canvas = canvas_of(node);
    if (!canvas || !canvas->is_active_and_enabled())
        return refuse(why_not, "it is not on an active canvas");

    const UiRect rect = ui_screen_rect_of(node);
    if (!rect.has_area()) return refuse(why_not, "it has no size on screen");
    const glm::vec2 centre = rect.center();
    // The centre is the point that gets pressed, so a button partly off screen still passes if its
    // centre is on it.
    if (!canvas->screen_rect().contains(centre))
        return refuse(why_not, "its centre " + describe_point(centre) + " is off screen");

    const UiHit hit = ui_raycast(engine, centre);
    if (!hit) return refuse(why_not, "nothing takes the pointer at " + describe_point(centre));
    // The hit button may be null, as when a plain image lies on top. For a label 'Title' on
    // another button 'Play', the reason reads "covered by 'Title' (button 'Play')".
    if (hit.button != &button) {
        std::string reason = "covered by '" + hit.node->name() + "'";
        if (hit.button && hit.button->node().name() != hit.node->name())
            reason += " (button '" + hit.button->node().name() + "')";
        return refuse(why_not, reason + " at " + describe_point(centre));
    }
    if (!button.interactable) return refuse(why_not, "it is not interactable");

    // The pointer calls return nothing, so a changed click count is the sign that the click went
    // through.
    const int clicks_before = button.click_count();
    UiInput& input = ui_input();
    // Press and release share one point, so the pair can never turn into a scroll drag.
    input.pointer_down(UiInput::kScriptedPointer, centre);
    input.pointer_up(UiInput::kScriptedPointer, centre);
    if (button.click_count() == clicks_before)
        return refuse(why_not, "the press at " + describe_point(centre) + " did not click it");
    return true;
}

bool any_active_text_equals(Engine& engine, std::string_view text) {
    // The match is exact: "Play" equals neither "play" nor "Play ".
    for (const Text* shown : engine.find_scripts<Text>())
        if (shown->visible() && shown->text == text) return true;
    return false;
}

std::vector<std::string> active_texts(Engine& engine) {
    std::vector<std::string> texts;
    for (const Text* shown : engine.find_scripts<Text>())
        if (shown->visible()) texts.push_back(shown->text);
    return texts;
}

}  // namespace vk
