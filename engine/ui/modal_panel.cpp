/*
 * Runs keyboard-style control of a modal panel: which button has the focus, how it moves, and what
 * a confirm or back key presses. send_panel_key finds the enabled panel drawn last and hands it
 * the key. Moves and confirms all start from focus(), which checks the remembered button again on
 * each call and picks a replacement when it can no longer be pressed. Moving the focus scrolls to
 * the new button at once, while set_focus leaves the scroll to the next every_frame.
 */
#include "engine/ui/modal_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/scene_node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_raycast.h"

namespace vk {

namespace {

bool can_press(const Button* button) {
    return button && button->interactable && button->is_active_and_enabled();
}

// Button::click() does not look at `interactable`, so the check has to come first. A null button
// gives false.
bool press(const Ref<Button>& button) {
    if (!can_press(button.get())) return false;
    button->click();
    return true;
}

// The panel a node's keys belong to: the nearest enabled ModalPanel on it or above it.
const ModalPanel* owning_panel(const SceneNode& node) {
    // The walk starts at the node itself and passes over disabled panels, so the buttons of a
    // disabled inner panel fall to the enabled panel around it.
    for (const SceneNode* at = &node; at; at = at->parent())
        for (const ModalPanel* panel : at->get_scripts<ModalPanel>())
            if (panel->enabled()) return panel;
    return nullptr;
}

}  // namespace

const HandlerTable& ModalPanel::handler_table() {
    static const HandlerTable table("ModalPanel");
    return table;
}

bool ModalPanel::press_main() {
    return press(main_button);
}

bool ModalPanel::press_back() {
    return press(back_button);
}

std::vector<Button*> ModalPanel::focusable_buttons() const {
    std::vector<Button*> buttons;
    if (!node().active_in_hierarchy()) return buttons;
    std::vector<Button*> below;
    node().get_scripts_in_children<Button>(below);
    // The search below also reaches buttons inside nested panels; the owner test leaves those to
    // their own panel.
    for (Button* button : below)
        if (can_press(button) && owning_panel(button->node()) == this) buttons.push_back(button);
    return buttons;
}

// Keeps the remembered button while it is pressable and still this panel's, then tries
// main_button, then the first focusable one. The choice is stored, and is null when nothing can be
// pressed.
Button* ModalPanel::focus() {
    if (can_press(focused_.get()) && owning_panel(focused_->node()) == this) return focused_.get();
    if (can_press(main_button.get())) {
        focused_ = main_button.get();
        return focused_.get();
    }
    const std::vector<Button*> buttons = focusable_buttons();
    focused_ = buttons.empty() ? nullptr : buttons.front();
    return focused_.get();
}

bool ModalPanel::set_focus(Button* button) {
    // Pressable or not yet (its panel may be opening): focus() checks again when it is asked.
    if (!button || owning_panel(button->node()) != this) return false;
    focused_ = button;
    reveal_focus_ = true;
    return true;
}

void ModalPanel::every_frame() {
    if (!reveal_focus_) return;
    // Cleared before the lookup, so one set_focus gives at most one scroll, even when there is no
    // button to show.
    reveal_focus_ = false;
    if (Button* button = focus()) scroll_into_view(button->node());
}

bool ModalPanel::move_focus(glm::vec2 direction) {
    Button* from = focus();
    // A zero direction has no unit vector; normalizing it would give NaN scores.
    if (!from || glm::length(direction) <= 0.0f) return false;
    const glm::vec2 way = glm::normalize(direction);
    const glm::vec2 start = ui_screen_rect_of(from->node()).center();
    Button* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Button* button : focusable_buttons()) {
        if (button == from) continue;
        const glm::vec2 offset = ui_screen_rect_of(button->node()).center() - start;
        const float along = glm::dot(offset, way);
        // Skips buttons behind, level with or barely ahead of the start.
        if (along <= 0.5f) continue;
        // Straight ahead beats off to the side: a button in the next row wins over a far one in
        // the same row.
        const float aside = std::abs(offset.x * way.y - offset.y * way.x);
        // Lowest score wins. Moving right, a button 200 ahead and 0 aside scores 200; one 50 ahead
        // and 40 aside scores 50 + 80 = 130 and is chosen.
        const float score = along + aside * 2.0f;
        if (score < best_score) {
            best_score = score;
            best = button;
        }
    }
    if (!best) return false;
    focused_ = best;
    scroll_into_view(best->node());
    return true;
}

