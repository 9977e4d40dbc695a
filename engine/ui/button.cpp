/*
 * Counts each click, then runs the bindings and, after them, the listeners.
 */
#include "engine/ui/button.h"

namespace vk {

const HandlerTable& Button::handler_table() {
    static const HandlerTable table("Button");
    return table;
}

void Button::add_binding(Script* target, std::string handler, MessageArg arg) {
    bindings_.push_back({Ref<Script>(target), std::move(handler), std::move(arg)});
}

void Button::add_listener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::click() {
    ++click_count_;
    call_bindings(bindings_, "Button", node());
    // Looping over a copy keeps the iteration valid when a listener calls add_listener; the new
    // one first runs on the next click.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners)
        listener();
}

}  // namespace vk
