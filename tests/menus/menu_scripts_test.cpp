// The settings controls, the panel animators, the scene decorations and the panel focus.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input_service.h"
#include "engine/input/panel_keys.h"
#include "engine/log.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "menus/panel_animators.h"
#include "menus/scene_decorations.h"
#include "menus/settings_controls.h"
#include "scenes/ui_build.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Builds small scenes by hand and steps them frame by frame, comparing positions, scales, stored
// values and focus with worked-out numbers. A script's public fields are filled in before the
// frame that starts it. After that the tests run frames for the scripts that move or cycle, or
// call sliders and panels directly, which respond without a frame. The preference store and the
// engine are new for each test, while run_state(), the log and the input service are shared.
struct MenuScripts : ::testing::Test {
    MenuScripts() { engine.services().prefs = &prefs; }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.run_frame();
    }
    MemoryPrefStore prefs;
    Engine engine{{.fixed_step = true}};
};

TEST_F(MenuScripts, SlidersStoreClampedValuesAndShowThePercentage) {
    SceneNode* canvas = engine.create_node("canvas");
    canvas->add_script<Canvas>();
    SceneNode* row = ui_node(canvas, "row", anchor::centre, {0, 0}, {300, 40});
    auto* slider = row->add_script<Slider>();
    // A slider limited to 0..1 would clamp by itself and hide whether the script does.
    slider->set_range(-1.0f, 2.0f);  // wider than what is stored
    auto* sound = row->add_script<sound_value>();
    sound->sen_slider = slider;
    sound->PerText = ui_text(canvas, "percent", anchor::centre, {0, 0}, {100, 40}, "", 20.0f);
    slider->add_binding(sound, "on_slider_change");
    SceneNode* other = ui_node(canvas, "other", anchor::centre, {0, 0}, {300, 40});
    auto* sen_slider = other->add_script<Slider>();
    sen_slider->set_range(-1.0f, 2.0f);
    auto* sensitivity = other->add_script<sensitivity_value>();
    sensitivity->sen_slider = sen_slider;
    sen_slider->add_binding(sensitivity, "on_slider_change");
    frames(2);
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sound_value), 0.5f);  // created by the first reader
    EXPECT_FLOAT_EQ(prefs.get_float(keys::sen_value), 0.5f);

    struct Case {
        Slider* moved;
        float to;
        std::string_view key;
        float stored;
        const char* shown;  // the percentage, or nullptr
    };
    // Sound is kept within 0..1 and sensitivity within 0.1..1, so 0.0 is a valid volume but is
    // lifted to 0.1 as a sensitivity.
    const Case cases[] = {
        {slider, 0.37f, keys::sound_value, 0.37f, "37%"},
        {slider, 1.7f, keys::sound_value, 1.0f, "100%"},
        {slider, -0.5f, keys::sound_value, 0.0f, "0%"},
        {sen_slider, 0.0f, keys::sen_value, 0.1f, nullptr},
        {sen_slider, 1.5f, keys::sen_value, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        // The binding runs within this call, with no frame needed: 1.7 is stored as 1.0, and the
        // slider itself also ends at 1.0.
        c.moved->set_value(c.to);
        EXPECT_FLOAT_EQ(prefs.get_float(c.key), c.stored) << c.to;
        EXPECT_FLOAT_EQ(c.moved->value(), c.stored) << c.to;  // moved back to what was stored
        if (c.shown) {
            EXPECT_EQ(sound->PerText->text, c.shown);
        }
    }
    // The last sound row stored 0.0, and the sensitivity rows after it left the run-wide volume
    // alone.
    EXPECT_FLOAT_EQ(run_state().sound_volume, 0.0f);
    run_state().sound_volume = 0.5f;
}

TEST_F(MenuScripts, APopupGrowsWhileTimeIsStoppedAndRevealsItsFollowUps) {
    SceneNode* popup = engine.create_node("popup");
    // Kept inactive while its fields are set, so that on activation the popup starts from the
    // scale factor and curve given here.
    popup->set_active(false);
    auto* grow = popup->add_script<popup_scaling>();
    grow->initial_scale_factor = 0.2f;
    grow->curve = AnimationCurve::linear(0.0f, 0.1f, 1.0f, 1.0f);
    SceneNode* next = engine.create_node("next");
    grow->next_obj.emplace_back(next);
    popup->set_active(true);
    // With game time stopped, a script stepping by scaled time would stand still; the popup takes
    // a fixed 0.03 a frame.
    engine.set_time_scale(0.0f);
    // The first step gives a curve value of 0.1 + 0.9 * 0.03 = 0.127, hence a scale of 0.2 + 0.8 *
    // 0.127 = 0.3016.
    frames(1);  // the start state
    EXPECT_FALSE(next->active_self());
    // The first frame steps too: 0.03 along a curve from 0.1 to 1.
    EXPECT_FLOAT_EQ(popup->local_scale().x, 0.2f + (1.0f - 0.2f) * (0.1f + 0.9f * 0.03f));
    // Counting the first frame, 33 steps give 0.99, just short of the end, and the 34th gives 1.02
    // and passes it.
    frames(33);
    EXPECT_FALSE(next->active_self());  // 34 steps of 0.03 reach the end...
    frames(1);
    EXPECT_TRUE(next->active_self());  // ...and the frame after reveals
    engine.set_time_scale(1.0f);
}

