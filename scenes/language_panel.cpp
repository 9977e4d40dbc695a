/*
 * Puts the language carousel and an OK button on a card in a hidden menu panel. OK is both the
 * main and the back button, so Enter and Esc both leave through Language_has_been_change.
 */
#include "scenes/language_panel.h"

#include "menus/main_menu_1.h"
#include "scenes/language_carousel.h"
#include "scenes/menu_panel_kit.h"

namespace vk {

SceneNode* build_language_panel(SceneNode* canvas, main_menu_1& menu) {
    SceneNode* panel = menu_panel(canvas, "languages_panel", {0.06f, 0.09f, 0.18f, 1.0f});
    SceneNode* card = menu_card(panel, "choose_language"_key, {760, 420});
    build_language_carousel(card);
    Button* ok = ui_button(card, "language_ok", anchor::bottom, {0, 36}, {260, 80}, "ok"_key,
                           palette::good, &menu, "Language_has_been_change");
    panel_keys(panel, ok, ok);
    return panel;
}

}  // namespace vk
