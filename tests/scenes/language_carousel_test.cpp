// The built language carousel: its arrows and a swipe save the next language and load its table,
// and each button shows its language's own name, the Arabic one shaped.
#include "scenes/language_carousel.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "menus/language_selection.h"
#include "platform/fribidi_shaper.h"
#include "platform/pugixml_reader.h"
#include "scenes/language_manager.h"
#include "scenes/ui_build.h"
#include "state/language_changer_manager.h"
#include "state/saved_keys.h"

namespace vk {
namespace {

// Each test starts from a freshly loaded "panel" scene with a language manager, the carousel and
// one extra text on the same canvas. A click or a drag goes in through the UI, and the result is
// read back in three places: the saved language number, the manager's table and the texts on
// screen. The scene builder fills carousel and header, so both are usable only after the
// constructor has loaded the scene.
struct LanguageCarousel : ::testing::Test {
    LanguageCarousel() {
        engine.services().prefs = &prefs;
        engine.services().xml = &reader;
        engine.services().shaper = &shaper;
        engine.register_scene("panel", [this](Scene& scene) {
            add_language_manager(scene);
            SceneNode* canvas = scene.create_node("canvas");
            canvas->add_script<Canvas>();
            carousel = build_language_carousel(canvas);
            header = ui_text(canvas, "header", anchor::top, {0, 0}, {200, 40}, "coins"_key, 20.0f);
        });
        engine.load_scene("panel");
        engine.run_frame();
    }
    Button* button(const char* name) { return carousel->node().find(name)->get_script<Button>(); }
    std::string caption(int number) {
        const std::string name = "language_" + std::to_string(number);
        return carousel->node().find(name + "/" + name + "_label")->get_script<Text>()->text;
    }

    // The engine's services hold the addresses of these three, so they are declared before the
    // engine and destroyed after it.
    MemoryPrefStore prefs;
    PugiXmlReader reader{VK_SOURCE_DATA_DIR};
    FribidiShaper shaper;
    Engine engine{{.fixed_step = true}};
    language_selection* carousel = nullptr;
    Text* header = nullptr;  // a text that stays on screen while the language changes
};

TEST_F(LanguageCarousel, ArrowsSaveTheLanguageAndLoadItsTable) {
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(prefs.get_int(keys::language_selected), 1);
    EXPECT_EQ(manager->GetText("play"), "PLAY");
    button("next_language_button")->click();
    EXPECT_EQ(prefs.get_int(keys::language_selected), 2);
    EXPECT_EQ(manager->GetText("play"), "JUGAR");
    EXPECT_EQ(engine.services().localization->language(), "es");
    // Two steps back from language 2 go to 1 and then round the end of the list to 5.
    button("prev_language_button")->click();
    button("prev_language_button")->click();
    EXPECT_EQ(prefs.get_int(keys::language_selected), 5);
    // The table gives out Arabic already shaped, so the expected word goes through the same
    // shaper.
    EXPECT_EQ(manager->GetText("play"), shaper.shape_right_to_left("العب"));
}

// The texts already on screen follow at once, not only the panels opened after.
TEST_F(LanguageCarousel, TheTextsOnScreenFollowAtOnce) {
    EXPECT_EQ(header->text, "COINS");
    button("next_language_button")->click();
    EXPECT_EQ(header->text, "MONEDAS");
    button("next_language_button")->click();
    EXPECT_EQ(header->text, "PI\u00C8CES");
}

TEST_F(LanguageCarousel, ASwipeAlsoLoadsTheNewTable) {
    UiInput& input = ui_input();
    // Pointer 3 drags 300 to the left and 10 down, which must count as a step to the next
    // language. A frame runs after each event, so press, move and release arrive in separate
    // frames.
    input.pointer_down(3, {800, 300});
    engine.run_frame();
    input.pointer_move(3, {500, 310});
    engine.run_frame();
    input.pointer_up(3, {500, 310});
    engine.run_frame();
    engine.run_frame();
    EXPECT_EQ(prefs.get_int(keys::language_selected), 2);
    EXPECT_EQ(Language_Changer_Manager::Instance()->GetText("play"), "JUGAR");
}

TEST_F(LanguageCarousel, ButtonsShowTheLanguagesOwnNames) {
    EXPECT_EQ(caption(3), "FRANÇAIS");
    EXPECT_EQ(caption(5), shaper.shape_right_to_left("العربية"));
}

}  // namespace
}  // namespace vk