TEST_F(MenuScripts, ASlidingPanelWaitsUnderTheRateUsPanelAndADisablingOneHidesOnTarget) {
    SceneNode* rate_us = engine.create_node("rate_us_panel");
    SceneNode* panel = engine.create_node("panel");
    panel->set_position({10, 0, 0});
    auto* slide = panel->add_script<curveMove>();
    slide->curve = AnimationCurve::constant(0.5f);
    slide->rate_us_panel = rate_us;
    // The start lies 200 to the left of the panel's place, 10 - 200 = -190, and the panel stays
    // there as long as rate_us is active.
    frames(3);
    EXPECT_FLOAT_EQ(panel->position().x, -190.0f);  // put at its start, and waiting
    rate_us->set_active(false);
    // The way back from -190 to 10 is 200, and the constant curve covers half of what is left, so
    // one step ends at -90.
    frames(1);
    EXPECT_FLOAT_EQ(panel->position().x, -90.0f);  // half the way left

    SceneNode* leaving = engine.create_node("leaving");
    auto* away = leaving->add_script<curve_move_disable>();
    away->quickSlideDistance = glm::vec3(0.0f);  // already on its target
    frames(2);
    EXPECT_FALSE(leaving->active_self());
}

TEST_F(MenuScripts, RotateReadsItsAxisInAnyCaseAndLogsAnUnknownOne) {
    struct Case {
        const char* axis;
        bool turns;
    };
    // A leading minus is known for x but not for y. A row must either turn its prop or log the
    // message, not both.
    for (const Case c : {Case{"y", true}, Case{"Y", true}, Case{"-x", true}, Case{"-y", false}}) {
        Log::clear();
        SceneNode* prop = engine.create_node(std::string("prop_") + c.axis);
        prop->add_script<rotate>()->rotate_along = c.axis;
        frames(1);
        // glm's quaternion takes w first, so this is the identity; a prop that was not turned
        // still equals it exactly.
        const bool turned = prop->local_rotation() != glm::quat(1, 0, 0, 0);
        EXPECT_EQ(turned, c.turns) << c.axis;
        EXPECT_EQ(Log::contains("please! check your cordinate for rotating for " + prop->name()),
                  !c.turns)
            << c.axis;
        prop->destroy();
    }
}

TEST_F(MenuScripts, TheTextureChangerCyclesAndTheRandomMaterialSkipsANodeWithoutARenderer) {
    SceneNode* sign = engine.create_node("sign");
    auto* renderer = sign->add_script<MeshRenderer>();
    renderer->set_shared_material(std::make_shared<Material>("sign"));
    auto* changer = sign->add_script<Texture_changer>();
    changer->textures = {"a", "b", "c"};
    std::vector<std::string> seen;
    // Six changes fall within the 125 frames: two full rounds and the start of a third. Repeats
    // are not recorded, so the exact frame of a switch does not matter.
    for (int i = 0; i < 125; ++i) {  // a little over 2 s
        frames(1);
        const std::string& now = renderer->material()->main_texture();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));

    SceneNode* bare = engine.create_node("bare");
    // This node has a material to give but no renderer, and the check is that the frame below runs
    // through. The next one is the reverse, a renderer with an empty list, and must keep its own
    // material, compared by pointer.
    bare->add_script<RandomMaterialChanger>()->materials = {std::make_shared<Material>("x")};
    SceneNode* empty = engine.create_node("empty");
    auto* kept = empty->add_script<MeshRenderer>();
    auto own = std::make_shared<Material>("own");
    kept->set_shared_material(own);
    empty->add_script<RandomMaterialChanger>();
    frames(1);
    EXPECT_EQ(kept->shared_material(), own);
}

