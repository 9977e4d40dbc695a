/*
 * Builds two menu panels as node trees on a canvas, stores each in the main menu object it is
 * given, and ties their controls to handlers by name. Buttons that open, close or choose call the
 * menu, while the sliders, the fullscreen switch and the resolution switch call scripts on their
 * own nodes. Handler names are plain strings, so renaming a handler means changing the matching
 * string here. Both builders end with panel_keys, which needs the back button and one other
 * control to exist already.
 */
#include "scenes/settings_panel.h"

#include <string>

#include "engine/scene_node.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/slider.h"
#include "menus/fullscreen_switch.h"
#include "menus/main_menu_1.h"
#include "menus/panel_animators.h"
#include "menus/render_scale_switch.h"
#include "menus/settings_controls.h"
#include "scenes/menu_panel_kit.h"

namespace vk {

namespace {

// The step for one press of − or +; the sign is added where the two buttons are bound.
constexpr float kNudge = 0.1f;

// One row: a label, − and + buttons round a slider, and (for volumes) the percentage.
template <typename SliderScript>
void slider_row(SceneNode* card, const std::string& name, const TextKey& label, float y,
                bool percent) {
    // The row is laid out from fixed x positions: the slider is 300 wide at x 40, so it covers
    // -110 to 190, and the 60-wide buttons at -150 and 230 leave a gap of 10 on either side. A
    // wider slider means moving both buttons.
    ui_text(card, name + "_label", anchor::centre, {-300, y}, {220, 60}, label, 30.0f,
            TextAlign::MiddleLeft);
    SceneNode* row = ui_node(card, name, anchor::centre, {40, y}, {300, 40});
    auto* slider = row->add_script<Slider>();
    auto* saved = row->add_script<SliderScript>();
    // The link runs both ways: the script gets the slider it works with, and the slider calls the
    // script's on_slider_change.
    saved->sen_slider = slider;
    slider->add_binding(saved, "on_slider_change");
    // This is an ordinary run-time test, so a SliderScript needs a PerText member even if its row
    // passes false. Without the percentage, PerText is left unset.
    if (percent)
        saved->PerText = ui_text(card, name + "_percent", anchor::centre, {300, y}, {120, 60}, "",
                                 30.0f, TextAlign::MiddleRight);
    auto* nudge = row->add_script<slider_nudge>();
    nudge->slider = slider;
    // Both buttons share one slider_nudge and one handler; only the sign of the bound amount tells
    // them apart.
    ui_button(card, name + "_down", anchor::centre, {-150, y}, {60, 56}, "-", palette::quiet, nudge,
              "nudge", -kNudge);
    ui_button(card, name + "_up", anchor::centre, {230, y}, {60, 56}, "+", palette::quiet, nudge,
              "nudge", kNudge);
}

// A mute switch: the button's own look on, and an "off"_key look over it.
Button* mute_switch(SceneNode* card, const std::string& name, const std::string& label_key,
                    glm::vec2 at, main_menu_1& menu, const char* handler, bool music) {
    Button* button =
        ui_button(card, name, anchor::centre, at, {250, 64}, "", palette::quiet, nullptr, "");
    // The handler receives the button's own node as its argument, which is why the binding is
    // added after the button is made.
    button->add_binding(&menu, handler, &button->node());
    // The button's own caption is empty because two texts of the same size lie over each other,
    // and sprite_switch is given both nodes. For label_key "music" they show the texts "music_on"
    // and "music_off".
    auto* look = button->node().add_script<sprite_switch>();
    look->isMusic = music;
    Text* on = ui_text(&button->node(), name + "_on", anchor::centre, {0, 0}, {250, 64},
                       TextKey{label_key + "_on"}, 28.0f);
    Text* off = ui_text(&button->node(), name + "_off", anchor::centre, {0, 0}, {250, 64},
                        TextKey{label_key + "_off"}, 28.0f, TextAlign::MiddleCenter, palette::warn);
    look->on = &on->node();
    look->off = &off->node();
    return button;
}

}  // namespace

// The rows go down the card from y 170 in steps of 70, then come the three switches at -60 and two
// wider buttons at -165. Buttons in the slider rows are 56 high, so a step of 70 leaves 14 between
// them.
SceneNode* build_settings_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "setting_menu_panel", palette::dim);
    menu.setting_menu_panel = panel;
    SceneNode* card = menu_card(panel, "settings"_key, {900, 640});
    auto* grow = card->add_script<popup_scaling>();
    grow->initial_scale_factor = 0.85f;
    grow->final_scale_factor = 1.0f;
    grow->speed = 3.0f;
    grow->curve = AnimationCurve::ease_in_out(0.0f, 0.2f, 1.0f, 1.0f);

    slider_row<sound_value>(card, "sound_slider", "sound"_key, 170, true);
    slider_row<music_value>(card, "music_slider", "music"_key, 100, true);
    slider_row<sensitivity_value>(card, "sensitivity_slider", "steering"_key, 30, false);

    // The handler name and the last argument must name the same channel. This button is kept for
    // panel_keys below; the one for sound is not needed again.
    Button* music =
        mute_switch(card, "music_switch", "music", {-270, -60}, menu, "music_clicked", true);
    mute_switch(card, "sound_switch", "sound", {0, -60}, menu, "sound_clicked", false);

    Button* screen = ui_button(card, "fullscreen_switch", anchor::centre, {270, -60}, {250, 64}, "",
                               palette::quiet, nullptr, "");
    // Unlike the mute switches, this one is bound to a script on its own node, so the menu takes
    // no part in the toggle.
    auto* filled = screen->node().add_script<fullscreen_switch>();
    screen->add_binding(filled, "toggle");
    filled->on = &ui_text(&screen->node(), "fullscreen_on", anchor::centre, {0, 0}, {250, 64},
                          "fullscreen"_key, 28.0f)
                      ->node();
    filled->off = &ui_text(&screen->node(), "fullscreen_off", anchor::centre, {0, 0}, {250, 64},
                           "windowed"_key, 28.0f)
                       ->node();

    // A row of its own, low enough that the arrows still step along the switches above it.
    ui_button(card, "controls_button", anchor::centre, {-160, -165}, {300, 64}, "control_type"_key,
              palette::button, &menu, "Open_Car_controls_Panel");
    // The 3D picture's resolution: Auto keeps it sharp while frames fit, or a fixed share.
    Button* resolution = ui_button(card, "resolution_switch", anchor::centre, {160, -165},
                                   {300, 64}, "", palette::quiet, nullptr, "");
    auto* stepper = resolution->node().add_script<render_scale_switch>();
    resolution->add_binding(stepper, "step");
    stepper->caption = ui_text(&resolution->node(), "resolution_caption", anchor::centre, {0, 0},
                               {300, 64}, "", 28.0f);
    Button* back = ui_button(card, "settings_back", anchor::bottom, {0, 30}, {260, 70}, "back"_key,
                             palette::quiet, &menu, "back_of_setting_pressed");
    panel_keys(panel, music, back);
    return panel;
}

