/*
 * Finds a bound handler by name in the target's table at the moment of the call and runs it; a
 * list of bindings runs in order, and one that fails does not stop the rest.
 */
#include "engine/ui/ui_binding.h"

#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

bool call_binding(const UiBinding& binding, const MessageArg& arg, std::string_view control_kind,
                  const SceneNode& control_node) {
    Script* target = binding.target.get();
    if (!target) return false;
    const HandlerEntry* entry = target->handlers().find(binding.handler);
    // The name is plain data, so a misspelt one shows up only here, when the control fires.
    if (!entry) {
        Log::error(std::string(control_kind) + " '" + control_node.name() + "' is bound to " +
                   std::string(target->class_name()) + "." + binding.handler +
                   ", which has no such handler");
        return false;
    }
    return call_handler(*target, *entry, arg);
}

void call_bindings(std::vector<UiBinding> bindings, std::string_view control_kind,
                   const SceneNode& control_node) {
    for (const UiBinding& binding : bindings)
        call_binding(binding, binding.arg, control_kind, control_node);
}

}  // namespace vk