TEST_F(MenuScripts, TheArrowsMoveTheFocusToTheNearestButtonThatWayAndSkipHiddenOnes) {
    SceneNode* canvas = engine.create_node("canvas");
    canvas->add_script<Canvas>();
    SceneNode* panel = ui_fill(canvas, "panel");
    auto* keys = panel->add_script<ModalPanel>();
    // Two rows of two, and one far right on the top row.
    Button* top_left = ui_button(panel, "top_left", anchor::centre, {-100, 100}, {80, 40}, "",
                                 palette::button, nullptr, "");
    Button* top_right = ui_button(panel, "top_right", anchor::centre, {100, 100}, {80, 40}, "",
                                  palette::button, nullptr, "");
    Button* far_right = ui_button(panel, "far_right", anchor::centre, {500, 100}, {80, 40}, "",
                                  palette::button, nullptr, "");
    Button* low_left = ui_button(panel, "low_left", anchor::centre, {-100, -100}, {80, 40}, "",
                                 palette::button, nullptr, "");
    ui_button(panel, "low_right", anchor::centre, {100, -100}, {80, 40}, "", palette::button,
              nullptr, "");
    keys->main_button = top_right;
    EXPECT_EQ(keys->focus(), top_right);  // the main button first
    EXPECT_TRUE(keys->move_focus({-1, 0}));
    EXPECT_EQ(keys->focus(), top_left);
    EXPECT_FALSE(keys->move_focus({-1, 0}));  // nothing further: the focus stays
    EXPECT_EQ(keys->focus(), top_left);
    // y points up, so -1 leads to the lower row: from (-100, 100) to (-100, -100).
    EXPECT_TRUE(keys->move_focus({0, -1}));
    EXPECT_EQ(keys->focus(), low_left);
    keys->move_focus({0, 1});
    // Seen from top_left, top_right is 200 away and far_right 600.
    keys->move_focus({1, 0});
    EXPECT_EQ(keys->focus(), top_right);  // the near one, not the far one
    top_right->node().set_active(false);
    EXPECT_EQ(keys->focus(), top_left);  // a hidden focus falls back to the first button
    far_right->interactable = false;
    // From top_left the other two top-row buttons are now hidden or greyed out. low_right also
    // lies to the right, so the check rules out far_right without fixing where the focus goes.
    keys->move_focus({1, 0});
    EXPECT_NE(keys->focus(), far_right);  // a greyed-out button is never focused
    EXPECT_TRUE(send_panel_key(engine, PanelKey::Down));
}

// Tab walks every button in reading order and wraps; Shift+Tab walks back. Through the keys, as
// the menus and the race read them.
TEST_F(MenuScripts, TabAndShiftTabStepTheFocusInReadingOrderAndWrap) {
    SceneNode* canvas = engine.create_node("canvas");
    canvas->add_script<Canvas>();
    SceneNode* panel = ui_fill(canvas, "panel");
    auto* keys = panel->add_script<ModalPanel>();
    auto button = [&](const char* name, glm::vec2 at) {
        return ui_button(panel, name, anchor::centre, at, {80, 40}, "", palette::button, nullptr,
                         "");
    };
    // Made out of reading order; the top row a little uneven.
    Button* low_right = button("low_right", {100, -100});
    // It stands 2 higher than top_left. Sorting strictly by height would put it first, and Tab
    // from top_left would then go to the lower row, so a row has to allow small differences.
    Button* top_right = button("top_right", {100, 102});
    Button* low_left = button("low_left", {-100, -100});
    Button* top_left = button("top_left", {-100, 100});
    keys->main_button = top_left;
    InputService& input = input_service();
    // Shift is already up when the keys are read, so Shift+Tab has to be recognised from what was
    // pressed during the frame, not from what is still held.
    auto tab = [&](bool shift) {
        if (shift) input.key_down(Key::Shift);
        input.key_down(Key::Tab);
        input.key_up(Key::Tab);
        input.key_up(Key::Shift);  // all within one frame, as a quick Shift+Tab comes
        EXPECT_TRUE(send_panel_key(engine, panel_key_pressed(input)));
        frames(1);
        return keys->focus();
    };
    EXPECT_EQ(tab(false), top_right);
    EXPECT_EQ(tab(false), low_left);
    EXPECT_EQ(tab(false), low_right);
    EXPECT_EQ(tab(false), top_left);  // wrapped round
    EXPECT_EQ(tab(true), low_right);  // and back
    // Backwards from low_right the next button would be low_left; greyed out, it is passed over
    // for top_right.
    low_left->interactable = false;
    EXPECT_EQ(tab(true), top_right);  // a greyed-out button is skipped
    EXPECT_EQ(tab(true), top_left);
}

}  // namespace
}  // namespace vk