// The loop index ties everything together: it picks the label, goes to controlsInSettings as the
// chosen type, and is the position of the matching tick in menu.control_Ticks. Reordering the
// types therefore changes which number a choice sends.
SceneNode* build_control_type_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "car_Control_Panel", palette::dim);
    menu.car_Control_Panel = panel;
    SceneNode* card = menu_card(panel, "control_type"_key, {900, 460});
    // kTypes only names the nodes and kTypeKeys gives the visible labels; the two arrays and the
    // loop's limit of 4 must stay in step.
    const char* const kTypes[] = {"BUTTONS", "TILT", "WHEEL", "STICK"};
    const char* const kTypeKeys[] = {"control_buttons", "control_tilt", "control_wheel",
                                     "control_stick"};
    Button* first = nullptr;
    // Emptied first so that building the panel again does not leave old ticks in front and shift
    // the indices.
    menu.control_Ticks.clear();
    for (int type = 0; type < 4; ++type) {
        // The centres fall at -315, -105, 105 and 315; with buttons 190 wide that leaves gaps of
        // 20.
        const glm::vec2 at{-315.0f + type * 210.0f, 20.0f};
        Button* choose = ui_button(card, std::string("control_type_") + kTypes[type],
                                   anchor::centre, at, {190, 90}, TextKey{kTypeKeys[type]},
                                   palette::button, &menu, "controlsInSettings", type);
        Image* tick = ui_panel(card, "control_tick_" + std::to_string(type), anchor::centre,
                               at + glm::vec2(0, -62), {150, 10}, palette::gold);
        tick->raycast_target = false;
        // Every tick starts hidden, so showing the one for the current choice is left to whoever
        // uses control_Ticks.
        tick->node().set_active(false);
        menu.control_Ticks.emplace_back(&tick->node());
        if (!first) first = choose;
    }
    Button* back = ui_button(card, "controls_back", anchor::bottom, {0, 30}, {260, 70}, "back"_key,
                             palette::quiet, &menu, "Back_Of_Car_controls_Panel");
    panel_keys(panel, first, back);
    return panel;
}

}  // namespace vk
