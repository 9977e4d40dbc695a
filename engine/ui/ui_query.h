// Questions the flow runner asks the UI, answered the way a player would see them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"

namespace vk {

class Button;
class Engine;

// The first active, interactable Button (in the order its scripts were made) with a binding to
// `handler` on a live script whose class is `class_name`, and, when `arg` is given, whose bound
// argument equals it (an int matches a float of the same value); nullptr when there is none.
Button* find_bound_button(Engine& engine, std::string_view class_name, std::string_view handler,
                          const std::optional<MessageArg>& arg);

// Clicks as a player would: the pointer goes down and up at the centre of the button's rect, on
// the same path as a real click. False, with the reason in *why_not (when given), when the button
// is not what the player would hit there: covered by another element, off screen, not on an active
// canvas, inactive or not interactable.
bool click_through_ui(Engine& engine, Button& button, std::string* why_not);

// Some active, enabled Text shows exactly this text.
bool any_active_text_equals(Engine& engine, std::string_view text);

// Every active, enabled Text's text, in the order the scripts were made.
std::vector<std::string> active_texts(Engine& engine);

}  // namespace vk
