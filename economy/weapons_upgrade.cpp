/*
 * Sells upgrades of car stats and shows their levels. Each stat is a saved level under a key built
 * from the car number and the stat name, and scripts given the same pair share that level without
 * knowing each other. inventory offers the next level and buys it, then has bar_fill redraw the
 * bar and inventory_handler turn the bar into text, in that order. clip_size_controller shows its
 * level as a row of blips, and weapons_upgrade picks which car's page is visible.
 */
#include "economy/weapons_upgrade.h"

#include <algorithm>
#include <cmath>

#include "economy/weapon_selection.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/race_events.h"
#include "state/game_data.h"
#include "state/language_changer_manager.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

void write(const Ref<Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// The price of `level`, or none when the row has no price for it.
std::optional<int> price_of(const std::vector<int>& prices, int level) {
    if (level < 0 || level >= static_cast<int>(prices.size())) return std::nullopt;
    return prices[level];
}

// Fills in a starting level without touching an existing one; writing it unconditionally would
// undo bought upgrades whenever the scripts are created.
void write_if_missing(const std::string& key, int value) {
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(key)) prefs.set_int(key, value);
}

// Gives an empty reference when there is no main camera, so callers test it before sending a
// sound.
Ref<SceneNode> main_camera_node() {
    Camera* camera = Camera::main();
    return camera ? Ref<SceneNode>(&camera->node()) : Ref<SceneNode>();
}

}  // namespace

const HandlerTable& weapons_upgrade::handler_table() {
    static const HandlerTable table("weapons_upgrade",
                                    {handler<&weapons_upgrade::back_pressed>("back_pressed")});
    return table;
}

// The car number was left in run_state by weapon_selection::upgrade_weapon. A number outside the
// list hides every page.
void weapons_upgrade::on_activate() {
    current_weapon = run_state().weapon_upgrade_no;
    for (int k = 0; k < static_cast<int>(guns.size()); ++k)
        show(guns[k], k == current_weapon);
}

void weapons_upgrade::back_pressed() {
    for (int k = 1; k < static_cast<int>(guns.size()); ++k)
        show(guns[k], false);
    node().set_active(false);
    show(weapons_selection_panel, true);
    if (!playButtonSound) playButtonSound = main_camera_node();
    if (playButtonSound) send_message(playButtonSound.get(), "Click");
}

const HandlerTable& bar_fill::handler_table() {
    static const HandlerTable table("bar_fill", {handler<&bar_fill::fill_bar>("fill_bar")});
    return table;
}

// fill_bar reads through weapon_name, so the key has to be built here first.
void bar_fill::on_create() {
    weapon_name = keys::weapon_stat(weapon_number, inventory_name);
    write_if_missing(weapon_name, initial_value);
}

void bar_fill::fill_bar() {
    const int level = engine().prefs().get_int(weapon_name);
    game_data::get_Instance()->ist_clip_size = level;
    // A stored level past the bar's end fills it, and none below the first empties it.
    if (bar_image) bar_image->set_fill_amount(static_cast<float>(level) * kFillPerLevel);
}

const HandlerTable& inventory_handler::handler_table() {
    static const HandlerTable table("inventory_handler",
                                    {handler<&inventory_handler::show>("show")});
    return table;
}

// Reads the drawn bar and not the saved level, so it must run after the bar is filled. A fill of
// 0.7 gives 7, shown as "7 /10", or as "420 KM/H" for speed. Inside this class the name show means
// this method, not the helper above.
void inventory_handler::show() {
    if (!fill_bar || !percentage_txt) return;
    // The cast cuts off decimals, so the small addition keeps a float result such as 6.99999 from
    // being read as 6.
    const int value = static_cast<int>(fill_bar->fill_amount() * 10.0f + 1e-4f);
    percentage_txt->text =
        is_speed ? std::to_string(value * 60) + " KM/H" : std::to_string(value) + " /10";
}

