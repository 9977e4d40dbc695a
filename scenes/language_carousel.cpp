#include "scenes/language_carousel.h"

#include <string>

#include "engine/engine.h"
#include "engine/services/text_shaper.h"
#include "engine/ui/set_language.h"
#include "menus/language_selection.h"
#include "menus/set_lang_sprite.h"
#include "race_ui/langauge_changer_ui_text.h"
#include "scenes/language_manager.h"
#include "scenes/ui_build.h"
#include "state/language_changer_manager.h"

namespace vk {

namespace {

// Each language's name as its speakers write it: the same in every language.
const char* const kOwnNames[] = {"", "ENGLISH", "ESPAÑOL", "FRANÇAIS", "DEUTSCH", "العربية"};

// Loads the new table, then gives every text on screen its new words at once: a player who picks
// a language expects the whole screen to follow, not only the panels opened after.
void reload_tables() {
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    if (!manager) return;
    manager->language_has_been_changed();
    for (Langauge_Changer_UI_Text* text :
         manager->engine().find_scripts<Langauge_Changer_UI_Text>())
        if (text->node().active_in_hierarchy()) text->on_activate();
}

// The carousel's scene events: touches go to its swipe every frame the panel shows, and every step
// of the carousel loads the new table. The manager is looked up when it is needed: a scene's own
// manager is made only when the scene starts.
class language_carousel_events : public Script {
public:
    static const HandlerTable& handler_table() {
        static const HandlerTable table(
            "language_carousel_events",
            {handler<&language_carousel_events::reload_language>("reload_language")});
        return table;
    }
    const HandlerTable& handlers() const override { return handler_table(); }

    Ref<language_selection> carousel;

    void reload_language() { reload_tables(); }
    void every_frame() override {
        if (!carousel) return;
        const int shown = carousel->count;
        carousel->Swipe();
        if (carousel->count != shown) reload_tables();
    }
};

}  // namespace

language_selection* build_language_carousel(SceneNode* panel) {
    SceneNode* root = ui_node(panel, "language_selection", anchor::centre, {0, 0}, {560, 120});
    auto* carousel = root->add_script<language_selection>();
    auto* events = root->add_script<language_carousel_events>();
    events->carousel = carousel;
    TextShaper* shaper = panel->engine().services().shaper;
    const std::vector<std::string>& codes = language_codes();
    for (size_t number = 0; number < codes.size(); ++number) {
        std::string name = kOwnNames[number];
        if (static_cast<int>(number) == Language_Changer_Manager::kRightToLeftLanguage && shaper)
            name = shaper->shape_right_to_left(name);
        Button* button = ui_button(root, "language_" + std::to_string(number), anchor::centre,
                                   {0, 0}, {320, 100}, name, palette::button, nullptr, "");
        button->node().add_script<SetLanguage>()->language_code = codes[number];
        auto* looks = button->node().add_script<SetLangSprite>();
        looks->selectBtnLang = "language_selected";
        looks->unselectBtnLang = "language_unselected";
        button->node().set_active(false);
        carousel->langauge_btns.emplace_back(&button->node());
    }
    const struct {
        const char* name;
        float x;
        const char* symbol;
        const char* handler;
    } arrows[] = {{"prev_language_button", -220, "◀", "prev_Store_btn_click"},
                  {"next_language_button", 220, "▶", "next_Store_btn_click"}};
    for (const auto& arrow : arrows) {
        Button* button = ui_button(root, arrow.name, anchor::centre, {arrow.x, 0}, {100, 100},
                                   arrow.symbol, palette::quiet, carousel, arrow.handler);
        button->add_binding(events, "reload_language");
    }
    return carousel;
}

}  // namespace vk
