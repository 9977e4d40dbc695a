/*
 * Runs the garage: it pages through the car cards, shows the matching model, sells cars for coins
 * and records the chosen one. weapon_selection holds current_weapon, the number that links a card,
 * its model and its saved keys. Opening the panel takes that number from game_data through
 * activate_weapon, paging changes it, and set_game_data_values stores it back with the car's
 * stats. Each card picks its locked or owned face when activated, and its buttons compare the
 * card's number with the saved choice. Cards, buttons and garage otherwise meet through saved keys
 * and messages sent by name.
 */
#include "economy/weapon_selection.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/services/url_opener.h"
#include "engine/ui/text.h"
#include "race/race_events.h"
#include "state/game_data.h"
#include "state/run_state.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

void show(const Ref<SceneNode>& node, bool shown) {
    if (node) node->set_active(shown);
}

}  // namespace

// Accepts a whole text or nothing. " 2000 " gives 2000 and "0" gives 0, while "2,000" stops at the
// comma, before the end, and gives none. Empty text, a minus sign and a number too large for int
// give none as well, so a caller can't charge a misread or negative price.
std::optional<int> price_from_text(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || price < 0)
        return std::nullopt;
    return price;
}

// --- the model stand ---

const HandlerTable& characer_selection_env::handler_table() {
    static const HandlerTable table(
        "characer_selection_env",
        {handler<&characer_selection_env::make_charater_on>("make_charater_on"),
         handler<&characer_selection_env::make_allcharater_off>("make_allcharater_off")});
    return table;
}

// Everything is turned off first, so one model at most stays visible and an id outside the list
// leaves the stand empty.
void characer_selection_env::make_charater_on(int id) {
    make_allcharater_off();
    if (id >= 0 && id < static_cast<int>(characters.size())) show(characters[id], true);
}

void characer_selection_env::make_allcharater_off() {
    for (const Ref<SceneNode>& model : characters)
        show(model, false);
}

// --- the garage ---

const HandlerTable& weapon_selection::handler_table() {
    // The strings are what senders use: btn_equip sends "set_game_data_values" to this node by
    // name. Changing a string here without its senders breaks that link, and the compiler can't
    // notice.
    static const HandlerTable table(
        "weapon_selection",
        {handler<&weapon_selection::activate_weapon>("activate_weapon"),
         handler<&weapon_selection::set_game_data_values>("set_game_data_values"),
         handler<&weapon_selection::next_weapon_btn_click>("next_weapon_btn_click"),
         handler<&weapon_selection::prev_weapon_btn_click>("prev_weapon_btn_click"),
         handler<&weapon_selection::next_weapon_btn_click_no>("next_weapon_btn_click_no"),
         handler<&weapon_selection::buy_weapon>("buy_weapon"),
         handler<&weapon_selection::next_pressed>("next_pressed"),
         handler<&weapon_selection::back_pressed>("back_pressed"),
         handler<&weapon_selection::on_character>("on_character"),
         handler<&weapon_selection::upgrade_weapon>("upgrade_weapon"),
         handler<&weapon_selection::rate_us_pressed>("rate_us_pressed"),
         handler<&weapon_selection::show_total_coins>("show_total_coins")});
    return table;
}

void weapon_selection::on_create() {
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::time_offer)) prefs.set_int(keys::time_offer, 0);
    // Entry 0 is the spare, so the size less one is the highest car number: 5 entries give 4, and
    // paging runs from 1 to 4.
    total_weapons = static_cast<int>(guns.size()) - 1;
}

// activate_weapon must come before set_game_data_values, because the second stores the
// current_weapon that the first has just set.
void weapon_selection::on_activate() {
    if (Camera* camera = Camera::main()) playButtonSound = &camera->node();
    // The gravity in force is kept before it is replaced; in the other order on_deactivate would
    // restore the stand's own value.
    orignal_gravity = physics_gravity();
    set_physics_gravity(kStandGravity);
    engine().bus().post(ValuesChanged{});
    activate_weapon();
    set_game_data_values();
    PrefStore& prefs = engine().prefs();
    // The offer shows when the panel opens with level_no at 3 and the saved mark still 0. The mark
    // is then set to 1, so later openings skip it.
    if (run_state().level_no == 3 && prefs.get_int(keys::time_offer) == 0) {
        show(oneTimeOffer, true);
        prefs.set_int(keys::time_offer, 1);
    }
}

