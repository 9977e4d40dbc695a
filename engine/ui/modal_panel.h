// ModalPanel: a panel that owns the keys while it is the top-most one open. Enter presses the
// focused button (at first the panel's main button), Esc its back button, and the arrows move the
// focus to the nearest button in that direction; a panel without a main or back button ignores
// that key, and nothing drawn behind the top-most panel hears any of them. Top-most means drawn
// last, the order the pointer also hits in (ui_raycast.h), so the panel the keys reach is the one
// the player sees on top. The window draws a ring round the focused button of that panel.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/script.h"
#include "engine/ui/button.h"

namespace vk {

class Engine;

class ModalPanel : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<Button> main_button;  // Enter: the panel's go-on button, focused first
    Ref<Button> back_button;  // Esc: its close or back button

    // Presses the main or back button as a click would; false when there is none that is active
    // and interactable.
    bool press_main();
    bool press_back();

    // The buttons the focus can rest on: active and interactable, below this panel and not inside
    // another panel nested in it, in draw order.
    std::vector<Button*> focusable_buttons() const;
    // The focused button. A focus that can no longer be pressed (hidden, greyed out) moves to the
    // main button, or else the first focusable one; nullptr when the panel has none.
    Button* focus();
    // Puts the focus on `button`, one of this panel's own (false otherwise), and scrolls it into
    // view on the next frame, once the panel's own scripts have laid it out: a list opens with
    // its current entry focused and shown.
    bool set_focus(Button* button);
    // Moves the focus to the nearest button whose centre lies in `direction` (UI space, y up) from
    // the focused one; false (focus kept) when there is none that way.
    bool move_focus(glm::vec2 direction);
    // Steps the focus to the next (`step` 1) or previous (-1) button in reading order, top row
    // first and left to right within a row, wrapping round at the ends; false when there is none.
    // Both moves scroll a list to show the button the focus lands on.
    bool step_focus(int step);
    // Presses the focused button; false when there is none.
    bool press_focus();

    void every_frame() override;

private:
    Ref<Button> focused_;
    bool reveal_focus_ = false;
};

// The open panel drawn last over every active canvas, or nullptr when none is open.
ModalPanel* top_most_modal_panel(Engine& engine);

// One key of the panel keys, as the keyboard and the pad send them.
enum class PanelKey { None, Up, Down, Left, Right, Next, Previous, Confirm, Back };

// Hands a key to the top-most panel: the arrows move its focus, Confirm presses the focused
// button and Back its back button. False when no panel is open (the key is the caller's).
bool send_panel_key(Engine& engine, PanelKey key);

}  // namespace vk
