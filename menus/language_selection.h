// language_selection: the language carousel. One button per language number (entry 0 unused); the
// arrows and a sideways swipe step through 1..(buttons - 1) with wrap-around, save the shown number
// in `language_selected` and apply its language to the localisation package.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/script.h"

namespace vk {

class language_selection : public Script {
public:
    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    std::vector<Ref<SceneNode>> langauge_btns;  // by language number, each with a SetLanguage
    int count = 1;                              // the shown language number
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};  // the last swipe, normalised

    void on_activate() override;

    void next_Store_btn_click();
    void prev_Store_btn_click();
    void _set_pref_value(int number);
    void Swipe();

private:
    int last_number() const { return static_cast<int>(langauge_btns.size()) - 1; }
    void show(bool shown);  // the button of `count`
    void apply_language();
    void save();
};

}  // namespace vk
