// Button: a control that runs its bound handlers when clicked.
//
// A click is a pointer that went down on the button and came up over it again (see UiInput); a
// non-interactable button still sits on top and blocks the pointer, but never clicks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/ui/ui_binding.h"

namespace vk {

using ButtonBinding = UiBinding;  // the name scene builders and the flow runner use

class Button : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- bindings ---
    void add_binding(Script* target, std::string handler, MessageArg arg = {});
    void clear_bindings() { bindings_.clear(); }
    const std::vector<ButtonBinding>& bindings() const { return bindings_; }
    // For engine code that reacts to clicks without a handler table; runs after the bindings.
    void add_listener(std::function<void()> listener);

    // Runs every binding (dead targets skipped, a missing handler logged), then the listeners.
    // It does not look at `interactable`: the pointer path does, this is what a click does.
    void click();
    int click_count() const { return click_count_; }

    // --- drawing state ---
    // A pointer went down on this button and has not come up yet.
    bool pressed() const { return press_count_ > 0 && interactable; }
    bool disabled_look() const { return !interactable; }

    bool interactable = true;

    // --- for UiInput ---
    // A press returns a ticket; hiding the button voids every ticket given out before, so a press
    // that began before a panel closed cannot click it after it opens again.
    int pointer_pressed() {
        ++press_count_;
        return press_ticket_;
    }
    void pointer_released(int ticket) {
        if (ticket == press_ticket_ && press_count_ > 0) --press_count_;
    }
    bool press_still_counts(int ticket) const { return ticket == press_ticket_; }

    void on_deactivate() override {
        press_count_ = 0;
        ++press_ticket_;
    }

private:
    std::vector<ButtonBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
    int press_count_ = 0;  // pointers held down on it (two fingers may press one button)
    int click_count_ = 0;
    int press_ticket_ = 0;
};

}  // namespace vk
