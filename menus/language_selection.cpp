/*
 * Steps through language buttons and keeps three things in line with count: the visible button,
 * the saved number and the language applied through the button's SetLanguage. A step hides the old
 * button before count changes, since show() acts on whatever count holds. Swipe turns a finished
 * drag into one of the same two steps.
 */
#include "menus/language_selection.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/set_language.h"
#include "engine/ui/ui_input.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

constexpr float kShortestSwipe = 1e-5f;
constexpr float kMostUpright = 0.5f;  // |y| of a normalised swipe: about 30 degrees off level

}  // namespace

const HandlerTable& language_selection::handler_table() {
    static const HandlerTable table(
        "language_selection",
        {handler<&language_selection::next_Store_btn_click>("next_Store_btn_click"),
         handler<&language_selection::prev_Store_btn_click>("prev_Store_btn_click"),
         handler<&language_selection::_set_pref_value>("_set_pref_value"),
         handler<&language_selection::Swipe>("Swipe")});
    return table;
}

void language_selection::show(bool shown) {
    if (count >= 0 && count < static_cast<int>(langauge_btns.size()))
        if (SceneNode* button = langauge_btns[count].get()) button->set_active(shown);
}

void language_selection::apply_language() {
    if (count < 0 || count >= static_cast<int>(langauge_btns.size())) return;
    if (SceneNode* button = langauge_btns[count].get())
        if (auto* setting = button->get_script<SetLanguage>()) setting->apply();
}

void language_selection::save() {
    engine().prefs().set_int(keys::language_selected, count);
}

void language_selection::on_activate() {
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::language_selected)) prefs.set_int(keys::language_selected, 1);
    count = prefs.get_int(keys::language_selected, 1);
    // An empty button list also lands here: last_number() is -1, so count becomes 1 and the range
    // checks in show() and apply_language() make both do nothing.
    if (count < 1 || count > last_number()) {
        // A stored number the carousel has no button for: show the first language instead.
        Log::warning("language_selected " + std::to_string(count) +
                     " has no language button; showing language 1");
        count = 1;
    }
    for (const Ref<SceneNode>& button : langauge_btns)
        if (button) button->set_active(false);
    show(true);
    apply_language();
    save();
}

void language_selection::next_Store_btn_click() {
    if (last_number() < 1) return;
    show(false);
    count += 1;
    // With five entries the last number is 4, so stepping on from 4 gives 5 and wraps to 1,
    // passing over entry 0.
    if (count > last_number()) count = 1;
    show(true);
    save();
    apply_language();
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

void language_selection::prev_Store_btn_click() {
    if (last_number() < 1) return;
    show(false);
    count -= 1;
    if (count <= 0) count = last_number();
    show(true);
    apply_language();
    save();
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

// Writes the saved number alone; count and the visible button stay as they are until an activation
// reads it.
void language_selection::_set_pref_value(int number) {
    engine().prefs().set_int(keys::language_selected, number);
}

// Has to run on the frames where the touch begins and ends, since firstPressPos holds the start
// point between calls. Only the first touch in the list is followed.
void language_selection::Swipe() {
    const std::vector<Touch> touches = ui_input().touches();
    if (touches.empty()) return;
    const Touch& touch = touches.front();
    if (touch.phase == TouchPhase::Began) firstPressPos = touch.position;
    if (touch.phase != TouchPhase::Ended) return;
    secondPressPos = touch.position;
    const glm::vec2 drag = secondPressPos - firstPressPos;
    const float length = std::hypot(drag.x, drag.y);
    // A tap with almost no movement becomes a zero vector, which avoids dividing by zero and
    // matches neither direction below.
    currentSwipe = length > kShortestSwipe ? drag / length : glm::vec2(0.0f);
    // A drag of (-80, 30) is about 85 long and normalises to (-0.94, 0.35), so it is level and
    // moves to the next language. A drag of (30, 80) has a y of about 0.94 and does nothing.
    const bool level = currentSwipe.y > -kMostUpright && currentSwipe.y < kMostUpright;
    if (currentSwipe.x > 0 && level) {
        prev_Store_btn_click();
        Log::write("left swipe");
    }
    if (currentSwipe.x < 0 && level) {
        next_Store_btn_click();
        Log::write("right swipe");
    }
}

}  // namespace vk
