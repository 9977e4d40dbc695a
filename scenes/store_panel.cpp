/*
 * Builds two hidden, tagged panels: the store and the notice for too few coins. Each pack's button
 * carries its count and price in a purchase_meta on its own node and sends that node to the
 * store_selection script when pressed. The store keeps a pointer to the notice, so the notice is
 * built first and passed in.
 */
#include "scenes/store_panel.h"

#include <string>

#include "economy/store.h"
#include "economy/store_selection.h"
#include "engine/scene_node.h"
#include "engine/ui/modal_panel.h"
#include "race_ui/show_values.h"
#include "scenes/ui_build.h"

namespace vk {

namespace {

// One pack on sale. The name becomes the buy button's node name, and the price is for the whole
// pack: five medic kits at 400 come to 80 each against 100 for a single one, and five air strikes
// at 600 come to 120 each against 150.
struct StoreItem {
    const char* name;
    int count;
    int price;
};

// Five at once cost less than five one by one.
constexpr StoreItem kMedicKits[] = {{"medic_1", 1, 100}, {"medic_5", 5, 400}};
constexpr StoreItem kAirStrikes[] = {{"air_strike_1", 1, 150}, {"air_strike_5", 5, 600}};

// A full-size dim background that starts switched off; the caller adds its tag, scripts and card.
SceneNode* dimmed_panel(SceneNode* canvas, const std::string& name) {
    SceneNode* panel = ui_fill(canvas, name);
    panel->add_script<Image>()->color = palette::dim;
    panel->set_active(false);
    return panel;
}

void value_display(SceneNode* parent, const std::string& name, glm::vec2 at,
                   show_values::value_type type) {
    // The "0" is a placeholder; `type` tells show_values which number this text stands for.
    ui_text(parent, name, anchor::top, at, {160, 44}, "0", 34.0f, TextAlign::MiddleLeft)
        ->node()
        .add_script<show_values>()
        ->type = type;
}

// One row: the item's name, how many are owned, and a buy button per pack.
void item_row(SceneNode* box, const std::string& title_key, float y, show_values::value_type owned,
              const StoreItem (&packs)[2], store_selection& store, const char* handler) {
    const std::string& title = title_key;
    // One string serves as both node name prefix and language key: "medic_kit" names the node
    // medic_kit_title and is also the key its text is looked up by.
    ui_text(box, title + "_title", anchor::top, {-200, y}, {300, 44}, TextKey{title_key}, 32.0f,
            TextAlign::MiddleLeft, palette::gold);
    ui_text(box, title + "_owned_label", anchor::top, {-200, y - 44}, {300, 40}, "owned"_key, 24.0f,
            TextAlign::MiddleLeft);
    value_display(box, title + "_owned", {-60, y - 44}, owned);
    for (int i = 0; i < 2; ++i) {
        const StoreItem& pack = packs[i];
        // The buttons' centres fall at x = 110 and 260. At 140 wide they are 10 apart, and the
        // right one ends at 330, inside the card's half width of 380.
        const glm::vec2 at{110.0f + i * 150.0f, y - 20};
        // With an empty caption and no target, ui_button makes a bare button. The binding has to
        // wait for the next step, since its argument is the button's own node, which doesn't exist
        // until this call returns.
        Button* buy =
            ui_button(box, pack.name, anchor::top, at, {140, 84}, "", palette::good, nullptr, "");
        // Passing the node lets one handler serve both packs, as the count and price can be read
        // from the purchase_meta on it.
        buy->add_binding(&store, handler, &buy->node());
        ui_text(&buy->node(), "count_text", anchor::top, {0, -4}, {140, 40},
                "\u00D7" + std::to_string(pack.count), 30.0f);
        // The price isn't written here: the label starts at "0" and is handed to purchase_meta as
        // text_label, next to the price itself.
        Text* price = ui_text(&buy->node(), "price_text", anchor::bottom, {0, 4}, {140, 36}, "0",
                              26.0f, TextAlign::MiddleCenter, palette::gold);
        auto* meta = buy->node().add_script<purchase_meta>();
        meta->number_of_items = pack.count;
        meta->price = pack.price;
        meta->text_label = price;
    }
}

}  // namespace

// `garage_panel` is just stored for the notice's script and may be null. OK is the one button, so
// it takes both the main and the back key.
SceneNode* build_not_enough_coins_panel(SceneNode* canvas, SceneNode* garage_panel) {
    SceneNode* panel = dimmed_panel(canvas, "not_enough_coins_panel");
    panel->set_tag("nec");
    Image* box = ui_panel(panel, "card", anchor::centre, {0, 0}, {640, 320}, palette::panel);
    ui_text(&box->node(), "title", anchor::top, {0, -20}, {640, 80}, "not_enough_coins"_key, 52.0f,
            TextAlign::MiddleCenter, palette::bad);
    ui_text(&box->node(), "hint", anchor::centre, {0, 10}, {600, 50}, "earn_more_coins"_key, 28.0f);
    auto* nec = panel->add_script<nec_selection>();
    nec->character_Selection_panel = garage_panel;
    Button* ok = ui_button(&box->node(), "ok_button", anchor::bottom, {0, 30}, {220, 66}, "ok"_key,
                           palette::button, nec, "ok_pressed");
    auto* keys = panel->add_script<ModalPanel>();
    keys->main_button = ok;
    keys->back_button = ok;
    return panel;
}

// `in_race` is passed on to the script and also decides what the close button says and does; the
// rest of the layout is the same in both places.
SceneNode* build_store_panel(SceneNode* canvas, SceneNode* not_enough_coins, bool in_race) {
    SceneNode* panel = dimmed_panel(canvas, "store_panel");
    panel->set_tag("store");
    auto* store = panel->add_script<store_selection>();
    store->not_enough_coinobj = not_enough_coins;
    store->is_game_play = in_race;

    Image* box = ui_panel(panel, "card", anchor::centre, {0, 0}, {760, 520}, palette::panel);
    SceneNode* card = &box->node();
    ui_text(card, "title", anchor::top, {0, -20}, {760, 80}, "store"_key, 56.0f);
    ui_text(card, "coins_label", anchor::top, {-60, -96}, {160, 44}, "coins"_key, 28.0f,
            TextAlign::MiddleRight, palette::gold);
    value_display(card, "coins_value", {110, -96}, show_values::value_type::coins);

    // A row reaches 104 below its y, where the buy buttons end. This one runs from -160 to -264,
    // the next from -290 to -394, and the close button's top is at -420, so there are 26 units
    // between them. Another row would need a taller card.
    item_row(card, "medic_kit", -160, show_values::value_type::medic, kMedicKits, *store,
             "buy_medic_pack");
    item_row(card, "air_strike", -290, show_values::value_type::airstrike, kAirStrikes, *store,
             "buy_air_strike_pack");

    // Caption and handler hang on the same flag and must change together, or the button would
    // promise one thing and do another.
    Button* close = ui_button(card, "close_button", anchor::bottom, {0, 30}, {260, 70},
                              in_race ? "continue"_key : "back"_key, palette::button, store,
                              in_race ? "play_btn_pressed" : "back_pressed");
    auto* keys = panel->add_script<ModalPanel>();
    // Both keys close the store, so a purchase takes a press on a buy button itself.
    keys->main_button = close;
    keys->back_button = close;
    return panel;
}

}  // namespace vk