const HandlerTable& inventory::handler_table() {
    static const HandlerTable table("inventory",
                                    {handler<&inventory::fill_bar>("fill_bar"),
                                     handler<&inventory::upgrade_pressed>("upgrade_pressed")});
    return table;
}

void inventory::on_create() {
    weapon_name = keys::weapon_stat(weapon_number, inventory_name);
    write_if_missing(weapon_name, initial_value);
}

void inventory::on_activate() {
    playButtonSound = main_camera_node();
    fill_bar();
}

// Prepares what upgrade_pressed uses: the price text and next_invent_no. upgrade_prices is indexed
// by the level being bought, so level 2 with a final_value of 5 shows upgrade_prices[3] and offers
// level 3.
void inventory::fill_bar() {
    // A stored level below the first (a damaged key) counts as the first.
    const int level = std::max(engine().prefs().get_int(weapon_name), initial_value);
    const std::optional<int> next_price = price_of(upgrade_prices, level + 1);
    // A level with no price past it (the top, or a damaged stored value) can buy nothing.
    if (level < final_value && next_price) {
        show(upgrade_btn, true);
        write(upgrade_price_text, std::to_string(*next_price));
        next_invent_no = level + 1;
    } else {
        show(upgrade_btn, false);
        write(upgrade_price_text, localized_text("upgraded"));
        next_invent_no = level;
    }
}

// The price is read back from the text that fill_bar wrote. If that text is no whole number, as
// with a wording for a finished upgrade, there is no price and neither branch runs.
void inventory::upgrade_pressed() {
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins, 0);
    const std::optional<int> price =
        upgrade_price_text ? price_from_text(upgrade_price_text->text) : std::nullopt;
    if (price && next_invent_no <= final_value && balance >= *price) {
        PrefChange upgrade(prefs);  // the new level and its price, saved together
        prefs.set_int(weapon_name, next_invent_no);
        // Must follow the write of the new level, which it reads to offer the next one. It also
        // rewrites the price text, but price was taken before that, so the coins charged are those
        // the player saw.
        fill_bar();
        prefs.set_int(keys::total_coins, balance - *price);
        engine().bus().post(ValuesChanged{});
        // The bar is redrawn before the read-out, which takes its number from the bar.
        if (level_bar) level_bar->fill_bar();
        if (read_out) read_out->show();
    } else if (price && not_enough_coinobj) {
        show(not_enough_coinobj, true);
        send_message(not_enough_coinobj.get(), "set_prev_panel", weapon_upgrade_panel.get());
        if (SceneNode* stand = find_with_tag("selection_cars"))
            if (auto* models = stand->get_script<characer_selection_env>())
                models->make_allcharater_off();
    }
    if (playButtonSound) send_message(playButtonSound.get(), "Click");
}

const HandlerTable& clip_size_controller::handler_table() {
    static const HandlerTable table("clip_size_controller");
    return table;
}

void clip_size_controller::on_create() {
    weapon_name = std::to_string(weapon_number);
    write_if_missing(keys::weapon_stat(weapon_number, keys::stat_clipsize), initial_value);
}

// Blips count from 1, so a saved 3 lights blips 1 to 3. As in inventory, the price sits at the
// index of the next level, and at final_value, or where the row has no such price, the button is
// hidden and its text cleared.
void clip_size_controller::on_activate() {
    const int count =
        engine().prefs().get_int(keys::weapon_stat(weapon_number, keys::stat_clipsize));
    for (int k = 1; k < static_cast<int>(blips.size()); ++k)
        show(blips[k], count >= k);
    const std::optional<int> next_price = price_of(upgrade_prices, count + 1);
    if (count < final_value && next_price) {
        show(upgrade_btn, true);
        write(upgrade_price_text, std::to_string(*next_price));
    } else {
        show(upgrade_btn, false);
        write(upgrade_price_text, "");
    }
}

}  // namespace vk
