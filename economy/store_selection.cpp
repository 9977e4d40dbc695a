/*
 * Sells medic packs and air strikes for coins and, in a race, spends what is owned. The saved
 * preferences are the record both sides share; the counts held in the scripts are copies refreshed
 * from it. A buy button passes its own node to the panel, which reads purchase_meta from that node
 * and changes coins and item count together in buy. get_count_of_items then refreshes the panel's
 * copies, posts ValuesChanged and, in a race, makes every store_item_controller re-read its own.
 * Opening and closing work through the node's active state, which also stops and restarts game
 * time in a race.
 */
#include "economy/store_selection.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "race/game_manager.h"
#include "race/race_events.h"
#include "race_ui/in_game_gui.h"
#include "state/saturating_add.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// Panel references may be left unset; an empty one is skipped, so callers need no check of their
// own.
void show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

}  // namespace

// --- item button ---

const HandlerTable& purchase_meta::handler_table() {
    static const HandlerTable table("purchase_meta");
    return table;
}

// The label is written once from price. buy charges the price field and not the text, so a price
// changed later needs the label rewritten too.
void purchase_meta::before_first_frame() {
    if (text_label) text_label->text = std::to_string(price);
}

// --- store panel ---

const HandlerTable& store_selection::handler_table() {
    // Messages find a method by the string, not by the C++ name. The string "set_prev_panel", for
    // one, is also sent by buy to another panel, so a renamed method must keep its string or its
    // senders stop reaching it.
    static const HandlerTable table(
        "store_selection", {handler<&store_selection::get_count_of_items>("get_count_of_items"),
                            handler<&store_selection::buy_medic_pack>("buy_medic_pack"),
                            handler<&store_selection::buy_air_strike_pack>("buy_air_strike_pack"),
                            handler<&store_selection::play_btn_pressed>("play_btn_pressed"),
                            handler<&store_selection::back_pressed>("back_pressed"),
                            handler<&store_selection::back_simple>("back_simple"),
                            handler<&store_selection::set_prev_panel>("set_prev_panel"),
                            handler<&store_selection::set_prev_1_panel>("set_prev_1_panel"),
                            handler<&store_selection::prev_panel_store>("prev_panel_store"),
                            handler<&store_selection::prev_panel_1_store>("prev_panel_1_store"),
                            handler<&store_selection::nec_open>("nec_open"),
                            handler<&store_selection::header_off>("header_off"),
                            handler<&store_selection::show_values_function>("show_values_function"),
                            handler<&store_selection::open_store_panel_no>("open_store_panel_no"),
                            handler<&store_selection::button_item_clicked>("button_item_clicked")});
    return table;
}

// The presence of a node tagged "Player" decides between race and menu. It is looked up here and
// kept, so the other methods rely on this having run.
void store_selection::before_first_frame() {
    is_game_play = find_with_tag("Player") != nullptr;
    get_count_of_items();
    // on_activate freezes time too, but an activation that came before the flag was set would have
    // skipped it, so the freeze is repeated once the answer is known.
    if (is_game_play) engine().set_time_scale(0.0f);
}

void store_selection::on_activate() {
    if (is_game_play) engine().set_time_scale(0.0f);
    get_count_of_items();
}

// The closing handlers all deactivate the node, so time restarts here and none of them has to do
// it. A new way of closing the panel must also go through set_active(false), or a race would stay
// frozen.
void store_selection::on_deactivate() {
    engine().set_time_scale(1.0f);
}

// Copies the saved numbers and announces them. Since it posts ValuesChanged itself, a listener to
// that event must not call it, or the two would keep triggering each other.
void store_selection::get_count_of_items() {
    PrefStore& prefs = engine().prefs();
    total_coins = prefs.get_int(keys::total_coins);
    total_medi_pack = prefs.get_int(keys::medic_pack_count);
    total_air_strike_pack = prefs.get_int(keys::air_strike_count);
    total_rocket_pack = prefs.get_int(keys::rocket_count);
    engine().bus().post(ValuesChanged{});
    // The controllers that spend items matter in a race; in the menu the panel's own copies are
    // enough.
    if (!is_game_play) return;
    for (store_item_controller* controller : engine().find_scripts<store_item_controller>())
        controller->calculate_variable_values();
}

// Shared path of both purchases; count_key selects which saved count grows. With 500 coins, a
// price of 200 and 3 items per pack, a count of 2 becomes 5 and 300 coins remain. A null node, or
// one without purchase_meta, buys nothing and leaves only a warning.
void store_selection::buy(SceneNode* obj_clicked, std::string_view count_key) {
    const auto* item = obj_clicked ? obj_clicked->get_script<purchase_meta>() : nullptr;
    if (!item) {
        Log::warning("store: a buy button without its item");
        return;
    }
    PrefStore& prefs = engine().prefs();
    // The balance is read again because coins may have changed since the panel last refreshed; the
    // test and the subtraction must both use the current number.
    total_coins = prefs.get_int(keys::total_coins);
    // A balance equal to the price is enough and leaves 0 coins.
    if (total_coins < item->price) {
        show(not_enough_coinobj, true);
        // The notice is told which panel it replaced, so it can bring this one back. It is shown
        // before the message is sent, and this panel closes last.
        if (not_enough_coinobj) send_message(not_enough_coinobj.get(), "set_prev_panel", &node());
        node().set_active(false);
    } else {
        PrefChange purchase(prefs);  // the items and their price, saved together
        total_coins -= item->price;
        prefs.set_int(keys::total_coins, total_coins);
        prefs.set_int(count_key, add_saturated(prefs.get_int(count_key), item->number_of_items));
        // Called after both writes, so the copies it takes already include the purchase.
        get_count_of_items();
        engine().bus().post(ValuesChanged{});
    }
    click();
}