void weapon_selection::on_deactivate() {
    set_physics_gravity(orignal_gravity);
}

// Numbers without a card are ignored, which lets the paging methods hide and show without checking
// ranges themselves.
void weapon_selection::show_card(int number, bool shown) {
    if (number >= 0 && number < static_cast<int>(guns.size())) show(guns[number], shown);
}

void weapon_selection::show_model(int number) {
    if (cars_obj_script) cars_obj_script->make_charater_on(number);
}

void weapon_selection::hide_models() {
    if (cars_obj_script) cars_obj_script->make_allcharater_off();
}

void weapon_selection::play_sound(std::string_view sound) {
    if (playButtonSound) send_message(playButtonSound.get(), sound);
}

// Shows the card and model of the chosen car and hides the other cards from 1 up. A stored 0 shows
// the spare card and model 0 but leaves current_weapon at 1, so paging and saving go on from a
// real car.
void weapon_selection::activate_weapon() {
    int id = game_data::get_Instance()->ist_weapon_no();
    // A stored number no card has (a damaged or foreign value) shows car 1, which is always owned.
    if (id < 0 || id > total_weapons) id = 1;
    for (int k = 1; k < static_cast<int>(guns.size()); ++k)
        show_card(k, k == id);
    current_weapon = id;
    if (id == 0) {
        show_card(0, true);
        current_weapon = 1;
    }
    show_model(id);
}

// Stores the shown car as the chosen one and copies its saved stats into game_data. The stats are
// keyed by car number, so this has to run again whenever the choice changes.
void weapon_selection::set_game_data_values() {
    game_data* data = game_data::get_Instance();
    data->set_ist_weapon_no(current_weapon);
    PrefStore& prefs = engine().prefs();
    data->ist_clip_size = prefs.get_int(keys::weapon_stat(current_weapon, keys::stat_clipsize));
    data->ist_damage = prefs.get_int(keys::weapon_stat(current_weapon, keys::stat_damage));
    data->ist_stability = prefs.get_int(keys::weapon_stability(current_weapon));
    data->zoom = prefs.get_int(keys::weapon_stat(current_weapon, keys::stat_zoom));
}

void weapon_selection::next_weapon_btn_click() {
    show_card(current_weapon, false);
    // Wraps past the last card to car 1, leaving out the spare: with 4 cars the order is 3, 4, 1.
    current_weapon = current_weapon + 1 > total_weapons ? 1 : current_weapon + 1;
    show_card(current_weapon, true);
    show_model(current_weapon);
    play_sound("Whoosh");
}

void weapon_selection::prev_weapon_btn_click() {
    show_card(current_weapon, false);
    const int old = current_weapon;
    current_weapon -= 1;
    // Car 1 steps back to the last car instead of the spare 0; with 4 cars the order is 2, 1, 4.
    if (old == 1 || current_weapon < 0) current_weapon = total_weapons;
    show_card(current_weapon, true);
    show_model(current_weapon);
    play_sound("Whoosh");
}

void weapon_selection::next_weapon_btn_click_no(int wep_no) {
    show_card(current_weapon, false);
    // A number below the first card has no card either: it goes to car 1 like one past the last.
    current_weapon = wep_no > total_weapons || wep_no < 1 ? 1 : wep_no;
    show_card(current_weapon, true);
    play_sound("Whoosh");
}

// The price comes from the text object the button passes. A null object, one without Text, or text
// that is no whole number ends in a warning, with no coins taken.
void weapon_selection::buy_weapon(SceneNode* coins_req) {
    const Text* label = coins_req ? coins_req->get_script<Text>() : nullptr;
    const std::optional<int> price = label ? price_from_text(label->text) : std::nullopt;
    if (!price) {
        Log::warning("garage: the price of car " + std::to_string(current_weapon) +
                     " is not a whole number; nothing bought");
        return;
    }
    PrefStore& prefs = engine().prefs();
    const int balance = prefs.get_int(keys::total_coins, 0);
    // An exact balance is enough: 2000 coins for a price of 2000 leaves 0.
    if (balance >= *price) {
        PrefChange purchase(prefs);  // the car and its price, saved together
        prefs.set_int(keys::weapons_unlocked(current_weapon), 1);
        // The bought car becomes the chosen one before activate_weapon runs, because that method
        // reads its number from game_data.
        game_data::get_Instance()->set_ist_weapon_no(current_weapon);
        // All cards go off so that the bought one is turned on afresh by activate_weapon, and
        // guns::on_activate can pick the owned face from the key written above.
        for (int k = 1; k < static_cast<int>(guns.size()); ++k)
            show_card(k, false);
        activate_weapon();
        prefs.set_int(keys::total_coins, balance - *price);
        engine().bus().post(ValuesChanged{});
        play_sound("buy");
    } else if (not_enough_coinobj) {
        // The notice returns to the garage, whatever opened it last (it hears only once shown).
        show(not_enough_coinobj, true);
        send_message(not_enough_coinobj.get(), "set_prev_panel", &node());
        hide_models();
        play_sound("Click");
    }
}

