// The keys on the level lists of the real main menu: a list opens with the focus on the level the
// player is up to, in view, Enter plays that level, and the arrows scroll the list along with the
// focus so it never rests on a button outside the list.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/services/memory_pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "menus/main_menu_1.h"
#include "scenes/race_scene.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "state/saved_keys.h"
#include "tests/engine/services/recording_services.h"

namespace vk {
namespace {

RaceContent every_level_present() {
    RaceContent content;
    for (int mode = 1; mode <= 3; ++mode) {
        content.levels[mode].resize(28);
        for (int i = 1; i <= 27; ++i)
            content.levels[mode][i].build = [](SceneNode&) {};
    }
    return content;
}

struct LevelListFocus : ::testing::Test {
    LevelListFocus() {
        Canvas::set_screen_size(Canvas::kDefaultResolution);
        engine.services().prefs = &prefs;
        engine.services().platform = &platform;
        engine.register_scene("main_menu",
                              [this](Scene& scene) { build_main_menu_scene(scene, content); });
        run_state().make_character_selection = false;
        prefs.set_int(keys::language_selected, 1);
    }
    ~LevelListFocus() override {
        game_data::get_Instance()->mode_is = 1;
        run_state().level_no = 0;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.run_frame();
    }
    // From the mode choice, as its buttons open a list; then the list's own glide runs out.
    ModalPanel& open_list(int mode) {
        engine.load_scene("main_menu");
        frames(3);
        main_menu_1& menu = *engine.find_scripts<main_menu_1>().front();
        menu.mission_selection(mode);
        frames(120);
        ModalPanel* panel = top_most_modal_panel(engine);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // The focused button lies wholly inside its list's view.
    static bool in_view(const Button& button) {
        const SceneNode* view = button.node().parent();
        while (view && !view->get_script<ScrollRect>())
            view = view->parent();
        if (!view) return false;
        const UiRect shown = ui_screen_rect_of(button.node());
        const UiRect port = ui_screen_rect_of(*view);
        return shown.min.x >= port.min.x - 0.5f && shown.max.x <= port.max.x + 0.5f &&
               shown.min.y >= port.min.y - 0.5f && shown.max.y <= port.max.y + 0.5f;
    }

    MemoryPrefStore prefs;
    testing::FakePlatform platform;
    Engine engine{{.fixed_step = true}};
    RaceContent content = every_level_present();
};

TEST_F(LevelListFocus, AListOpensOnTheCurrentLevelInViewAndEnterPlaysIt) {
    struct Case {
        int mode;
        std::string_view key;
        const char* list;
    };
    const Case cases[] = {
        {1, keys::levels_unlocked, "simple"},
        {2, keys::levels_rampmode_unlocked, "ramp"},
        {3, keys::levels_promode_unlocked, "pro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        prefs.set_int(c.key, 14);
        ModalPanel& panel = open_list(c.mode);
        Button* focused = panel.focus();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->node().name(), std::string(c.list) + "_level_14");
        EXPECT_TRUE(in_view(*focused));
        run_state().level_no = 0;
        EXPECT_TRUE(send_panel_key(engine, PanelKey::Confirm));
        EXPECT_EQ(run_state().level_no, 14);
    }
}

TEST_F(LevelListFocus, ArrowingPastTheEndOfTheViewScrollsTheList) {
    struct Case {
        int mode;
        std::string_view key;
        PanelKey onward;
        PanelKey back;
    };
    const Case cases[] = {
        {1, keys::levels_unlocked, PanelKey::Right, PanelKey::Left},
        {3, keys::levels_promode_unlocked, PanelKey::Down, PanelKey::Up},
        {2, keys::levels_rampmode_unlocked, PanelKey::Next, PanelKey::Previous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        prefs.set_int(c.key, 27);
        ModalPanel& panel = open_list(c.mode);
        // From level 27 back to level 1 and out again: every step stays in view.
        for (int level = 26; level >= 1; --level) {
            send_panel_key(engine, c.back);
            ASSERT_NE(panel.focus(), nullptr);
            EXPECT_EQ(
                panel.focus()->node().name().substr(panel.focus()->node().name().rfind('_') + 1),
                std::to_string(level));
            EXPECT_TRUE(in_view(*panel.focus())) << "level " << level;
            frames(1);
        }
        for (int level = 2; level <= 27; ++level) {
            send_panel_key(engine, c.onward);
            frames(1);
            EXPECT_TRUE(in_view(*panel.focus())) << "level " << level;
        }
    }
}

}  // namespace
}  // namespace vk