void store_selection::buy_medic_pack(SceneNode* obj_clicked) {
    buy(obj_clicked, keys::medic_pack_count);
}

void store_selection::buy_air_strike_pack(SceneNode* obj_clicked) {
    buy(obj_clicked, keys::air_strike_count);
}

// In a race, closing brings back both remembered panels unless the race has ended, when they must
// not cover the result. With no GameManager found, the race counts as still running. In the menu
// it just closes the store.
void store_selection::play_btn_pressed() {
    if (is_game_play) {
        const auto outcomes = engine().find_scripts<GameManager>();
        const bool ended = !outcomes.empty() && outcomes.front()->is_game_ended();
        if (!ended) {
            show(prev_panel, true);
            show(prev_panel_1, true);
        }
    }
    node().set_active(false);
    click();
}

// The opposite case to play_btn_pressed: the remembered panel returns in the menu, while in a race
// the store closes and reopens nothing.
void store_selection::back_pressed() {
    if (!is_game_play) show(prev_panel, true);
    node().set_active(false);
    click();
}

void store_selection::back_simple() {
    node().set_active(false);
}

// Unlike set_prev_panel, this also closes the store after remembering the panel; the same holds
// for prev_panel_1_store and set_prev_1_panel.
void store_selection::prev_panel_store(SceneNode* obj) {
    prev_panel = obj;
    node().set_active(false);
}

void store_selection::prev_panel_1_store(SceneNode* obj) {
    prev_panel_1 = obj;
    node().set_active(false);
}

void store_selection::nec_open() {
    if (not_enough_coinobj && !not_enough_coinobj->active_self()) show(not_enough_coinobj, true);
}

void store_selection::header_off() {
    node().set_active(false);
}

void store_selection::show_values_function() {
    engine().bus().post(ValuesChanged{});
}

// The click sound is asked of the main camera's node; without a main camera the button works
// silently.
void store_selection::click() {
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

// --- in-race item controller ---

const HandlerTable& store_item_controller::handler_table() {
    static const HandlerTable table(
        "store_item_controller",
        {handler<&store_item_controller::calculate_variable_values>("calculate_variable_values"),
         handler<&store_item_controller::bombard_enemies>("bombard_enemies"),
         handler<&store_item_controller::consume_air_strike>("consume_air_strike"),
         handler<&store_item_controller::consume_grenade>("consume_grenade"),
         handler<&store_item_controller::use_medic_kit>("use_medic_kit"),
         handler<&store_item_controller::consume_rocket>("consume_rocket")});
    return table;
}

// A missing player is not an error here: the reference stays empty and use_medic_kit searches
// again.
void store_item_controller::before_first_frame() {
    calculate_variable_values();
    if (SceneNode* gui = find_with_tag("ingamegui")) gui_script = gui->get_script<InGameGUI>();
    can_bombar = true;
    if (SceneNode* found = find_with_tag("Player")) player = found;
}

// Refreshes the copies for reading. The spending methods don't trust them and read the saved count
// once more.
void store_item_controller::calculate_variable_values() {
    PrefStore& prefs = engine().prefs();
    air_strike_count = prefs.get_int(keys::air_strike_count);
    medic_pack_count = prefs.get_int(keys::medic_pack_count);
    grenade_count = prefs.get_int(keys::grenade_count);
    shield_count = prefs.get_int(keys::shield_count);
}

void store_item_controller::bombard_enemies() {
    air_strike_count = engine().prefs().get_int(keys::air_strike_count);
    // consume_air_strike returns nothing, so the count is tested here as well; otherwise "strike"
    // would be sent with none left. With 1 saved, the first call spends it and strikes, and the
    // next one stops here.
    if (air_strike_count <= 0) return;
    consume_air_strike();
    if (SceneNode* strike = find_with_tag("air_strike")) send_message(strike, "strike");
}

// Each spend counts from the saved number as it is now: a copy taken when the race started may be
// out of date (a wheel prize, a purchase elsewhere), and writing it back would lose items.
void store_item_controller::consume_air_strike() {
    air_strike_count = engine().prefs().get_int(keys::air_strike_count);
    if (air_strike_count <= 0) return;
    air_strike_count -= 1;
    engine().prefs().set_int(keys::air_strike_count, air_strike_count);
    engine().bus().post(ValuesChanged{});
}

// A saved 1 becomes 0, and a further call returns before writing, so spending can't push the count
// below zero.
void store_item_controller::consume_grenade() {
    grenade_count = engine().prefs().get_int(keys::grenade_count);
    if (grenade_count <= 0) return;
    grenade_count -= 1;
    engine().prefs().set_int(keys::grenade_count, grenade_count);
}

void store_item_controller::use_medic_kit() {
    // The car may be spawned after this controller started, or respawned by a revive.
    if (!player)
        if (SceneNode* found = find_with_tag("Player")) player = found;
    medic_pack_count = engine().prefs().get_int(keys::medic_pack_count);
    // Both conditions come before the message and the write, so without a car no kit is spent, and
    // without a kit the car gets no message.
    if (!player || medic_pack_count <= 0) return;
    send_message(player.get(), "use_medic_kit");
    medic_pack_count -= 1;
    engine().prefs().set_int(keys::medic_pack_count, medic_pack_count);
    engine().bus().post(ValuesChanged{});
}

}  // namespace vk