bool ModalPanel::step_focus(int step) {
    Button* from = focus();
    if (!from || step == 0) return false;
    std::vector<Button*> buttons = focusable_buttons();
    // Reading order: rows from the top (UI y grows upwards), then left to right. A button joins
    // the row above when its centre is within half its height of that row's first centre, so a
    // row of slightly uneven buttons still reads left to right.
    auto rect = [](const Button* b) { return ui_screen_rect_of(b->node()); };
    // Sorted by height alone first: "close enough to share a row" is not transitive, so it cannot
    // serve inside a sort comparison. Rows are cut from the sorted list afterwards.
    std::stable_sort(buttons.begin(), buttons.end(), [&](const Button* a, const Button* b) {
        return rect(a).center().y > rect(b).center().y;
    });
    for (size_t row = 0; row < buttons.size();) {
        const float top = rect(buttons[row]).center().y;
        size_t end = row + 1;
        while (end < buttons.size() &&
               top - rect(buttons[end]).center().y < rect(buttons[end]).size().y * 0.5f)
            ++end;
        std::stable_sort(buttons.begin() + static_cast<long>(row),
                         buttons.begin() + static_cast<long>(end),
                         [&](const Button* a, const Button* b) {
                             return rect(a).center().x < rect(b).center().x;
                         });
        row = end;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), from);
    if (at == buttons.end() || buttons.size() < 2) return false;
    const long count = static_cast<long>(buttons.size());
    // Only the sign of `step` counts. Adding `count` keeps the remainder from going negative: from
    // index 0 of 3, a step back gives (0 - 1 + 3) % 3 = 2, the last button.
    const long index = ((at - buttons.begin()) + (step > 0 ? 1 : -1) + count) % count;
    focused_ = buttons[static_cast<size_t>(index)];
    scroll_into_view(focused_->node());
    return true;
}

// Needs no check of its own, since focus() returns a pressable button or null.
bool ModalPanel::press_focus() {
    Button* button = focus();
    if (!button) return false;
    button->click();
    return true;
}

ModalPanel* top_most_modal_panel(Engine& engine) {
    const std::vector<Canvas*> canvases = canvases_in_draw_order(engine);
    // Both lists are in draw order, so walking them backwards meets the panel on top first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<SceneNode*> nodes = ui_nodes_in_draw_order(**canvas);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            for (ModalPanel* panel : (*node)->get_scripts<ModalPanel>())
                if (panel->enabled()) return panel;
    }
    return nullptr;
}

// True means a panel was there to take the key, even if the key changed nothing; false means no
// enabled panel was found.
bool send_panel_key(Engine& engine, PanelKey key) {
    ModalPanel* panel = top_most_modal_panel(engine);
    if (!panel) return false;
    switch (key) {
        case PanelKey::Up:
            panel->move_focus({0.0f, 1.0f});
            break;
        case PanelKey::Down:
            panel->move_focus({0.0f, -1.0f});
            break;
        case PanelKey::Left:
            panel->move_focus({-1.0f, 0.0f});
            break;
        case PanelKey::Right:
            panel->move_focus({1.0f, 0.0f});
            break;
        case PanelKey::Next:
            panel->step_focus(1);
            break;
        case PanelKey::Previous:
            panel->step_focus(-1);
            break;
        case PanelKey::Confirm:
            panel->press_focus();
            break;
        case PanelKey::Back:
            panel->press_back();
            break;
        case PanelKey::None:
            break;
    }
    return true;
}

}  // namespace vk
