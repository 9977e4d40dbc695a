// UiBinding: "when this control fires, call that handler on that script" — what a scene binds to
// a button, a slider or a scroll view. It is data, so scenes bind through the same handler tables
// that messages use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/ref.h"
#include "engine/script.h"

namespace vk {

class SceneNode;

struct UiBinding {
    Ref<Script> target;   // a destroyed target is skipped
    std::string handler;  // a name in the target's handler table
    MessageArg arg;       // the argument the scene gave (a slider passes its value instead)
};

// Calls one binding with `arg`. A dead target is skipped quietly; a target without the handler,
// or whose handler takes another kind of argument, writes an error naming the control. True when
// the handler ran.
bool call_binding(const UiBinding& binding, const MessageArg& arg, std::string_view control_kind,
                  const SceneNode& control_node);

// Calls every binding with its own argument, over a copy: a handler may change the list.
void call_bindings(std::vector<UiBinding> bindings, std::string_view control_kind,
                   const SceneNode& control_node);

}  // namespace vk