// The choice and its stats are stored before the level panel opens. The models belong to
// cars_obj_script and not to the cards, so they are hidden separately.
void weapon_selection::next_pressed() {
    set_game_data_values();
    hide_models();
    node().set_active(false);
    show(level_Selection_Panel, true);
    play_sound("Career");
}

void weapon_selection::back_pressed() {
    node().set_active(false);
    show(main_menu, true);
    hide_models();
    play_sound("Back");
}

// Brings back the model of the current card, for instance after hide_models or after a direct jump
// that changed the card alone.
void weapon_selection::on_character() {
    show_model(current_weapon);
}

void weapon_selection::upgrade_weapon(int weapon_num) {
    // weapons_upgrade::on_activate reads this number, so it must be set before the panel is shown.
    run_state().weapon_upgrade_no = weapon_num;
    show(upgrade_panel, true);
    play_sound("Click");
}

void weapon_selection::rate_us_pressed() {
    // Without an opener service or with no link set, the button just clicks.
    if (UrlOpener* urls = engine().services().urls; urls && !run_state().rate_us_link.empty())
        urls->open(run_state().rate_us_link);
    play_sound("Click");
}

void weapon_selection::show_total_coins() {
    engine().bus().post(ValuesChanged{});
}

// --- a card ---

const HandlerTable& guns::handler_table() {
    static const HandlerTable table("guns");
    return table;
}

// A missing ownership key starts at 0; an existing one is kept, so a bought car stays bought.
void guns::on_create() {
    weapon_string = std::to_string(this_weapon_no);
    PrefStore& prefs = engine().prefs();
    const std::string key = keys::weapons_unlocked(this_weapon_no);
    if (!prefs.has(key)) prefs.set_int(key, 0);
    if (this_weapon_no == 1) prefs.set_int(key, 1);  // car 1 is always owned
}

void guns::on_activate() {
    const bool owned = engine().prefs().get_int(keys::weapons_unlocked(this_weapon_no)) != 0;
    show(locked_obj, !owned);
    show(unlocked_obj, owned);
}

// --- a card's buttons ---

const HandlerTable& equip_weapon_buttons::handler_table() {
    static const HandlerTable table("equip_weapon_buttons",
                                    {handler<&equip_weapon_buttons::btn_equip>("btn_equip")});
    return table;
}

// Compares the card's number with the saved choice: equal shows play, different shows equip. The
// equiped button is hidden either way. Here guns is the card class, not the list of the same name
// in weapon_selection. Without a card on this node my_weapon_no keeps its value, by default -1,
// which matches no car number.
void equip_weapon_buttons::evaluate() {
    PrefStore& prefs = engine().prefs();
    if (!prefs.has(keys::weapon_sel_1)) prefs.set_int(keys::weapon_sel_1, 1);
    weapon_no = prefs.get_int(keys::weapon_sel_1);
    if (const auto* card = node().get_script<guns>()) my_weapon_no = card->this_weapon_no;
    const bool chosen = weapon_no == my_weapon_no;
    show(equip_btn_obj, !chosen);
    show(equiped_btn_obj, false);
    show(play_button, chosen);
}

void equip_weapon_buttons::btn_equip() {
    const auto garages = engine().find_scripts<weapon_selection>();
    // The garage is asked to store its choice before evaluate reads the saved key, so the buttons
    // are judged after the request.
    if (!garages.empty()) send_message(&garages.front()->node(), "set_game_data_values");
    evaluate();
    if (Camera* camera = Camera::main()) send_message(&camera->node(), "Click");
}

}  // namespace vk
